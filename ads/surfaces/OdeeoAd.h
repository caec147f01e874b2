#pragma once
// The Odeeo audio-ad network. No audio-ad SDK stands behind it in this system: its shows log and answer
// that no ad is on view; hideAds deactivates its own scene object. The initialisation handlers are what
// the network's library calls when it has started or failed to.
#include <cstdint>
#include <string>

#include "ads/surfaces/BaseAdAudio.h"

namespace mygame::sdk {

class OdeeoAd : public BaseAdAudio {
public:
    // Configuration of the network; no code reads them.
    static constexpr const char* AppKey = "";
    static constexpr const char* PlacementId = "";

    bool isCreateAd = false;
    int32_t stateShowAd = 0;
    bool isAdOk = false;
    int64_t tShowAds = 0;
    bool isInit = false;
    std::string memiABTCv2String;

    void onAwake() override;
    BaseAdAudio* show(int32_t xOffset, int32_t yOffset, int32_t size) override;
    BaseAdAudio* show(engine::Canvas* cv, engine::RectTransform* rectTf) override;
    BaseAdAudio* updatePos(engine::Canvas* cv, engine::RectTransform* rectTf) override;
    void hideAds() override;

    void initAd() {}
    void SubscribePlacement(const std::string&) {}

    // The library's initialisation results.
    void OnInitializationFinished();
    void OnInitializationFailed(int32_t errorParam, const std::string& error);

private:
    void _show() {}
};

}  // namespace mygame::sdk
