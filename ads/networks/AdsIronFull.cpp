// The ironSource interstitial (with its retry walk over the id list), the rewarded ad (the SDK loads it
// by itself; a load polls its readiness) and the impression report.
#include <memory>
#include <utility>

#include "ads/networks/AdsIron.h"
#include "ads/orchestration/AdsHelper.h"
#include "platform/sdks/ironsource/IronSource.h"
#include "sdk/config/FIRhelper.h"
#include "sdk/core/SdkUtil.h"

namespace mygame::sdk {

namespace {

using vendor::ironsource::AdInfo;
using vendor::ironsource::Error;
using vendor::ironsource::ImpressionData;

constexpr float kRetrySeconds = 1.0f;
// At most 40 waits of 0.5 s, so a rewarded load gives up with AD_LOAD_FAIL after about 20 s of
// game time.
constexpr int kGiftPolls = 40;
constexpr double kGiftPollSeconds = 0.5;

const char* boolText(bool value) { return value ? "True" : "False"; }

std::string fullLabel(const AdPlacementFull& adpl) { return "ads full " + adpl.getPlacement; }
std::string giftLabel(const AdPlacementFull& adpl) { return "ads gift " + adpl.getPlacement; }

}  // namespace

// ---- interstitial ----

int AdsIron::getFullLoaded(std::string placement) {
    AdPlacementFull* adpl = getPlFull(placement, true);
    return adpl && adpl->isloaded ? 1 : 0;
}

// Only the adapter's flag is dropped and the SDK is not told. The next loadFull then sends a new
// request instead of answering AD_LOAD_OK at once.
void AdsIron::clearCurrFull(std::string placement) {
    if (getFullLoaded(placement) != 1) return;
    if (AdPlacementFull* adpl = getPlFull(placement, true)) adpl->isloaded = false;
}

void AdsIron::loadFull(std::string placement, AdCallBack cb) {
    SdkUtil::logd("ads full " + placement + " iron loadFull");
    AdPlacementFull* adpl = getPlFull(placement, false);
    if (!adpl) {
        SdkUtil::logd("ads full " + placement + " iron loadFull not placement");
        report(cb, AD_State::AD_LOAD_FAIL);
        return;
    }
    SdkUtil::logd(fullLabel(*adpl) + " iron loadFull type=" + std::to_string(adsType));
    // A fresh load starts with the full number of attempts and at the first id; a load that is
    // already running keeps its counters.
    if (!adpl->isloaded && !adpl->isLoading) {
        adpl->countLoad = 0;
        adpl->adECPM.idxCurrEcpm = 0;
        // The callback joins before the attempt, because tryLoadFull can end the load within the
        // call and would otherwise leave this caller without an answer.
        joinLoad(*adpl, std::move(cb));
        tryLoadFull(adpl);
        return;
    }
    SdkUtil::logd("ads full " + placement + " iron loadFull isloading=" + boolText(adpl->isLoading) +
                  " or isloaded=" + boolText(adpl->isloaded));
    // Every load hears its outcome: a load under way (also its retry wait) answers this caller too.
    if (adpl->isLoading) joinLoad(*adpl, std::move(cb));
    else queueState(cb, AD_State::AD_LOAD_OK);
}

void AdsIron::tryLoadFull(AdPlacementFull* adpl) {
    if (!adpl) return;
    std::shared_ptr<vendor::ironsource::IronSource> service = sdk();
    if (isAdsInited && service) {
        // Two limits work together: the id walk repeats at once, countLoad after a pause. With
        // three ids and toTryLoad at 2, three requests follow each other, then one more goes out
        // after 1 s because the index stays at the last id. When that fails, the next retry finds
        // countLoad at 2 and ends the load: four requests in all.
        if (adpl->countLoad < toTryLoad) {
            // The flags are set before the SDK call, because the event handlers judge a report by
            // isLoading.
            adpl->isLoading = true;
            adpl->isloaded = false;
            service->loadInterstitial();
            return;
        }
        SdkUtil::logd(fullLabel(*adpl) + " iron tryLoadFull over try");
    } else {
        SdkUtil::logd(fullLabel(*adpl) + " iron tryLoadFull not init");
        // The placement is noted as asked for before the start, yet the caller still hears
        // AD_LOAD_FAIL now instead of waiting.
        plWaitFull = adpl->getPlacement;
    }
    adpl->isLoading = false;
    endLoad(*adpl, AD_State::AD_LOAD_FAIL);
}

void AdsIron::retryFull(AdPlacementFull& adpl) {
    // While this is set, InterstitialAdLoadFailedEvent ignores further failures, so one failure
    // leads to one retry.
    fullRetryWaiting_ = true;
    queue(
        [self = engine::Weak<AdsIron>(this), name = adpl.placement] {
            AdsIron* me = live(self);
            if (!me) return;
            // Cleared before the record is checked, so that a retry with nothing left to do does
            // not block later ones.
            me->fullRetryWaiting_ = false;
            AdPlacementFull* record = me->dicPLFull.find(name);
            // An ad that became ready during the wait has cleared isLoading, and another request
            // would only mark it as not loaded again.
            if (!record || !record->isLoading) return;
            record->countLoad += 1;
            me->tryLoadFull(record);
        },
        kRetrySeconds);
}

void AdsIron::InterstitialAdReadyEvent(const AdInfo& info) {
    // The SDK's interstitial events carry no placement of the game, so they are all booked on the
    // default record.
    AdPlacementFull* adpl = dicPLFull.find(PLFullDefault);
    if (!adpl) {
        SdkUtil::logd("ads full iron HandleInterstitialAdDidLoad not pl");
        return;
    }
    SdkUtil::logd(fullLabel(*adpl) + " iron HandleInterstitialAdDidLoad adNetwork=" + info.adNetwork);
    adpl->countLoad = 0;
    adpl->isLoading = false;
    adpl->isloaded = true;
    // Kept for the log line of showFull, which runs later and has no AdInfo of its own.
    fullAdNetwork = info.adNetwork;
    endLoad(*adpl, AD_State::AD_LOAD_OK);
}

void AdsIron::InterstitialAdLoadFailedEvent(const Error& error) {
    (void)error;
    AdPlacementFull* adpl = dicPLFull.find(PLFullDefault);
    if (!adpl) {
        SdkUtil::logd("ads full iron HandleInterstitialAdDidFailWithError not pl");
        return;
    }
    SdkUtil::logd(fullLabel(*adpl) + " iron HandleInterstitialAdDidFailWithError");
    if (fullRetryWaiting_) return;  // a repeated report: the retry is already on its way
    // Cleared even when no load is running, so a failure report also takes back an ad that was
    // counted as loaded.
    adpl->isloaded = false;
    if (!adpl->isLoading) return;  // no request of ours is out: nothing to walk
    // The size is made signed before 1 is taken off. An empty list gives -1, the index 0 is not
    // below it, and the failure goes straight to the timed retry.
    const int32_t last = static_cast<int32_t>(adpl->adECPM.list.size()) - 1;
    if (adpl->adECPM.idxCurrEcpm < last) {
        adpl->adECPM.idxCurrEcpm += 1;
        // The next id is tried at once and countLoad stays as it is: moving along the list does
        // not use up an attempt.
        tryLoadFull(adpl);
        return;
    }
    // The record stays loading until the retry, so a load asked for meanwhile joins this one.
    retryFull(*adpl);
}

bool AdsIron::showFull(std::string placement, bool isShow2, float timeDelay, AdCallBack cb) {
    // Remembered for irOnImpressionDataReadyEvent, which has no other way to tell a second-line
    // show from a normal one.
    isFull2 = isShow2;
    SdkUtil::logd("ads full " + placement + " iron showFull timeDelay=" + std::to_string(timeDelay));
    AdPlacementFull* adpl = getPlFull(placement, true);
    if (!adpl) return false;
    if (adpl->getShowing()) return false;  // the ad on screen keeps its callback
    // A callback left from an earlier show is dropped before the checks, so a refused show cannot
    // leave it to be called by a later event.
    adpl->cbShow = nullptr;
    std::shared_ptr<vendor::ironsource::IronSource> service = sdk();
    if (!adpl->isloaded || !service) return false;
    SdkUtil::logd(fullLabel(*adpl) + " iron showFull show net=" + fullAdNetwork);
    adpl->countLoad = 0;
    adpl->cbShow = std::move(cb);
    // Set before the delay starts, so a second showFull during the wait is refused by the
    // getShowing check and cannot replace the callback.
    adpl->setShowing(true);
    if (timeDelay > 0.0f) {
        queue([self = engine::Weak<AdsIron>(this)] {
            // The adapter and its SDK are fetched again after the delay instead of being held by
            // the queued action, which therefore does nothing once the adapter is gone.
            AdsIron* me = live(self);
            if (!me) return;
            if (std::shared_ptr<vendor::ironsource::IronSource> later = me->sdk()) later->showInterstitial();
        }, timeDelay);
    } else {
        service->showInterstitial();
    }
    // True means the show was handed over, not that the ad appeared: a failure on screen comes
    // later as AD_SHOW_FAIL through cbShow.
    return true;
}

void AdsIron::InterstitialAdOpenedEvent() {
    AdPlacementFull* adpl = dicPLFull.find(PLFullDefault);
    if (!adpl) return;
    SdkUtil::logd(fullLabel(*adpl) + " iron InterstitialAdOpenedEvent");
    // The callback stays in the record, because the close or the failure of the same show still
    // has to reach it.
    queueState(adpl->cbShow, AD_State::AD_SHOW);
}

void AdsIron::InterstitialAdShowFailedEvent(const Error& error) {
    if (AdPlacementFull* adpl = dicPLFull.find(PLFullDefault)) {
        SdkUtil::logd(fullLabel(*adpl) + " iron InterstitialAdShowFailedEvent err=" + error.description);
        // The ad counts as used up after a failed show as well, so the next loadFull asks for a
        // new one.
        adpl->isLoading = false;
        adpl->isloaded = false;
        adpl->setShowing(false);
        if (adpl->cbShow) {
            if (AdsHelper* helper = advhelper.get()) helper->onCloseFullGift(true);
            // The show has its answer: a later close of it reaches nobody.
            queueState(std::exchange(adpl->cbShow, nullptr), AD_State::AD_SHOW_FAIL);
        }
    } else {
        SdkUtil::logd("ads full iron InterstitialAdShowFailedEvent not pl err=" + error.description);
    }
    // Runs with or without a record or a callback, so the shared close handling is not skipped
    // when nobody listens.
    onFullClose(PLFullDefault);
}

void AdsIron::InterstitialAdClosedEvent() {
    if (AdPlacementFull* adpl = dicPLFull.find(PLFullDefault)) {
        SdkUtil::logd(fullLabel(*adpl) + " iron InterstitialAdClosedEvent");
        // An interstitial is good for one show. Clearing these flags lets the next loadFull send a
        // request and the next showFull pass its getShowing check.
        adpl->isLoading = false;
        adpl->isloaded = false;
        adpl->setShowing(false);
        // Empty when the show has already failed, so a close that follows
        // InterstitialAdShowFailedEvent sends no AD_CLOSE.
        if (adpl->cbShow) {
            if (AdsHelper* helper = advhelper.get()) helper->onCloseFullGift(true);
            queueState(adpl->cbShow, AD_State::AD_CLOSE);
        }
        adpl->cbShow = nullptr;
        adpl->countLoad = 0;
    } else {
        SdkUtil::logd("ads full iron HandleInterstitialClosed not pl");
    }
    onFullClose(PLFullDefault);
}

// ---- rewarded ----

int AdsIron::getGiftLoaded(std::string placement) {
    AdPlacementFull* adpl = getPlGift(placement);
    if (!adpl || !adpl->isloaded) return 0;
    std::shared_ptr<vendor::ironsource::IronSource> service = sdk();
    // The flag alone is not enough: the SDK is asked as well, so an ad that has gone since the
    // last event counts as not loaded.
    return service && service->isRewardedVideoAvailable() ? 1 : 0;
}

void AdsIron::clearCurrGift(std::string placement) {
    // Acts only when the SDK also confirms the ad. The flag is then dropped until the next
    // available event sets it again.
    if (getGiftLoaded(placement) != 1) return;
    if (AdPlacementFull* adpl = getPlGift(placement)) adpl->isloaded = false;
}

void AdsIron::loadGift(std::string placement, AdCallBack cb) {
    SdkUtil::logd("ads gift " + placement + " iron loadGift");
    AdPlacementFull* adpl = getPlGift(placement);
    if (!adpl) {
        SdkUtil::logd("ads gift " + placement + " iron loadGift not placement");
        report(cb, AD_State::AD_LOAD_FAIL);
        return;
    }
    SdkUtil::logd(giftLabel(*adpl) + " iron loadGift type=" + std::to_string(adsType));
    if (!adpl->isloaded && !adpl->isLoading) {
        adpl->countLoad = 0;
        adpl->adECPM.idxCurrEcpm = 0;
        // Joined before the poll starts, so the callback is in place whichever of the poll or the
        // available event ends the load.
        joinLoad(*adpl, std::move(cb));
        tryloadGift(adpl);
        return;
    }
    SdkUtil::logd("ads gift " + placement + " iron loadGift isloading=" + boolText(adpl->isLoading) +
                  " or isloaded=" + boolText(adpl->isloaded));
    if (adpl->isLoading) joinLoad(*adpl, std::move(cb));
    else queueState(cb, AD_State::AD_LOAD_OK);
}

void AdsIron::tryloadGift(AdPlacementFull* adpl) {
    if (!adpl) return;
    SdkUtil::logd(giftLabel(*adpl) + " iron tryloadGift gift =" + giftId);
    adpl->isLoading = true;
    // Nothing is requested from the SDK and its start-up is not checked: the load just waits for
    // the available event. Raising giftPoll_ makes an older poll stop at its next wake-up, so two
    // polls do not end the same load.
    startRoutine(waitGiftReady(adpl->placement, ++giftPoll_));
}

engine::Routine AdsIron::waitGiftReady(std::string placement, uint64_t poll) {
    // The loop watches flags that the events change. If an ad becomes available 3.2 s after the
    // start, the event answers the callers at once and the poll notices at 3.5 s and leaves the
    // loop.
    for (int count = 0; count < kGiftPolls; ++count) {
        AdPlacementFull* adpl = dicPLGift.find(placement);
        if (!adpl || adpl->isloaded || !adpl->isLoading) break;
        co_await engine::waitSeconds(kGiftPollSeconds);
        // Checked straight after the wait and before the record is touched, because the record now
        // belongs to the newer load.
        if (poll != giftPoll_) co_return;  // a newer load polls for this record
    }
    AdPlacementFull* adpl = dicPLGift.find(placement);
    if (!adpl) co_return;
    SdkUtil::logd(giftLabel(*adpl) + " iron waitGiftReady");
    adpl->isLoading = false;
    // Every way out of the loop ends here: a loaded record gives AD_LOAD_OK, while the time limit
    // or an unavailable event gives AD_LOAD_FAIL.
    endLoad(*adpl, adpl->isloaded ? AD_State::AD_LOAD_OK : AD_State::AD_LOAD_FAIL);
}

void AdsIron::ReWardedVideoOnAdAvailableEvent(const AdInfo& info) {
    AdPlacementFull* adpl = dicPLGift.find(PLGiftDefault);
    if (!adpl) {
        SdkUtil::logd("ads gift iron ReWardedVideoOnAdAvailableEvent not pl adNetwork=" + info.adNetwork);
        return;
    }
    SdkUtil::logd(giftLabel(*adpl) + " iron ReWardedVideoOnAdAvailableEvent adNetwork=" + info.adNetwork);
    adpl->countLoad = 0;
    adpl->isLoading = false;
    // This can come without any load asked for, as the SDK fetches rewarded ads by itself; the
    // next loadGift then answers AD_LOAD_OK without polling.
    adpl->isloaded = true;
    giftAdNetwork = info.adNetwork;
    endLoad(*adpl, AD_State::AD_LOAD_OK);
}

void AdsIron::RewardedVideoOnAdUnavailable() {
    AdPlacementFull* adpl = dicPLGift.find(PLGiftDefault);
    if (!adpl) {
        SdkUtil::logd("ads gift iron RewardedVideoOnAdUnavailable not pl");
        return;
    }
    SdkUtil::logd(giftLabel(*adpl) + " iron RewardedVideoOnAdUnavailable");
    adpl->isloaded = false;  // no ad to show any more; a poll under way ends with AD_LOAD_FAIL
    adpl->isLoading = false;
}

bool AdsIron::showGift(std::string placement, float timeDelay, AdCallBack cb) {
    SdkUtil::logd("ads gift " + placement + " iron showGift timeDelay=" + std::to_string(timeDelay));
    AdPlacementFull* adpl = getPlGift(placement);
    if (!adpl) return false;
    std::shared_ptr<vendor::ironsource::IronSource> service = sdk();
    // The SDK must confirm the ad at this moment. A refused show leaves the record and its
    // callback untouched and does not call cb.
    if (getGiftLoaded(placement) == 0 || !service || !service->isRewardedVideoAvailable()) return false;
    SdkUtil::logd(giftLabel(*adpl) + " iron showGift show net=" + giftAdNetwork);
    adpl->cbShow = std::move(cb);
    // Taken back at the start of the show and not at its close, so a loadGift made meanwhile waits
    // for the next ad instead of answering with this one.
    adpl->isloaded = false;
    isRewardCom = false;  // a reward of an earlier show never counts for this one
    if (timeDelay > 0.0f) {
        queue([self = engine::Weak<AdsIron>(this)] {
            // As with the interstitial, a delayed show looks up the adapter again and is dropped
            // if it has gone.
            AdsIron* me = live(self);
            if (!me) return;
            if (std::shared_ptr<vendor::ironsource::IronSource> later = me->sdk()) later->showRewardedVideo();
        }, timeDelay);
    } else {
        service->showRewardedVideo();
    }
    return true;
}

void AdsIron::RewardedVideoAdOpenedEvent() {
    AdPlacementFull* adpl = dicPLGift.find(PLGiftDefault);
    if (!adpl) {
        SdkUtil::logd("ads gift iron RewardedVideoAdOpenedEvent not pl");
        return;
    }
    SdkUtil::logd(giftLabel(*adpl) + " iron RewardedVideoAdOpenedEvent");
    if (!adpl->cbShow) return;
    SdkUtil::logd(giftLabel(*adpl) + " iron RewardedVideoAdOpenedEvent 1");
    // The callback is kept, since the reward result and the close are still to come.
    queueState(adpl->cbShow, AD_State::AD_SHOW);
}

void AdsIron::RewardedVideoAdRewardedEvent() {
    SdkUtil::logd("ads gift iron HandleRewardBasedVideoRewarded");
    // The reward is only noted here; the callback hears of it from RewardedVideoAdClosedEvent,
    // which reads this flag.
    isRewardCom = true;
}

void AdsIron::RewardedVideoAdShowFailedEvent(const Error& error) {
    if (AdPlacementFull* adpl = dicPLGift.find(PLGiftDefault)) {
        SdkUtil::logd(giftLabel(*adpl) + " iron RewardedVideoAdShowFailedEvent err=" + error.description);
        if (adpl->cbShow) {
            if (AdsHelper* helper = advhelper.get()) helper->onCloseFullGift(false);
            SdkUtil::logd(giftLabel(*adpl) + " iron _cbAD fail");
            AdCallBack cb = std::exchange(adpl->cbShow, nullptr);  // a later close reaches nobody
            // The listener gets the reward result first and the end of the show second, the same
            // order as after a normal close.
            queueState(cb, AD_State::AD_REWARD_FAIL);
            queueState(cb, AD_State::AD_SHOW_FAIL);
        }
    } else {
        SdkUtil::logd("ads gift iron RewardedVideoAdShowFailedEvent not pl err=" + error.description);
    }
    onGiftClose(PLGiftDefault);
}

void AdsIron::RewardedVideoAdClosedEvent() {
    if (AdPlacementFull* adpl = dicPLGift.find(PLGiftDefault)) {
        SdkUtil::logd(giftLabel(*adpl) + " iron HandleRewardBasedVideoClosed");
        // After a failed show the callback is already gone, so a close that follows does not
        // report a second reward result.
        if (adpl->cbShow) {
            if (AdsHelper* helper = advhelper.get()) helper->onCloseFullGift(false);
            SdkUtil::logd(giftLabel(*adpl) + " iron _cbAD != null");
            SdkUtil::logd(giftLabel(*adpl) + (isRewardCom ? " iron _cbAD reward" : " iron _cbAD fail"));
            // The reward result is queued ahead of AD_CLOSE, so it is on its way before the show
            // is reported as over.
            queueState(adpl->cbShow, isRewardCom ? AD_State::AD_REWARD_OK : AD_State::AD_REWARD_FAIL);
            queueState(adpl->cbShow, AD_State::AD_CLOSE);
        }
        adpl->countLoad = 0;
        adpl->cbShow = nullptr;
    } else {
        SdkUtil::logd("ads gift iron HandleRewardBasedVideoClosed not pl");
    }
    onGiftClose(PLGiftDefault);
    // Reset after the result above has been chosen from it; clearing it earlier would turn an
    // earned reward into AD_REWARD_FAIL.
    isRewardCom = false;
}

// ---- impressions ----

void AdsIron::irOnImpressionDataReadyEvent(const ImpressionData* data) {
    // Without data there is neither a unit to sort by nor a value to post, so nothing is counted.
    if (!data) return;
    SdkUtil::logd("ads iron imp adUnit=" + data->adUnit + " ad=" + data->ab);
    // The revenue is optional and may be read only inside this branch. The counters below run in
    // both cases.
    if (data->revenue) {
        FIRhelper::logEventAdsPaidIron(appId, data->adNetwork, data->adUnit, data->instanceName, *data->revenue,
                                       data->country, data->placement);
    } else {
        // Nothing is made up: an impression without a value posts no revenue, and still counts.
        SdkUtil::logd("ads iron imp adUnit=" + data->adUnit + " no revenue");
    }
    // The format is found by a case-sensitive search in the ad unit's name. A name with neither
    // "banner" nor "interstitial" in it is counted as a rewarded impression.
    if (data->adUnit.find("banner") != std::string::npos) {
        FIRhelper::logEvent("show_ads_bn");
        FIRhelper::logEvent("show_ads_bn_nm_3");
    } else if (data->adUnit.find("interstitial") != std::string::npos) {
        // This return comes after the revenue event, so a second-line interstitial still posts its
        // revenue and leaves out just the counters.
        if (isFull2) return;  // a second-line show counts no impression
        FIRhelper::logEvent("show_ads_total_imp");
        FIRhelper::logEvent("show_ads_full_imp");
        FIRhelper::logEvent("show_ads_full_imp_3");
    } else {
        FIRhelper::logEvent("show_ads_total_imp");
        FIRhelper::logEvent("show_ads_reward_imp");
        FIRhelper::logEvent("show_ads_reward_imp_3");
    }
}

}  // namespace mygame::sdk
