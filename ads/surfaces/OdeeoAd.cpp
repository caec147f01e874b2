/*
 * Answers the audio-ad calls without an ad: both shows log and return null whatever isInit says,
 * and the initialisation handlers only log and record their result there.
 */
#include "ads/surfaces/OdeeoAd.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace mygame::sdk {

void OdeeoAd::onAwake() { typeAdAudio = AdAudioType::Odeeo; }

BaseAdAudio* OdeeoAd::show(engine::Canvas*, engine::RectTransform*) {
    engine::Log::debug("mysdk: adau Odeeo show1");
    return nullptr;
}

BaseAdAudio* OdeeoAd::show(int32_t, int32_t, int32_t) {
    engine::Log::debug("mysdk: adau Odeeo show2");
    return nullptr;
}

// Returns the object itself where the shows return null, so a non-null answer here does not mean
// that an ad is on view.
BaseAdAudio* OdeeoAd::updatePos(engine::Canvas*, engine::RectTransform*) { return this; }

void OdeeoAd::hideAds() {
    stateShowAd = 0;
    gameObject().setActive(false);
}

void OdeeoAd::OnInitializationFinished() {
    engine::Log::debug("mysdk: adau Odeeo OnInitializationFinished");
    isInit = true;
}

void OdeeoAd::OnInitializationFailed(int32_t errorParam, const std::string& error) {
    engine::Log::debug("mysdk: adau Odeeo OnInitializationFailed=" + std::to_string(errorParam) + ", msg=" + error);
    isInit = false;
}

}  // namespace mygame::sdk
