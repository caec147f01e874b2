#pragma once
// The myTarget adapter (network key 8, "mytarget"): banner, interstitial and rewarded ad over the host's
// Java myTarget controller, reached through AdsMyTargetBridge. The waterfalls are the configuration's
// myTarget floor lists; everything else is FloorListAdapter's.
#include "ads/networks/FloorListAdapter.h"

namespace mygame::sdk {

class AdsMyTarget : public FloorListAdapter {
public:
    static constexpr int32_t kNetworkKey = 8;
    static const FloorListNetwork kNetwork;

    AdsMyTarget();
};

}  // namespace mygame::sdk
