/*
 * Describes the myTarget network to the shared floor-list adapter as one constant, which the
 * constructor passes on.
 */
#include "ads/networks/AdsMyTarget.h"

#include "ads/bridge/AdsMyTargetBridge.h"
#include "sdk/config/ObjectAdsCf.h"

namespace mygame::sdk {

// Both flags are false: log lines take the non-Yandex wording, and a show leaves the loaded mark
// set.
const FloorListNetwork AdsMyTarget::kNetwork{
    kNetworkKey,
    "mytarget",
    "mytarget",
    "mytarget",
    &ObjectAdsCf::mytargetStepFloorECPMBanner,
    &ObjectAdsCf::mytargetStepFloorECPMFull,
    &ObjectAdsCf::mytargetStepFloorECPMGift,
    "mysdk: bn mytarget initBanner ex=",
    "mysdk: mytarget initFull ex=",
    "mysdk: ads gift mytarget initGift ex=",
    false,
    false,
    floorListBridgeOf<AdsMyTargetBridge>(),
};

AdsMyTarget::AdsMyTarget() : FloorListAdapter(kNetwork) {}

}  // namespace mygame::sdk
