#pragma once
// A native-ad slot in a screen: the object a native ad is drawn into. The ad manager hands it to the
// AdMob adapter to show an ad in, and hides it (deactivates its game object) when the placement may
// not show one.
//
// The adapter binds a cache record to the view (`adNative`) before it hands the view an ad, and reads it
// when the view is released. Drawing the ad is not built yet: pushNative2View shows nothing, hides the
// view and answers AD_LOAD_FAIL.
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "sdk/core/AdCallBack.h"

namespace vendor::mobileads {
class NativeAd;
}

namespace mygame::sdk {

class AdsNativeAdmob;

class AdsNativeObject : public engine::Component {
public:
    // Shows `nativeAd` and reports AD_LOAD_OK or AD_LOAD_FAIL to cb (when given). Main thread.
    virtual void pushNative2View(const std::string& placement, std::shared_ptr<vendor::mobileads::NativeAd> nativeAd,
                                 AdCallBack cb);

    std::shared_ptr<AdsNativeAdmob> adNative;  // the cache record bound to the view, or null
};

}  // namespace mygame::sdk
