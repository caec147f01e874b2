/*
 * Ties a Java native-ad object to this listener: commands go straight to the Java object, and load
 * callbacks arrive through invoke() and leave as instance events.
 */
#include "ads/bridge/MyAdsFb.h"

#include "ads/bridge/NativeListenerCall.h"
#include "platform/engine/Log.h"

namespace mygame::plugin::Android {

MyAdsFb::MyAdsFb() : android::JavaProxy(IFMyAdsFbName) {
    // Straight to the engine's log: the SDK's log level does not silence these.
    engine::Log::debug("mysdk: MyAdsFb 1");
    {
        const android::JavaObject activity = android::currentActivity();
        // Passing *this lets Java call back from here on. That works inside the constructor
        // because the members, events included, are initialised before its body runs.
        myAdsFb = android::JavaObject(MyAdsFbName, activity, *this);
    }
    engine::Log::debug("mysdk: MyAdsFb 2");
}

// Must come before the members are destroyed, since a callback still running would use the events.
MyAdsFb::~MyAdsFb() { disconnect(); }

void MyAdsFb::showNative(const std::string& nativeId, float x, float y, float w, float h) {
    myAdsFb.call<void>("showNative", nativeId, x, y, w, h);
}

void MyAdsFb::hideNative() { myAdsFb.call<void>("hideNative"); }

void MyAdsFb::onNativeLoaded() {
    if (!HandleOnNativeLoaded.empty()) HandleOnNativeLoaded.raise(*this, NativeEventArgs{});
}

void MyAdsFb::onNativeLoadFail(const std::string& /*err: not passed on*/) {
    if (!HandleOnNativeLoadFail.empty()) HandleOnNativeLoadFail.raise(*this, NativeEventArgs{});
}

android::JavaValue MyAdsFb::invoke(const std::string& method, const android::JavaArgs& args) {
    return NativeListenerCall::dispatch(*this, IFMyAdsFbName, method, args);
}

}  // namespace mygame::plugin::Android
