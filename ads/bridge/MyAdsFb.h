#pragma once
// MyAdsFb: an inactive direct proxy of a native ad shown by the host's Java class
// "mygame.plugin.util.MyAdsFb", made with (the current activity, this proxy) as its listener
// "mygame.plugin.util.IFMyAdsFb". A failure to make it, and a Java error in showNative or hideNative,
// goes on to the caller. Nothing in the system creates it.
//
// The listener methods run on the Java thread that calls them and raise the instance events there,
// when they have handlers; the load failure's text is not passed on.
#include <string>

#include "ads/bridge/NativeEventArgs.h"
#include "platform/android/Java.h"
#include "platform/engine/Event.h"

namespace mygame::plugin::Android {

class MyAdsFb final : public android::JavaProxy {
public:
    static constexpr const char* MyAdsFbName = "mygame.plugin.util.MyAdsFb";
    static constexpr const char* IFMyAdsFbName = "mygame.plugin.util.IFMyAdsFb";

    MyAdsFb();
    ~MyAdsFb() override;

    void showNative(const std::string& nativeId, float x, float y, float w, float h);
    void hideNative();

    void onNativeLoaded();
    void onNativeLoadFail(const std::string& err);

    // The Java object.
    android::JavaObject myAdsFb;

    engine::Event<MyAdsFb&, const NativeEventArgs&> HandleOnNativeLoaded;
    engine::Event<MyAdsFb&, const NativeEventArgs&> HandleOnNativeLoadFail;

    android::JavaValue invoke(const std::string& method, const android::JavaArgs& args) override;
};

}  // namespace mygame::plugin::Android
