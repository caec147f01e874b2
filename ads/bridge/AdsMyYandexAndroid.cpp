/*
 * Supplies the shared network proxy with the names of the Yandex controller and listener classes.
 */
#include "ads/bridge/AdsMyYandexAndroid.h"

namespace mygame::plugin::Android {

AdsMyYandexAndroid::AdsMyYandexAndroid(LineOf lineOf, uint64_t generation)
    : NetBridgeProxyFor(Names{"AdsMyYandexAndroid", AdsMyYandexName, IFAdsMyYandexName}, lineOf, generation) {}

}  // namespace mygame::plugin::Android
