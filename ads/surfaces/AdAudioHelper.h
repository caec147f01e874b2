#pragma once
// The audio-ad front: the screens' one way to ask for an audio ad. It keeps the registered audio-ad
// networks by type, picks the next one of a configured rotation, and lets a show through only when
// audio ads are on ("cf_adaudio_enable" 1), more interstitials were shown than "cf_adaudio_cofull" asks
// and "cf_adaudio_deltatime" seconds passed since the last audio ad shown or closed. It relays the
// consent results of GameAdsHelperBridge::CBRequestGDPR to every network.
//
// A scene component kept across scene changes; the first one created is Instance() and a later one
// removes its own object. The networks are held by weak handles: a destroyed network is skipped
// everywhere. One network per type: a second network with a type already registered is left out with a
// log line. Main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ads/surfaces/BaseAdAudio.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"

namespace mygame::sdk {

class AdAudioHelper : public engine::Component {
public:
    // The first front created; null when there is none.
    static AdAudioHelper* Instance();

    // The network components, in scene order (set before the front wakes).
    std::vector<engine::Weak<BaseAdAudio>> listAdRes;
    // The registry by type, built when the front is created.
    std::map<int32_t, engine::Weak<BaseAdAudio>> listAdUse;
    // The show rotation: network types in order, repeats allowed.
    std::vector<int32_t> ListTypeAdUse;
    int32_t idxShow = 0;
    // Wall-clock milliseconds of the last audio ad shown or closed.
    int64_t tShowAd = 0;
    // How many Audiomob ads may be shown ("cf_count_show_aodiomob"; the flat remote settings set it).
    int32_t CfCountShowAudioMob = 3;
    bool isPlayAudioMob = false;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // A show in the network's canvas form ("cf_adaudio_cofull" default 0) and offset form (default 3).
    static void show(engine::Canvas* cv, engine::RectTransform* rectTf);
    static void show(int32_t xOffset, int32_t yOffset, int32_t size);
    // hideAds / close of every registered network; nothing without a front.
    static void hide();
    static void close();

    // What a network calls when its ad shows and when it closes.
    void onShowAd(BaseAdAudio* ad);
    void onCloseAd(BaseAdAudio* ad);
    // Consent: 0 the dialog was shown; 1 the user's answer (kept only when longer than 5 characters).
    void onShowCmp(int32_t state, const std::string& des);

    // Builds the rotation from a ","-separated list of types; every network in scene order for an empty one.
    void initListAdAu(const std::string& datalist);
    void addRes2Use();
    bool isOverTimeShow() const;
    // The next network of the rotation that may show; null when none may.
    BaseAdAudio* getAd();

private:
    // The registered network of a type, or null (none, or destroyed).
    BaseAdAudio* network(int32_t type) const;
    template <typename Fn>
    void forEachNetwork(Fn&& fn) const;
    static bool letThrough(int32_t coFullDefault);

    bool registered_ = false;
    engine::Event<int32_t, std::string>::Subscription consent_;
};

}  // namespace mygame::sdk
