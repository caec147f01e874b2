#pragma once
// mygame::plugin::Android::AdsAdmobMy: an inactive direct proxy of a native ad shown by the host's Java
// class "mygame.plugin.util.AdsAdmobMy". It is a different class from the AdMob adapter
// mygame::sdk::AdsAdmobMy, hence this file's name. It binds to the Java listener
// "mygame.plugin.util.IFAdsAdmobMy" and creates no Java object; its commands send nothing. Nothing in
// the system creates it.
//
// The listener methods run on the Java thread that calls them and raise the instance events there,
// when they have handlers; the load failure's text is not passed on.
#include <string>

#include "ads/bridge/NativeEventArgs.h"
#include "platform/android/JavaProxy.h"
#include "platform/engine/Event.h"

namespace mygame::plugin::Android {

class AdsAdmobMy final : public android::JavaProxy {
public:
    static constexpr const char* AdsAdmobMyName = "mygame.plugin.util.AdsAdmobMy";  // never instantiated
    static constexpr const char* IFAdsAdmobMyName = "mygame.plugin.util.IFAdsAdmobMy";

    AdsAdmobMy();
    ~AdsAdmobMy() override;

    void showNative(const std::string& nativeId, float x, float y, float w, float h);
    void hideNative();

    void onNativeLoaded();
    void onNativeLoadFail(const std::string& err);

    engine::Event<AdsAdmobMy&, const NativeEventArgs&> HandleOnNativeLoaded;
    engine::Event<AdsAdmobMy&, const NativeEventArgs&> HandleOnNativeLoadFail;

    android::JavaValue invoke(const std::string& method, const android::JavaArgs& args) override;
};

}  // namespace mygame::plugin::Android
