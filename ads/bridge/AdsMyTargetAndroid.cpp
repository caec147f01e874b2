/*
 * Supplies the shared network proxy with the names of the myTarget controller and listener
 * classes.
 */
#include "ads/bridge/AdsMyTargetAndroid.h"

namespace mygame::plugin::Android {

AdsMyTargetAndroid::AdsMyTargetAndroid(LineOf lineOf, uint64_t generation)
    : NetBridgeProxyFor(Names{"AdsMyTargetAndroid", AdsMyTargetName, IFAdsMyTargetName}, lineOf, generation) {}

}  // namespace mygame::plugin::Android
