#pragma once
// The Yandex adapter (network key 9, "myYandex"): banner, interstitial and rewarded ad over the host's
// Java Yandex controller, reached through AdsMyYandexBridge. The waterfalls are the configuration's
// Yandex floor lists. It differs from the myTarget adapter in its log lines and in that an accepted
// interstitial or rewarded show clears the loaded flag at once, so a load during the show starts a new
// walk, which the show's closing events leave alone.
#include "ads/networks/FloorListAdapter.h"

namespace mygame::sdk {

class AdsMyYandex : public FloorListAdapter {
public:
    static constexpr int32_t kNetworkKey = 9;
    static const FloorListNetwork kNetwork;

    AdsMyYandex();
};

}  // namespace mygame::sdk
