#pragma once
// The records of the AdMob adapter's in-scene natives (AdsAdmobMyNative.cpp): one loaded native ad, the
// memory of one placement, and a view waiting for a load. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ads/orchestration/AdsNativeObject.h"
#include "platform/engine/Object.h"
#include "platform/sdks/mobileads/AdLoader.h"
#include "platform/sdks/mobileads/NativeAd.h"
#include "sdk/core/AdCallBack.h"

namespace mygame::sdk {

// One loaded native ad. It lives in exactly one place: a placement's memory, the in-use list (bound to
// a view), the free pool, or nowhere once its ad is destroyed.
class AdsNativeAdmob {
public:
    AdsNativeAdmob() = default;
    AdsNativeAdmob(const AdsNativeAdmob&) = delete;
    AdsNativeAdmob& operator=(const AdsNativeAdmob&) = delete;

    // Ends the ad through the SDK and lets go of its loader and event subscriptions.
    void destroyAd();

    std::shared_ptr<vendor::mobileads::NativeAd> nativeAd;
    std::string adUnitId;   // the unit that loaded it
    bool isLoaded = false;  // true for every record made from a loaded event
    bool isLoading = false;
    int64_t tLoaded = 0;    // Unix ms

    // ---- The adapter's bookkeeping ----
    std::string placement;                     // the table key it was loaded for
    engine::Weak<AdsNativeObject> view;        // the view it is bound to while in use
    bool handedOver = false;                   // its ad was given to a view to draw
    // The loader and the subscriptions of its click and impression events, kept while the ad lives.
    std::shared_ptr<vendor::mobileads::AdLoader> loader;
    std::vector<std::shared_ptr<void>> subscriptions;
};

// The memory of one placement: loaded ads not yet given to a view, oldest first.
class AdsNativeMemAdmob {
public:
    std::vector<std::shared_ptr<AdsNativeAdmob>> listAdNativeNew;
};

// A view waiting for a load.
struct Object4LoadNative {
    Object4LoadNative(AdsNativeObject* view, AdCallBack cb, uint64_t order)
        : adNative(view), cbLoad(std::move(cb)), asked(order) {}

    engine::Weak<AdsNativeObject> adNative;
    AdCallBack cbLoad;
    uint64_t asked = 0;     // when the view asked: the earliest waiting view of a placement is served first
    std::string placement;  // the table key of the load
};

}  // namespace mygame::sdk
