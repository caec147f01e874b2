#pragma once
// The splash popup's controller: a full-screen progress bar with a percentage text and a marker that
// runs for a configured time and then hands over to the session manager's splash end
// (SDKManager::finishSplashFromLoading, which hides the rectangle banner and raises CBFinishloadDing).
// The bar reaches 90 % at 75 % of the time and 100 % at its end, in scaled frame time.
//
// The splash could load the scene with build index 1 in the background; the engine has no background
// scene loading, so no load is ever started and the splash finishes on its timer alone. Main thread only.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {
class Image;
class RectTransform;
class ResourceRegistry;
class Text;
}  // namespace engine

namespace mygame::sdk {

class SplashLoadingCtr : public engine::Component {
public:
    static constexpr const char* kResourcePath = "Popup/PopupSplashLoading";
    static constexpr float kMinTime = 2.0f;
    static constexpr float kMarkerTrack = 840.0f;  // the marker's travel along the bar, in UI units

    // Registers the splash popup's prefab: a dark full-screen layer with the title, the bar of 840
    // units with its fill, the marker and the percentage text.
    static void registerPrefab(engine::ResourceRegistry& resources);

    engine::Weak<engine::Image> imgFill;
    engine::Weak<engine::RectTransform> rect;
    engine::Weak<engine::Text> txtFill;

    float toTimeWait = 2.0f;
    float timestep1 = 1.5f;
    float timestep2 = 0.5f;
    static constexpr float perStep = 0.75f;
    float timeRun = 0;
    float kTime = 1;
    bool isFinishSplash = false;
    bool isLoadNext = false;

    // Starts the bar for `time` seconds (at least 2). The last two arguments change nothing.
    void showLoading(float time, bool isWaitCondition, float minwait);
    // A new total time in seconds, at least 2; the elapsed time is kept.
    void updateTimeSplash(int32_t newTime);

    void update() override;

    // The bar's fill for an elapsed time (0 to 1), and its percentage text.
    float fillAt(float elapsed) const;

private:
    void setTotal(float time);
    void show(float fill, const std::string& text);
    bool finishing_ = false;
    double elapsed_ = 0;  // timeRun, summed without float rounding
};

}  // namespace mygame::sdk
