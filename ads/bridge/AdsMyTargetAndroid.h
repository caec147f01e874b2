#pragma once
// The myTarget controller proxy: the command interface of AdsMyTargetBridge over its own Java controller
// "mygame.plugin.myads.mytarget.AdsMyTarget", and the Java listener "mygame.plugin.myads.mytarget.IFAdsMyTarget"
// whose callbacks reach the events of the bridge that made it. See NetBridgeProxy for the wire.
#include <cstdint>

#include "ads/bridge/AdsMyTargetIF.h"
#include "ads/bridge/NetBridgeProxyFor.h"

namespace mygame::plugin::Android {

class AdsMyTargetAndroid final : public NetBridgeProxyFor<mygame::sdk::AdsMyTargetIF> {
public:
    static constexpr const char* AdsMyTargetName = "mygame.plugin.myads.mytarget.AdsMyTarget";
    static constexpr const char* IFAdsMyTargetName = "mygame.plugin.myads.mytarget.IFAdsMyTarget";

    // A listener whose callbacks count while the bridge of `generation` holds the line; the maker then
    // calls createController().
    AdsMyTargetAndroid(LineOf lineOf, uint64_t generation);

    // The controller; null when it could not be made.
    const android::JavaObject& adsMyTarget() const { return controller(); }
};

}  // namespace mygame::plugin::Android
