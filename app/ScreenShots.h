#pragma once
// One PNG per screen or popup shown: the recorder watches a list of views (a name and whether the view is
// on screen) and, each time one comes on screen, writes the screen (the UI rasteriser) once the view has
// been up for kSettleSeconds of unscaled frame time (a full-screen ad pauses the game's time), so that its
// show animation has ended. The files are numbered
// in the order the views came up: "01-splash.png", "02-home.png", ...
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace app {

class ScreenShots : public engine::Component {
public:
    static constexpr double kSettleSeconds = 0.6;

    struct View {
        std::string name;  // part of the file name: letters, digits and '-' only
        std::function<bool()> shown;
    };

    ScreenShots(std::filesystem::path folder, std::vector<View> views);

    // After the frame: notes the views that came up and writes those that have settled.
    void lateUpdate() override;

    int written() const { return written_; }
    int failed() const { return failed_; }
    const std::filesystem::path& folder() const { return folder_; }

private:
    struct Watch {
        View view;
        bool up = false;
        double upSince = 0.0;
        bool pending = false;  // up, not written yet
    };

    std::filesystem::path folder_;
    std::vector<Watch> watches_;
    int next_ = 1;
    int written_ = 0;
    int failed_ = 0;
};

}  // namespace app
