#pragma once
// The event bridge of the myTarget controller: a scene component placed once in the first scene.
//
// The first bridge created while none is registered becomes Instance(), renames its object
// "AdsMyTargetBridge" and creates its controller proxy (AdsMyTargetAndroid). A duplicate keeps its name,
// creates no proxy and refuses its commands. Commands (main thread) forward to adsMyTargetIF; a Java error
// is logged with the command's name and a show answers false.
//
// Events: 22 static events owned by the running engine, reached through the accessors on the main
// thread and raised there through AdsProcessCB. The handler methods (onBannerLoaded, ...) are what the
// controller's callbacks become, callable on any thread; so are the native messages to the object
// "AdsMyTargetBridge" (iOSCBBannerLoaded, ...; the three paid messages raise nothing). See NetBridge.
#include "ads/bridge/AdsMyTargetAndroid.h"
#include "ads/bridge/AdsMyTargetIF.h"
#include "ads/bridge/NetBridge.h"
#include "ads/bridge/NetBridgeEvents.h"

namespace mygame::sdk {

class AdsMyTargetBridge
    : public NetBridge<AdsMyTargetBridge, AdsMyTargetIF, mygame::plugin::Android::AdsMyTargetAndroid> {
public:
    static constexpr const char* ObjectName = "AdsMyTargetBridge";

    // The command target: the proxy this bridge created; null on a duplicate.
    AdsMyTargetIF* adsMyTargetIF = nullptr;

private:
    friend class NetBridge<AdsMyTargetBridge, AdsMyTargetIF, mygame::plugin::Android::AdsMyTargetAndroid>;
    AdsMyTargetIF*& commandTarget() { return adsMyTargetIF; }
};

}  // namespace mygame::sdk
