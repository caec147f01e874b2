/*
 * Describes the Yandex network to the shared floor-list adapter as one constant, which the
 * constructor passes on.
 */
#include "ads/networks/AdsMyYandex.h"

#include "ads/bridge/AdsMyYandexBridge.h"
#include "sdk/config/ObjectAdsCf.h"

namespace mygame::sdk {

// Both flags are true: they select the Yandex log wording and clear the loaded mark when a show is
// accepted.
const FloorListNetwork AdsMyYandex::kNetwork{
    kNetworkKey,
    "myYandex",
    "yandex",
    "myYandex",
    &ObjectAdsCf::yandexStepFloorECPMBanner,
    &ObjectAdsCf::yandexStepFloorECPMFull,
    &ObjectAdsCf::yandexStepFloorECPMGift,
    "mysdk: bn myYandex initBanner ex=",
    "mysdk: full myYandex initFull ex=",
    "mysdk: gift myYandex initGift ex=",
    true,
    true,
    floorListBridgeOf<AdsMyYandexBridge>(),
};

AdsMyYandex::AdsMyYandex() : FloorListAdapter(kNetwork) {}

}  // namespace mygame::sdk
