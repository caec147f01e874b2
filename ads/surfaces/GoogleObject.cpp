/*
 * Gates the load attempts of a board: start() arms onEnable, which stamps tloadFail before it
 * calls loadAd, so repeated enablings are spaced out. An enabling before the first frame passes
 * without an attempt.
 */
#include "ads/surfaces/GoogleObject.h"

#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SdkUtil.h"

namespace mygame::sdk {

void GoogleObject::initAds(BaseAdCanvas* adhelper, const std::string& placementName,
                           std::shared_ptr<const engine::Texture2D> ttdf) {
    BaseAdCanvasObject::initAds(adhelper, placementName, std::move(ttdf));
    isLoadOther = PlayerPrefsBase::Instance().getInt("cf_adcanvas_loadotherfgg", 1);
}

void GoogleObject::start() {
    isAdLoaded = false;
    isCallStart = true;
}

void GoogleObject::onEnable() {
    if (!isCallStart || isAdLoaded || isLoading) return;
    const int64_t now = SdkUtil::CurrentTimeMilis();
    // The initial tloadFail of 0 lets the first attempt through at once. After a stamp, 14,999 ms
    // is refused and 15,000 ms passes.
    if (now - tloadFail < kReloadWaitMs) return;
    tloadFail = now;
    loadAd();
}

void GoogleObject::OnAdLoaded() {
    SdkUtil::logd("adcv google OnAdLoaded");
    showAds();
}

void GoogleObject::OnAdLoadFail() { SdkUtil::logd("adcv google OnAdLoadFail"); }

void GoogleObject::OnAdImplession() { SdkUtil::logd("adcv google OnAdImplession"); }

void GoogleObject::OnAdClick() { SdkUtil::logd("adcv google OnAdClick"); }

}  // namespace mygame::sdk
