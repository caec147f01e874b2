// The rewarded-ad rules of the ad manager: the gate, the show request with its high-priority AdMob ad
// and its walk, the states passed to the caller, the miss watchdog, and the preload walk.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/orchestration/AdsBase.h"
#include "ads/orchestration/AdsHelper.h"
#include "ads/orchestration/AdsHelperShow.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Network.h"
#include "sdk/config/AdjustHelper.h"
#include "sdk/config/AnalyticCommonParam.h"
#include "sdk/config/FIRhelper.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SdkUtil.h"
#include "sdk/services/LogEventApi.h"

namespace mygame::sdk {

using ads_detail::withPrefix;

// Works like the gate of the second interstitial line, with fewer tests: 1 allows a show, 2 means
// only the gap since the last one is too short, and -1 refuses. showGift preloads on 2.
int AdsHelper::checkShowGift() {
    if (!currConfig) return -1;
    if (countGiftShowOfDay <= 0) {
        SdkUtil::logd("ads gift helper checkShowgift over num show of day, to=" +
                      std::to_string(currConfig->giftTotalOfday));
        return -1;
    }
    // tGiftShow is set when an ad starts, so the time it spends on screen counts towards the gap.
    // With giftDeltatime at 5,000 and 3,000 elapsed the result is 2.
    const int64_t elapsed = now() - tGiftShow;
    if (elapsed >= currConfig->giftDeltatime) return 1;
    SdkUtil::logd("ads gift helper checkShowGift + d:" + std::to_string(currConfig->giftDeltatime) +
                  " dt:" + std::to_string(elapsed));
    return 2;
}

// Needs a load state of exactly 2. Elsewhere any value above 0 counts as loaded, so an AdMob ad in
// state 1 has no priority and waits for its turn in the walk.
bool AdsHelper::highPriorityGift(const std::string& placement) {
    if (statusLogicIron < 1) return false;
    AdsBase* admob = getAdsFromId(0);
    return admob && admob->getGiftLoaded(placement) == 2;
}

// Names the network that the next show should use, in the order showGiftCircle follows, without
// moving the index. It returns an empty string when nothing is loaded.
std::string AdsHelper::giftWillShow(std::string_view placement) {
    if (!currConfig) return "";
    const std::string name(placement);
    if (highPriorityGift(name)) return "admob";
    for (int32_t key : rotatedOrder(currConfig->giftStepShowCircle, currConfig->giftStepShowRe, idxGiftShowCircle)) {
        AdsBase* ads = getAdsFromId(key);
        if (ads && ads->getGiftLoaded(name) > 0) return ads->giftAdNetwork;
    }
    return "";
}

// Returns 0 when an ad was shown or none is needed, -1 when the gate refuses, -2 without a
// configuration or network or when nothing could be shown, -3 when the guard refuses and -4 when
// ads are disabled. Every negative result also reports AD_SHOW_FAIL, so the caller should act on
// one of the two, not both.
int AdsHelper::showGift(std::string placement, int lv, AdCallBack cb, bool isHideBtClose, bool isAllowShow2,
                        bool isautoClosentfullwhenClick) {
    placement = withPrefix(std::move(placement), "gift_");
    const std::string prefix = "ads gift " + placement;
    // An empty line skips the log. The callback is used by reference, so this helper must not be
    // called once cb has been moved into the sequence.
    auto refuse = [&](const std::string& line, int result) {
        if (!line.empty()) SdkUtil::logd(line);
        report(cb, AD_State::AD_SHOW_FAIL);
        return result;
    };
    if (!currConfig) return refuse(prefix + " helper showGift no ad manager instance", -2);
    // Without ads the reward is granted at once, and neither a show nor a close state follows.
    // Callers must not wait for a close before they pay out.
    if (isRemoveAds(1)) {
        report(cb, AD_State::AD_REWARD_OK);
        return 0;
    }
    if (noAdsNetwork(prefix, "showGift")) return refuse("", -2);
    if (isSwitchedOffForRegion() || isDisableAds(2)) return refuse(prefix + " helper showGift is dis", -4);
    if (guardRefuses(prefix, "showGift")) return refuse("", -3);
    if (idxGiftShowCircle >= static_cast<int32_t>(currConfig->giftStepShowCircle.size())) idxGiftShowCircle = 0;
    levelCurr4Gift = lv;
    const int r = checkShowGift();
    if (r != 1) {
        SdkUtil::logd(prefix + " helper showGift checkShowGift=" + std::to_string(r));
        // Only the gap is missing, so the ad is fetched for a later request; a used-up day loads
        // nothing.
        if (r == 2) loadGift4ThisTurn(placement, lv, nullptr);
        return refuse("", -1);
    }
    SdkUtil::logd(prefix + " helper showGift lv=" + std::to_string(lv));
    FIRhelper::logEvent("show_ads_reward_call");

    auto seq = std::make_shared<ShowSequence>();
    seq->kind = ShowSequence::Kind::Gift;
    seq->placement = placement;
    seq->cb = std::move(cb);
    seq->level = lv;
    seq->isHideBtClose = isHideBtClose;
    seq->isAllowShow2 = isAllowShow2;
    seq->isautoClosentfullwhenClick = isautoClosentfullwhenClick;
    // The rewarded ad is counted before the walk, so that a final state arriving during the show
    // call finds a count it can lower.
    seq->open = 1;
    giftShow_ = seq;
    // Only a prediction, needed for the delay below. showGiftCircle overwrites it with the network
    // it really uses, and that value is later passed on for the second ad.
    nameShowFullGift = giftWillShow(placement);
    const std::string net2 = full2WillShow(placement, lv);
    // The rewarded ad is held back by 0.1 when both ads come from the same network family. If no
    // second ad is predicted, the name is empty, nothing matches and the delay is 0.
    const float delay = checkAdShowIsSame(net2, nameShowFullGift) ? 0.1f : 0.0f;

    if (!showGiftCircle(seq, delay)) {
        seq->open = 0;
        if (engine::Network::reachability() == engine::NetworkReachability::NotReachable)
            FIRhelper::logEvent("show_ads_reward_fail_not_con");
        // The slot is cleared before the failure is reported, so a caller that asks again from its
        // callback does not find this sequence there.
        giftShow_.reset();
        loadGift4ThisTurn(placement, lv, nullptr);
        report(seq->cb, AD_State::AD_SHOW_FAIL);
        return -2;
    }
    PlayerPrefsBase& prefs = PlayerPrefsBase::Instance();
    // Counted only after an ad has really started, and kept in the preferences across sessions.
    const int32_t count = prefs.getInt("count_gift_4_point", 0) + 1;
    prefs.setInt("count_gift_4_point", count);
    if (AnalyticCommonParam* common = AnalyticCommonParam::Instance()) common->setCountShowAdsGift(count);
    checkLogVipAds();
    AdjustHelper::LogEvent(AdjustEventName::AdsGift);
    AdjustHelper::LogEvent(AdjustEventName::AdsTotal);
    LogEventApi::Instance().LogAds(AdsTypeLog::Reward, placement);
    engine::Weak<AdsHelper> self(this);
    // After 3 seconds the watchdog looks at this one sequence, which it keeps alive; the weak
    // handle covers a helper destroyed in the meantime.
    invoke("waitCheckCbGiftErr", 3.0, [self, seq] {
        if (AdsHelper* helper = self.get()) helper->waitCheckCbGiftErr(seq);
    });
    const int32_t type2 = currConfig->full2TypeShow;
    // Types 2 and 3 add the second ad while the rewarded one is up; types 5 and 6 wait for its end
    // in onGiftState. The skip counter is off, and the actual network is passed so that AdMob does
    // not follow AdMob. The result can be ignored, because the rewarded ad's own states answer the
    // caller.
    if (isAllowShow2 && (type2 == 2 || type2 == 3) && (currConfig->fullFlagFor2vscl & 2) != 0) {
        showFull2For(seq, placement, levelCurr4Gift, isHideBtClose, false, 0, true, false, 2000, nameShowFullGift,
                     isautoClosentfullwhenClick);
    }
    CBShowFullGift().raise(2);
    return 0;
}

// Tries the high-priority AdMob ad first, then the rotated order, and stops at the first ad that
// starts.
bool AdsHelper::showGiftCircle(const std::shared_ptr<ShowSequence>& seq, float timeDelay) {
    const std::string& placement = seq->placement;
    const std::string prefix = "ads gift " + placement;
    SdkUtil::logd(prefix + " helper showGiftCircle idxgiftShowCircle=" + std::to_string(idxGiftShowCircle));
    // Lowered for the walk and raised again once an ad starts. If none does, it stays lowered and
    // the next request is not blocked.
    setIsAdsShowing(false);
    engine::Weak<AdsHelper> self(this);
    // Bookkeeping common to both ways of showing: daily count, guard, timestamps and events. It
    // always returns true, so each caller can return its result directly.
    auto shown = [&](AdsBase& ads, bool high) {
        subCountShowGift();
        setIsAdsShowing(true);
        typeFullGift = 1;
        showTransFullGift();
        tGiftShow = tShowAdsCheckContinue = now();
        const std::string key = std::to_string(ads.adsType);
        FIRhelper::logEvent("show_ads_reward");
        FIRhelper::logEvent("show_ads_reward_" + key);
        if (high) FIRhelper::logEvent("show_ads_reward_" + key + "_high");
        FIRhelper::logEvent("show_ads_total");
        logCountTotal();
        return true;
    };
    // This ad stands outside the rotation, so showing it leaves the index unchanged. If its show
    // call returns false, the normal walk follows.
    if (highPriorityGift(placement)) {
        SdkUtil::logd(prefix + " helper showGiftCircle show admob high priority");
        AdsBase* admob = getAdsFromId(0);
        nameShowFullGift = admob->giftAdNetwork;
        if (admob->showGift(placement, timeDelay, [self, seq](AD_State state) {
                if (AdsHelper* helper = self.get()) helper->onGiftState(seq, state);
            }))
            return shown(*admob, true);
    }
    const std::vector<int32_t>& circle = currConfig->giftStepShowCircle;
    const std::vector<int32_t> order = rotatedOrder(circle, currConfig->giftStepShowRe, idxGiftShowCircle);
    for (size_t i = 0; i < order.size(); ++i) {
        // The index moves before readiness is checked, so keys with nothing loaded are passed as
        // well. With three keys and index 1, an ad shown on the second step leaves it at 0.
        if (i < circle.size()) {
            ++idxGiftShowCircle;
            if (idxGiftShowCircle >= static_cast<int32_t>(circle.size())) idxGiftShowCircle = 0;
        }
        AdsBase* ads = getAdsFromId(order[i]);
        if (!ads || ads->getGiftLoaded(placement) <= 0) continue;
        // Set before the show call, so the name is already right if a state arrives during it.
        nameShowFullGift = ads->giftAdNetwork;
        // Copied for the callback, which can then log the type later without touching the ad
        // object.
        const int32_t adsType = ads->adsType;
        if (ads->showGift(placement, timeDelay, [self, seq, adsType](AD_State state) {
                SdkUtil::logd("ads gift " + seq->placement + " helper showGiftCircle callback ads=" +
                              std::to_string(adsType) + ", state=" + toString(state));
                if (AdsHelper* helper = self.get()) helper->onGiftState(seq, state);
            }))
            return shown(*ads, false);
    }
    return false;
}

// Handles three groups: a show hides the background and is passed on, a fail or close ends the
// first ad, and everything else, the reward included, goes straight to the caller.
void AdsHelper::onGiftState(const std::shared_ptr<ShowSequence>& seq, AD_State state) {
    if (state == AD_State::AD_SHOW) {
        if (engine::GameObject* bg = bgFullGift.get()) bg->setActive(false);
        report(seq->cb, state);
        return;
    }
    if (state != AD_State::AD_SHOW_FAIL && state != AD_State::AD_CLOSE) {
        report(seq->cb, state);
        return;
    }
    // Only the first fail or close counts. A repeat would lower open again and could start another
    // second ad.
    if (seq->firstDone) return;
    seq->firstDone = true;
    seq->firstEnded = true;
    statuschekAdsGiftErr = 0;
    onclickCloseFullGift(false, false, false, false, false);
    // The second ad is requested before open is lowered. If it shows, open goes from 1 to 2 and
    // back to 1, the caller hears no AD_CLOSE, and onFull2State sends the final state. If not,
    // open drops to 0 and the close is reported here. A failed rewarded ad takes the same path.
    const int32_t type2 = currConfig->full2TypeShow;
    if (seq->isAllowShow2 && (type2 == 5 || type2 == 6) && (currConfig->fullFlagFor2vscl & 2) != 0) {
        // Judged by the level of the last interstitial request.
        showFull2For(seq, seq->placement, levelCurr4Full, seq->isHideBtClose, false, 0, true, false, 0, "",
                     seq->isautoClosentfullwhenClick);
    }
    seq->open -= 1;
    if (seq->open > 0) return;  // the second ad is on screen and reports its own close
    setIsAdsShowing(false);
    if (giftShow_ == seq) giftShow_.reset();
    // Last on purpose: the guard is down and the slot is free if the caller starts another ad from
    // the callback.
    report(seq->cb, state);
}

// Reports a missing callback at most once. It leaves firstDone alone, so a fail or close that
// comes later is still handled in full by onGiftState.
void AdsHelper::waitCheckCbGiftErr(const std::shared_ptr<ShowSequence>& seq) {
    SdkUtil::logd("ads helper waitCheckCbGiftErr 0");
    if (seq->firstEnded) return;
    SdkUtil::logd("ads helper waitCheckCbGiftErr gift: AD_SHOW_MISS_CB");
    seq->firstEnded = true;
    report(seq->cb, AD_State::AD_SHOW_MISS_CB);
}

// Starts a new walk over the rewarded networks and, for some types, a load of the second
// interstitial as well. Refusals are answered with AD_LOAD_FAIL.
void AdsHelper::loadGift4ThisTurn(std::string placement, int lv, AdCallBack cb) {
    placement = withPrefix(std::move(placement), "gift_");
    const std::string prefix = "ads gift " + placement;
    auto refuse = [&](const std::string& line) {
        SdkUtil::logd(line);
        report(cb, AD_State::AD_LOAD_FAIL);
    };
    if (!isinitCall || !currConfig) return refuse(prefix + " helper loadGift4ThisTurn ad not init");
    if (noAdsNetwork(prefix, "loadGift4ThisTurn")) return report(cb, AD_State::AD_LOAD_FAIL);
    if (isSwitchedOffForRegion() || isDisableAds(2)) return refuse(prefix + " helper loadGift4ThisTurn is dis");
    // Placed before the daily check, so even a request refused for the day's count replaces a
    // running load. loadFull2 does this only after its last refusal.
    supersede(giftLoad_);
    if (countGiftShowOfDay <= 0)
        return refuse(prefix + " helper loadGift4ThisTurn over num show of day, to=" +
                      std::to_string(currConfig->giftTotalOfday));
    SdkUtil::logd(prefix + " helper loadGift4ThisTurn load");
    // The defaults are requested only when both lists are empty; one filled list is enough to keep
    // the configuration.
    if (currConfig->giftStepShowCircle.empty() && currConfig->giftStepShowRe.empty()) initListGift();
    auto walk = std::make_shared<LoadWalk>();
    walk->placement = placement;
    walk->level = lv;
    walk->cb = std::move(cb);
    walk->circle = currConfig->giftStepShowCircle;
    walk->re = currConfig->giftStepShowRe;
    // Given the show index, so that loading is tied to the place where the next show begins.
    ads_detail::startWalk(*walk, idxGiftShowCircle);
    walk->slot = &AdsHelper::giftLoad_;
    walk->levelOf = &AdsHelper::level4ApplovinGift;
    // The key is ignored because every network is asked through the same loadGift call, so no key
    // is skipped for its format.
    walk->ask = [placement](AdsBase& ads, int32_t, AdCallBack step) {
        ads.loadGift(placement, std::move(step));
        return true;
    };
    // A walk waiting for a network's own wait (AD_LOAD_OK_WAIT) goes on; any other answer but a failure is a
    // loaded ad (AD_LOAD_FROM_EXIST among them).
    walk->loaded = [](AD_State state) {
        return state != AD_State::AD_LOAD_FAIL && state != AD_State::AD_LOAD_OK_WAIT;
    };
    walk->line = [](const LoadWalk& w) {
        return "ads gift " + w.placement + " helper loadGiftCircle idx=" + std::to_string(w.idx);
    };
    giftLoad_ = walk;
    stepWalk(walk);
    const int32_t type2 = currConfig->full2TypeShow;
    // Types 2 and 3 show both ads together, so both have to be loaded in advance. loadFull2 turns
    // "gift_end" into "full_2_end". It gets no callback, so the caller hears only about the
    // rewarded load.
    if (lv >= currConfig->full2LevelStart && (type2 == 2 || type2 == 3)) loadFull2(placement, lv, nullptr);
}

// Asks only whether an ad is loaded; the daily count and the gap are not checked, so showGift can
// still refuse after a true.
bool AdsHelper::isGift4Show(std::string placement, bool isAll) {
    placement = withPrefix(std::move(placement), "gift_");
    if (!currConfig) return false;
    if (isDisableAds(2)) {
        SdkUtil::logd("ads gift " + placement + " helper isGift4Show is dis");
        return false;
    }
    auto anyLoaded = [&](const std::vector<int32_t>& keys) {
        for (int32_t key : keys) {
            AdsBase* ads = getAdsFromId(key);
            if (ads && ads->getGiftLoaded(placement) > 0) return true;
        }
        return false;
    };
    if (anyLoaded(currConfig->giftStepShowCircle)) return true;
    // The second list counts only if the circle is empty or isAll is set. With nothing loaded in a
    // filled circle and an ad ready in the second list, the answer is false without isAll and true
    // with it.
    if (!currConfig->giftStepShowCircle.empty() && !isAll) return false;
    return anyLoaded(currConfig->giftStepShowRe);
}

}  // namespace mygame::sdk
