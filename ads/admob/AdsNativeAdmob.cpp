/*
 * Ends a native ad, then drops its event subscriptions and loader.
 */
#include "ads/admob/AdsNativeAdmob.h"

namespace mygame::sdk {

void AdsNativeAdmob::destroyAd() {
    if (nativeAd) nativeAd->Destroy();
    subscriptions.clear();
    loader.reset();
}

}  // namespace mygame::sdk
