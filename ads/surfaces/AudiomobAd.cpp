/*
 * Answers the audio-ad front for Audiomob: both shows log and return null, and hideAds resets the
 * show state and switches the banner's object off. isShow compares the run's count, kept with the
 * engine, with the front's limit.
 */
#include "ads/surfaces/AudiomobAd.h"

#include "ads/surfaces/AdAudioHelper.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/RectTransform.h"

namespace mygame::sdk {

namespace {

// The run's count lives with the engine, so a new engine starts again at 0.
struct AudiomobRun {
    int32_t countShow = 0;
};

}  // namespace

// Returns a reference into the engine's subsystem, so a caller can change the count in place; it
// needs a running engine.
int32_t& AudiomobAd::CountShow() { return engine::Engine::get().subsystem<AudiomobRun>().countShow; }

void AudiomobAd::onAwake() { typeAdAudio = AdAudioType::Audiomob; }

BaseAdAudio* AudiomobAd::show(engine::Canvas*, engine::RectTransform*) {
    engine::Log::debug("mysdk: adau AudiomobAd show1");
    return nullptr;
}

BaseAdAudio* AudiomobAd::show(int32_t, int32_t, int32_t) {
    engine::Log::debug("mysdk: adau AudiomobAd show2");
    return nullptr;
}

BaseAdAudio* AudiomobAd::updatePos(engine::Canvas*, engine::RectTransform*) { return this; }

void AudiomobAd::hideAds() {
    stateShowAd = 0;
    if (engine::RectTransform* banner = mediumRectangleBanner.get()) banner->gameObject().setActive(false);
}

bool AudiomobAd::isShow() {
    const AdAudioHelper* front = AdAudioHelper::Instance();
    // The limit itself is excluded: with a limit of 3, counts 0 to 2 pass and 3 does not.
    return front && CountShow() < front->CfCountShowAudioMob;
}

}  // namespace mygame::sdk
