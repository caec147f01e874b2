// Native full-screen and multi-native full-screen ads: the interstitial's walk and show, each on its own
// table with its own new-ids flag, readiness 1 or 0, and shows that pass the layout options through to
// the controller (the close button's timings are the controller's: the adapter schedules nothing). A
// native full-screen load sends the banner orientation; a multi-native load keeps its all-in-one choice
// on the record for every attempt of that load. Impressions of either format count unless the last
// native full-screen show was a second show; their clicks log an analytics event from the main thread.
#include "ads/admob/AdsAdmobMy.h"

#include "ads/bridge/AdsAdmobMyBridge.h"
#include "ads/orchestration/AdsHelper.h"

namespace mygame::sdk {

namespace {

int orientationOf(const AdsAdmobMy& adapter) {
    const AdsHelper* helper = adapter.advhelper.get();
    if (!helper) helper = AdsHelper::Instance();
    return static_cast<int>(helper ? helper->bnOrien : App_Open_ad_Orien::Orien_Portraid);
}

}  // namespace

const AdsAdmobMy::FullLine AdsAdmobMy::kNtFull = {
    "ads full ",
    " nt admobmy ",
    "loadNativeFull",
    "tryLoadNativeFull",
    "OnNativeFullLoadedEvent",
    "onload fail",
    "showNativeFull",
    "getNativeFullLoaded",
    &AdsBase::dicPLNtFull,
    &AdsAdmobMy::nativefullisnew,
    [](AdsAdmobMy& m, AdsAdmobMyBridge& b, const AdPlacementFull& r, const std::string& id) {
        b.loadNativeFull(r.placement, id, orientationOf(m));
    },
    nullptr,
    false,
    false,
    &AdsAdmobMyBridge::onNativeFullLoaded,
    &AdsAdmobMyBridge::onNativeFullLoadFail,
    &AdsAdmobMyBridge::onNativeFullShowed,
    &AdsAdmobMyBridge::onNativeFullImpresstion,
    &AdsAdmobMyBridge::onNativeFullClick,
    &AdsAdmobMyBridge::onNativeFullFailedToShow,
    &AdsAdmobMyBridge::onNativeFullDismissed,
    &AdsAdmobMyBridge::onNativeFullFinishShow,
    &AdsAdmobMyBridge::onNativeFullPaid,
    3,
    &AdsBase::isFullNt2,
    "show_ads_full_imp",
    "show_ads_full_imp_0_nt",
    "show_ads_full_nt_click",
    "show_ads_full2_nt_click",
};

const AdsAdmobMy::FullLine AdsAdmobMy::kMultiNtFull = {
    "ads full ",
    " mnt admobmy ",
    "loadMultiNtFull",
    "tryLoadMultiNtFull",
    "OnMultiNtFullLoadedEvent",
    "OnMultiNtFullFailedEvent",
    "showMultiNtFull",
    "getMultiNtFullLoaded",
    &AdsBase::dicPLMultiNtFull,
    &AdsAdmobMy::multintfullisnew,
    [](AdsAdmobMy&, AdsAdmobMyBridge& b, const AdPlacementFull& r, const std::string& id) {
        b.loadMultiNtFull(r.placement, id, r.isAddCondition);
    },
    nullptr,
    false,
    false,
    &AdsAdmobMyBridge::onMultiNtFullLoaded,
    &AdsAdmobMyBridge::onMultiNtFullLoadFail,
    &AdsAdmobMyBridge::onMultiNtFullShowed,
    &AdsAdmobMyBridge::onMultiNtFullImpresstion,
    &AdsAdmobMyBridge::onMultiNtFullClick,
    &AdsAdmobMyBridge::onMultiNtFullFailedToShow,
    &AdsAdmobMyBridge::onMultiNtFullDismissed,
    &AdsAdmobMyBridge::onMultiNtFullFinishShow,
    &AdsAdmobMyBridge::onMultiNtFullPaid,
    3,
    &AdsBase::isFullNt2,
    "show_ads_full_imp",
    "show_ads_full_imp_0_nt",
    "show_ads_full_nt_click",
    nullptr,
};

// ---- Native full screen ----

void AdsAdmobMy::loadNativeFull(std::string placement, AdCallBack cb) {
    AdPlacementFull* adpl = getPlNtFull(placement, false);
    beginLoad(kNtFull, std::move(placement), adpl, std::move(cb));
}

void AdsAdmobMy::tryLoadNativeFull(AdPlacementFull* adpl) {
    if (adpl) attempt(kNtFull, adpl);
}

int AdsAdmobMy::getNativeFullLoaded(std::string placement) {
    return loadedAnswer(getPlNtFull(placement, true), kNtFull, placement);
}

bool AdsAdmobMy::showNativeFull(std::string placement, bool isHideBtClose, bool isShow2, int timeClose,
                                int timeDelay, bool isAutoCloseWhenClick, AdCallBack cb) {
    isFullNt2 = isShow2;
    AdPlacementFull* adpl = getPlNtFull(placement, true);
    if (!showable(kNtFull, placement, adpl)) return false;
    return show(kNtFull, adpl, 0.0f, std::move(cb), [=, name = adpl->placement](AdsAdmobMyBridge& b) {
        return b.showNativeFull(name, !isHideBtClose, timeClose, timeDelay, isAutoCloseWhenClick);
    });
}

// ---- Multi-native full screen ----

void AdsAdmobMy::loadMultiNtFull(std::string placement, bool allIn1, AdCallBack cb) {
    AdPlacementFull* adpl = getPlMultiNtFull(placement, false);
    beginLoad(kMultiNtFull, std::move(placement), adpl, std::move(cb),
              [allIn1](AdPlacementFull& record) { record.isAddCondition = allIn1; });
}

void AdsAdmobMy::tryLoadMultiNtFull(AdPlacementFull* adpl) {
    if (adpl) attempt(kMultiNtFull, adpl);
}

int AdsAdmobMy::getMultiNtFullLoaded(std::string placement) {
    return loadedAnswer(getPlMultiNtFull(placement, true), kMultiNtFull, placement);
}

bool AdsAdmobMy::showMultiNtFull(std::string placement, bool allIn1, int timeClose, bool isAutoCloseWhenClick,
                                 AdCallBack cb) {
    AdPlacementFull* adpl = getPlMultiNtFull(placement, true);
    if (!showable(kMultiNtFull, placement, adpl)) return false;
    return show(kMultiNtFull, adpl, 0.0f, std::move(cb), [=, name = adpl->placement](AdsAdmobMyBridge& b) {
        return b.showMultiNtFull(name, allIn1, timeClose, isAutoCloseWhenClick);
    });
}

}  // namespace mygame::sdk
