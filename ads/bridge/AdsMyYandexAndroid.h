#pragma once
// The Yandex controller proxy: the command interface of AdsMyYandexBridge over its own Java controller
// "mygame.plugin.myads.myyandex.AdsMyYandex", and the Java listener "mygame.plugin.myads.myyandex.IFAdsMyYandex"
// whose callbacks reach the events of the bridge that made it. See NetBridgeProxy for the wire.
#include <cstdint>

#include "ads/bridge/AdsMyYandexIF.h"
#include "ads/bridge/NetBridgeProxyFor.h"

namespace mygame::plugin::Android {

class AdsMyYandexAndroid final : public NetBridgeProxyFor<mygame::sdk::AdsMyYandexIF> {
public:
    static constexpr const char* AdsMyYandexName = "mygame.plugin.myads.myyandex.AdsMyYandex";
    static constexpr const char* IFAdsMyYandexName = "mygame.plugin.myads.myyandex.IFAdsMyYandex";

    // A listener whose callbacks count while the bridge of `generation` holds the line; the maker then
    // calls createController().
    AdsMyYandexAndroid(LineOf lineOf, uint64_t generation);

    // The controller; null when it could not be made.
    const android::JavaObject& adsMyYandex() const { return controller(); }
};

}  // namespace mygame::plugin::Android
