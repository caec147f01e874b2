/*
 * Forwards native-ad requests to the single adapter held in listStepShowNative, after giving the
 * placement its prefix and checking the remove-ads state and the region switch; a show also
 * consults the placement's rule. Show, load and free reach the adapter through nativeAds(), which
 * fills the list on first use, so they need no set-up call.
 */
#include "ads/orchestration/AdsHelper.h"

#include <string>
#include <utility>

#include "ads/orchestration/AdsBase.h"
#include "ads/orchestration/AdsNativeObject.h"
#include "platform/engine/GameObject.h"
#include "sdk/core/SdkUtil.h"

namespace mygame::sdk {

// ---- Native ads ----

namespace {

// Adds the prefix once: "main" becomes "nt_main", while "nt_main" stays as it is. With position 0,
// rfind tests only the start of the name.
std::string nativeName(std::string placement) {
    if (placement.rfind("nt_", 0) != 0) placement.insert(0, "nt_");
    return placement;
}

}  // namespace

void AdsHelper::initListNative() {
    listStepShowNative.clear();
    if (AdsBase* admob = registeredAds(0)) listStepShowNative.emplace_back(admob);
}

AdsBase* AdsHelper::nativeAds() {
    // An empty list is filled again on each call, so an adapter registered late is still picked
    // up.
    if (listStepShowNative.empty()) initListNative();
    if (listStepShowNative.empty()) return nullptr;
    AdsBase* admob = listStepShowNative.front().get();
    return admob && admob->isEnable ? admob : nullptr;
}

void AdsHelper::showNative(std::string placement, AdsNativeObject* obAds, bool isRefresh, bool stillShowWhenRmAd,
                           AdCallBack cb, int dfShow) {
    const std::string name = nativeName(std::move(placement));
    if (stillShowWhenRmAd || !isRemoveAds(0)) {
        const AdCfPlacement* rule = getCfAdsPlacement(name, dfShow);
        // A negative dfShow gives no rule for an unknown placement, and that counts as allowed;
        // only a rule with flagShow 0 blocks the show.
        if (!rule || rule->flagShow != 0) {
            SdkUtil::logd("ads native " + name + " helper showNative");
            if (AdsBase* admob = isSwitchedOffForRegion() ? nullptr : nativeAds()) {
                admob->showNative(name, obAds, isRefresh, std::move(cb));
            } else {
                // No network serves native ads (or none may here): the slot's owner still gets its answer.
                report(cb, AD_State::AD_LOAD_FAIL);
            }
            return;
        }
        SdkUtil::logd("ads native " + name + " helper showNative cf not show");
    }
    if (obAds) obAds->gameObject().setActive(false);
}

void AdsHelper::loadNative(std::string placement, bool stillShowWhenRmAd) {
    const std::string name = nativeName(std::move(placement));
    if ((!stillShowWhenRmAd && isRemoveAds(0)) || isSwitchedOffForRegion()) return;
    SdkUtil::logd("ads native " + name + " helper loadNative ");
    if (AdsBase* admob = nativeAds()) admob->loadNative(name, nullptr, nullptr);
}

void AdsHelper::loadNative4NextShow(std::string placement, bool stillShowWhenRmAd) {
    // "main" is loaded as "nt_main_more", a separate placement name from the one on screen.
    loadNative(std::move(placement) + "_more", stillShowWhenRmAd);
}

void AdsHelper::freeNative(AdsNativeObject* ad) {
    SdkUtil::logd("ads native helper freeNative");
    if (!ad) return;
    if (AdsBase* admob = nativeAds()) admob->freeNative(ad);
}

}  // namespace mygame::sdk
