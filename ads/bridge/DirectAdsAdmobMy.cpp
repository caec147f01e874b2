/*
 * Turns two Java listener callbacks into instance events, while its own two commands have empty
 * bodies.
 */
#include "ads/bridge/DirectAdsAdmobMy.h"

#include "ads/bridge/NativeListenerCall.h"

namespace mygame::plugin::Android {

AdsAdmobMy::AdsAdmobMy() : android::JavaProxy(IFAdsAdmobMyName) {}

// Disconnects while the events still exist, so that no Java thread is raising one as it is
// destroyed.
AdsAdmobMy::~AdsAdmobMy() { disconnect(); }

void AdsAdmobMy::showNative(const std::string&, float, float, float, float) {}

void AdsAdmobMy::hideNative() {}

void AdsAdmobMy::onNativeLoaded() {
    if (!HandleOnNativeLoaded.empty()) HandleOnNativeLoaded.raise(*this, NativeEventArgs{});
}

void AdsAdmobMy::onNativeLoadFail(const std::string& /*err: not passed on*/) {
    if (!HandleOnNativeLoadFail.empty()) HandleOnNativeLoadFail.raise(*this, NativeEventArgs{});
}

android::JavaValue AdsAdmobMy::invoke(const std::string& method, const android::JavaArgs& args) {
    return NativeListenerCall::dispatch(*this, IFAdsAdmobMyName, method, args);
}

}  // namespace mygame::plugin::Android
