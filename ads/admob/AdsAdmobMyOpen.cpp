// App-open ads used as a full-screen format: the interstitial's walk and show on the app-open table,
// readiness 1 or 0 (never the high-priority 2), and the delayed show that waits 0.1 s behind the wait
// overlay. A closed app-open ad asks the ad manager for the interstitial preload under its own name.
#include "ads/admob/AdsAdmobMy.h"

#include "ads/bridge/AdsAdmobMyBridge.h"
#include "sdk/core/SdkUtil.h"

namespace mygame::sdk {

namespace {

// The delay of a delayed app-open show, behind the wait overlay.
constexpr float kOpenAdDelay = 0.1f;

}  // namespace

const AdsAdmobMy::FullLine AdsAdmobMy::kOpen = {
    "ads full openad ",
    " admobmy ",
    "loadOpenAd",
    "tryLoadOpenAd",
    "OnOpenAdLoadedEvent",
    "OnOpenAdFailedEvent",
    "showOpenAd",
    "getOpenAdLoaded",
    &AdsBase::dicPLOpenAd,
    &AdsAdmobMy::openadisnew,
    [](AdsAdmobMy&, AdsAdmobMyBridge& b, const AdPlacementFull& r, const std::string& id) { b.loadOpenAd(r.placement, id); },
    [](AdsAdmobMyBridge& b, const std::string& p) { return b.showOpenAd(p); },
    false,
    false,
    &AdsAdmobMyBridge::onOpenAdLoaded,
    &AdsAdmobMyBridge::onOpenAdLoadFail,
    &AdsAdmobMyBridge::onOpenAdShowed,
    &AdsAdmobMyBridge::onOpenAdImpresstion,
    &AdsAdmobMyBridge::onOpenAdClick,
    &AdsAdmobMyBridge::onOpenAdFailedToShow,
    &AdsAdmobMyBridge::onOpenAdDismissed,
    nullptr,
    &AdsAdmobMyBridge::onOpenAdPaid,
    10,
    &AdsBase::isOpenAd2,
    "show_ads_full_imp",
    "show_ads_full_imp_0_oad",
    nullptr,
    nullptr,
};

void AdsAdmobMy::loadOpenAd(std::string placement, AdCallBack cb) {
    SdkUtil::logd("ads full openad " + placement + " admobmy loadOpenAd type=" + std::to_string(adsType));
    AdPlacementFull* adpl = getPlOpenAd(placement);
    beginLoad(kOpen, std::move(placement), adpl, std::move(cb));
}

void AdsAdmobMy::tryLoadOpenAd(AdPlacementFull* adpl) {
    if (adpl) attempt(kOpen, adpl);
}

int AdsAdmobMy::getOpenAdLoaded(std::string placement) {
    return loadedAnswer(getPlOpenAd(placement), kOpen, placement);
}

bool AdsAdmobMy::showOpenAd(std::string placement, bool isShow2, bool isDelay, AdCallBack cb) {
    isOpenAd2 = isShow2;
    AdPlacementFull* adpl = getPlOpenAd(placement);
    if (!showable(kOpen, placement, adpl)) return false;
    return show(kOpen, adpl, isDelay ? kOpenAdDelay : 0.0f, std::move(cb), {}, true);
}

}  // namespace mygame::sdk
