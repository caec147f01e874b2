#pragma once
// The house app-open ad as a static full-screen popup of the SDK's popup framework: a picture loaded
// from an address, a link opened by a tap, and a close button that can appear after 3 s. Nothing in the
// program shows it by code; onClickAds is bound to its button in the scene. Main thread only.
//
// - initAds keeps the link, hides the close button's object and, when `close` is set, shows it after
//   3 s of real time (so also while the game is paused at time scale 0); a second initAds stops the
//   first one's timer before it starts its own. The picture is asked of the image loader (size hint
//   720 x 1280) and put on imgBg when it arrives; a failed download keeps the designed background, and
//   the picture of a load that a later initAds replaced is not put up.
// - A tap closes the popup when isClose is set (OnCloseClick of the framework), then opens the link
//   with the system, only when it is an http, https or market link (otherwise a log line and nothing).
#include <cstdint>
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "sdk/core/BasePopup.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

class MyOpenAdsStaticCtrl : public GamePlugins::BasePopup {
public:
    static constexpr double kCloseDelaySeconds = 3.0;
    static constexpr int kImageWidth = 720;
    static constexpr int kImageHeight = 1280;

    bool isClose = true;                        // a tap on the ad also closes the popup
    engine::Weak<engine::GameObject> btCclose;  // the close button's object
    engine::Weak<engine::Image> imgBg;          // the full-screen picture

    void initAds(bool close, const std::string& imgurl, const std::string& linkstore);
    void onClickAds();

    // The link a tap opens.
    const std::string& link() const { return link_; }

private:
    engine::Routine showCloseLater();

    std::string link_;
    engine::RoutineHandle closeTimer_;
    uint64_t picture_ = 0;  // the picture load of the latest initAds
};
