#pragma once
// The event bridge of the Yandex controller: a scene component placed once in the first scene.
//
// The first bridge created while none is registered becomes Instance(), renames its object
// "AdsMyYandexBridge" and creates its controller proxy (AdsMyYandexAndroid). A duplicate keeps its name,
// creates no proxy and refuses its commands. Commands (main thread) forward to adsMyYandexIF; a Java error
// is logged with the command's name and a show answers false.
//
// Events: 22 static events owned by the running engine, reached through the accessors on the main
// thread and raised there through AdsProcessCB. The handler methods (onBannerLoaded, ...) are what the
// controller's callbacks become, callable on any thread; so are the native messages to the object
// "AdsMyYandexBridge" (iOSCBBannerLoaded, ...; the three paid messages raise nothing). See NetBridge.
#include "ads/bridge/AdsMyYandexAndroid.h"
#include "ads/bridge/AdsMyYandexIF.h"
#include "ads/bridge/NetBridge.h"
#include "ads/bridge/NetBridgeEvents.h"

namespace mygame::sdk {

class AdsMyYandexBridge
    : public NetBridge<AdsMyYandexBridge, AdsMyYandexIF, mygame::plugin::Android::AdsMyYandexAndroid> {
public:
    static constexpr const char* ObjectName = "AdsMyYandexBridge";

    // The command target: the proxy this bridge created; null on a duplicate.
    AdsMyYandexIF* adsMyYandexIF = nullptr;

private:
    friend class NetBridge<AdsMyYandexBridge, AdsMyYandexIF, mygame::plugin::Android::AdsMyYandexAndroid>;
    AdsMyYandexIF*& commandTarget() { return adsMyYandexIF; }
};

}  // namespace mygame::sdk
