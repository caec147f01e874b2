#pragma once
// The splash popup's controller: a full-screen progress bar with a percentage text and a marker that
// runs for a configured time and then hands over to the session manager's splash end
// (SDKManager::finishSplashFromLoading, which hides the rectangle banner and raises CBFinishloadDing).
// The bar reaches 90 % at 75 % of the time and 100 % at its end, in scaled frame time.
//
// At 20 % the splash loads the scene with build index 1 in the background, its activation held, when
// the session manager's IndexSceneLoading is above 0 and the engine has that scene; otherwise it
// finishes on its timer alone. The load's routine runs on the session manager, which survives the scene
// change: activation is allowed at 85 % (or at the bar's completion, whichever comes first), an allowed
// load not yet switched slows the bar to 0.75 of its speed, and its text stays at most "99%" while the
// load exists; once the new scene is active the routine shows "100%" and, 0.01 s later, runs the splash
// end and destroys the popup if the scene change has not already destroyed it. A load that fails hands
// the splash back to its timer (or ends it at once when the bar has already completed). The splash end
// runs once. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace engine {
class GameObject;
class Image;
class SceneLoadOperation;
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
    std::shared_ptr<engine::SceneLoadOperation> asyncLoadNext;  // the running background load, if any

    // Starts the bar for `time` seconds (at least 2). The last two arguments change nothing.
    void showLoading(float time, bool isWaitCondition, float minwait);
    // A new total time in seconds, at least 2; the elapsed time is kept.
    void updateTimeSplash(int32_t newTime);

    void update() override;

    // Takes `load` as the splash's background load (its activation held back) and starts the routine
    // that ends the splash once the new scene is active, on the session manager. Refused with a warning
    // when there is no session manager or a load is already held; a load that has failed is dropped by
    // the routine and the splash goes on by its timer.
    void loadNext(std::shared_ptr<engine::SceneLoadOperation> load);

    // The bar's fill for an elapsed time (0 to 1), and its percentage text.
    float fillAt(float elapsed) const;

private:
    void setTotal(float time);
    void show(float fill, const std::string& text);
    static engine::Routine loadNextRoutine(std::shared_ptr<engine::SceneLoadOperation> load,
                                           engine::Weak<SplashLoadingCtr> splash,
                                           engine::Weak<engine::GameObject> popup);
    bool finishing_ = false;
    double elapsed_ = 0;  // timeRun, summed without float rounding
};

}  // namespace mygame::sdk
