#pragma once
// The Audiomob audio-ad network. No audio-ad SDK stands behind it in this system: its shows log and
// answer that no ad is on view. It may show while fewer Audiomob ads were shown in this run than the
// front's CfCountShowAudioMob. hideAds takes down its own banner (mediumRectangleBanner's object) and
// nothing else: the scene's input (eventSys) is never touched.
#include <cstdint>
#include <string>

#include "ads/surfaces/BaseAdAudio.h"
#include "platform/engine/Object.h"

namespace engine {
class EventSystem;
}  // namespace engine

namespace mygame::sdk {

class AudiomobAd : public BaseAdAudio {
public:
    // Configuration of the network; no code reads it.
    static constexpr const char* PlacementId = "";

    int32_t stateShowAd = 0;
    bool isAdOk = false;
    int64_t tShowAds = 0;
    bool adRequested = false;
    bool adPauseState = false;
    engine::Weak<engine::Canvas> cvCurrAd;
    engine::Weak<engine::RectTransform> mediumRectangleBanner;
    engine::Weak<engine::EventSystem> eventSys;

    // Audiomob ads shown in this run (0 in each new engine).
    static int32_t& CountShow();

    void onAwake() override;
    BaseAdAudio* show(int32_t xOffset, int32_t yOffset, int32_t size) override;
    BaseAdAudio* show(engine::Canvas* cv, engine::RectTransform* rectTf) override;
    BaseAdAudio* updatePos(engine::Canvas* cv, engine::RectTransform* rectTf) override;
    void hideAds() override;
    // CountShow below the front's CfCountShowAudioMob; false without a front.
    bool isShow() override;

private:
    void _show() {}
    void _showWithPos(int32_t, int32_t, int32_t) {}
};

}  // namespace mygame::sdk
