#pragma once
// The proxy of the host's Java house-ad controller: it tries to make the controller
// "mygame.plugin.myopenads.MyAdsOpen" with (the current activity, this proxy) and is the controller's
// listener "mygame.plugin.myopenads.IFMyAdsOpen".
//
// The host app on this desktop has no such class, so the controller is not made: that is logged once
// (debug line "MyAdsOpenAndroid: the house-ad controller could not be created (...); every command is
// refused") and every command then raises std::runtime_error(MyAdsOpenBridge::kNotAvailable), which
// the bridge logs as a refusal; nothing pretends to load or show. With a controller, each command is one
// Java call: load(String, boolean), show(String, int, int) -> boolean, loadAndShow(String, boolean, int,
// int); a Java error goes on to the caller.
//
// Listener callbacks (on the controller's threads): onLoaded(), onLoadFail(String), onStart() and
// onClose() raise the bridge's onLoaded, onLoadFail(err), onOpen and onClose at once on that thread,
// while a bridge is registered. Arguments of other types are ignored with a warning; a null String
// reads as ""; an unknown method raises java.lang.NoSuchMethodError; nothing else escapes to Java.
#include <string>

#include "ads/bridge/MyAdsOpenIF.h"
#include "platform/android/Java.h"

namespace mygame::plugin::Android {

class MyAdsOpenAndroid final : public android::JavaProxy, public mygame::sdk::MyAdsOpenIF {
public:
    static constexpr const char* MyAdsOpenName = "mygame.plugin.myopenads.MyAdsOpen";
    static constexpr const char* IFMyAdsOpenName = "mygame.plugin.myopenads.IFMyAdsOpen";

    MyAdsOpenAndroid();
    ~MyAdsOpenAndroid() override;

    // Whether the controller was made.
    bool available() const { return !myAdsOpen.isNull(); }

    void load(const std::string& path, bool isCache) override;
    bool show(const std::string& path, int flagBtNo, int isFull) override;
    void loadAndShow(const std::string& path, bool isCache, int flagBtNo, int isFull) override;

    android::JavaValue invoke(const std::string& method, const android::JavaArgs& args) override;

    android::JavaObject myAdsOpen;  // the controller; null when it could not be made

private:
    void requireController() const;
};

}  // namespace mygame::plugin::Android
