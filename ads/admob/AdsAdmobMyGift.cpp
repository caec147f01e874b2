// Rewarded ads: the interstitial's walk and show on the rewarded table, and the reward decided when the
// show is dismissed, reported before its close.
#include "ads/admob/AdsAdmobMy.h"

#include "ads/bridge/AdsAdmobMyBridge.h"
#include "sdk/core/SdkUtil.h"

namespace mygame::sdk {

// Filled in the same order as kFull. The first true marks the line as rewarded, which makes the
// shared show add AD_REWARD_OK or AD_REWARD_FAIL to the reported states. The null where kFull
// names isFull2 means no show is treated as a second one, so each paid event also counts an
// impression.
const AdsAdmobMy::FullLine AdsAdmobMy::kGift = {
    "ads gift ",
    " admobmy ",
    "loadGift",
    "tryloadGift",
    "OnRewardedAdLoadedEvent",
    "OnRewardedAdFailedEvent",
    "showGift",
    "getGiftLoaded",
    &AdsBase::dicPLGift,
    &AdsAdmobMy::giftisnew,
    [](AdsAdmobMy&, AdsAdmobMyBridge& b, const AdPlacementFull& r, const std::string& id) { b.loadGift(r.placement, id); },
    [](AdsAdmobMyBridge& b, const std::string& p) { return b.showGift(p); },
    true,
    true,
    &AdsAdmobMyBridge::onRewardLoaded,
    &AdsAdmobMyBridge::onRewardLoadFail,
    &AdsAdmobMyBridge::onRewardShowed,
    &AdsAdmobMyBridge::onRewardImpresstion,
    &AdsAdmobMyBridge::onRewardClick,
    &AdsAdmobMyBridge::onRewardFailedToShow,
    &AdsAdmobMyBridge::onRewardDismissed,
    &AdsAdmobMyBridge::onRewardFinishShow,
    &AdsAdmobMyBridge::onRewardPaid,
    5,
    nullptr,
    "show_ads_reward_imp",
    "show_ads_reward_imp_0",
    nullptr,
    nullptr,
};

void AdsAdmobMy::loadGift(std::string placement, AdCallBack cb) {
    // The record is looked up before placement is moved into beginLoad, which still needs the name
    // for its log when no record was found.
    AdPlacementFull* adpl = getPlGift(placement);
    beginLoad(kGift, std::move(placement), adpl, std::move(cb));
}

void AdsAdmobMy::tryloadGift(AdPlacementFull* adpl) {
    if (adpl) attempt(kGift, adpl);
}

int AdsAdmobMy::getGiftLoaded(std::string placement) { return loadedAnswer(getPlGift(placement), kGift, placement); }

void AdsAdmobMy::clearCurrGift(std::string placement) {
    // As with interstitials, a high ad, answered as 2, survives the call.
    if (getGiftLoaded(placement) != 1) return;
    AdPlacementFull* adpl = getPlGift(placement);
    if (!adpl) return;
    if (AdsAdmobMyBridge* b = bridge()) b->clearCurrGift(adpl->placement);
    adpl->isloaded = false;
    adpl->isAdHigh = false;
}

bool AdsAdmobMy::showGift(std::string placement, float timeDelay, AdCallBack cb) {
    AdPlacementFull* adpl = getPlGift(placement);
    if (!adpl) {
        SdkUtil::logd("ads gift " + placement + " admobmy showGift not pl");
        return false;
    }
    if (!showable(kGift, placement, adpl)) return false;
    // A reward reported late for an earlier show never counts for this one.
    isRewardCom = false;
    return show(kGift, adpl, timeDelay, std::move(cb));
}

// Raises a flag and tells the caller nothing yet: onDismissed reads it, queues AD_REWARD_OK ahead
// of AD_CLOSE and lowers it again. Without this event a dismissal gives AD_REWARD_FAIL.
void AdsAdmobMy::onRewarded() {
    SdkUtil::logd("ads gift admobmy HandleRewardBasedVideoRewarded");
    isRewardCom = true;
}

}  // namespace mygame::sdk
