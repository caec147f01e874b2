/*
 * Serves interstitials over a bridge and a walk of its own, and refuses banners and rewarded ads.
 * start() subscribes to the bridge's events and builds the placement table once per engine, so it
 * has to run before loads and shows. loadFull begins a walk through a record's units; the bridge's
 * load events move it on or end it, and the outcome goes to cbLoad. showFull allows one show at a
 * time and queues its states to cbShow. Both halves share the record's isLoading, isloaded and
 * showing marks, while retryWaiting_ marks the pause before a retry.
 */
#include "ads/admob/AdsAdmobMyLow.h"

#include <exception>
#include <functional>
#include <utility>

#include "ads/bridge/AdsAdmobMyLowBridge.h"
#include "ads/orchestration/AdsHelper.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "sdk/config/AdIdsConfig.h"
#include "sdk/config/FIRhelper.h"
#include "sdk/core/AdsProcessCB.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SdkUtil.h"
#include "sdk/core/TextParse.h"

namespace mygame::sdk {

namespace {

constexpr int32_t kNetworkKey = 10;
constexpr float kRetryLastUnitSeconds = 1.0f;
constexpr int32_t kPaidTypeInterstitial = 4;
constexpr const char* kBuiltInList = AdIdsConfig::placementFullLow;

// Whether the table has been built from the stored list in this engine (this system's process).
struct LowLineProcessState {
    // True means the build is still to do; the first start() in the engine lowers it.
    bool isdoinit = true;
};

std::string label(const AdPlacementFull& adpl) { return "ads full " + adpl.getPlacement + "-" + adpl.placement; }

// Hands `action` to the main-thread queue (after `delay` seconds); without a queue the action is lost
// and that is logged.
void queue(std::function<void()> action, float delay = 0.0f) {
    try {
        if (delay > 0.0f) AdsProcessCB::Instance().Enqueue(std::move(action), delay);
        else AdsProcessCB::Instance().Enqueue(std::move(action));
    } catch (const MainThreadQueueMissing& e) {
        SdkUtil::logE(std::string("ads full admobmyLow a queued call is lost ex=") + e.what());
    }
}

// One queued call of `cb` with `state`, captured now.
void queueReport(const AdCallBack& cb, AD_State state) {
    if (!cb) return;
    queue([cb, state] { cb(state); });
}

// The revenue of one impression goes to the revenue reporter.
void reportPaidAdmob(int32_t typeAds, const std::string& adunitId, int32_t precisionType,
                     const std::string& currencyCode, int64_t valueMicros) {
    FIRhelper::logEventAdsPaidAdmob(typeAds, adunitId, precisionType, currencyCode, valueMicros);
}

}  // namespace

AdsAdmobMyLow::AdsAdmobMyLow() { adsType = kNetworkKey; }

// Does no more than enable the line; subscriptions and the table come from start().
void AdsAdmobMyLow::AdsAwake() { isEnable = true; }

void AdsAdmobMyLow::InitAds() { isEnable = true; }

void AdsAdmobMyLow::start() {
    subscribe();
    auto& state = engine::Engine::get().subsystem<LowLineProcessState>();
    if (state.isdoinit) {
        // Lowered before the build, so another start() in the same engine does not apply the lists
        // again. The built-in list is the default when no stored one exists.
        state.isdoinit = false;
        initIdLow(PlayerPrefsBase::Instance().getString(StoredListKey, kBuiltInList));
    }
    fullAdNetwork = "admob";
    giftAdNetwork = "admob";
}

void AdsAdmobMyLow::onDestroy() {
    // The handlers hold a raw this, so their subscriptions must not outlive the object. Emptying
    // adSubs_ also lets subscribe() work again after a new start().
    adSubs_.clear();
    failSubs_.clear();
    paidSubs_.clear();
}

void AdsAdmobMyLow::subscribe() {
    // adSubs_ stands for all three lists, which are filled and emptied together. They are separate
    // because the events pass different arguments: two strings, three strings, or the revenue
    // values.
    if (!adSubs_.empty()) return;
    using B = AdsAdmobMyLowBridge;
    adSubs_.push_back(B::onInterstitialLoaded().subscribe(
        [this](const std::string& p, const std::string& id) { OnInterstitialLoadedEvent(p, id); }));
    failSubs_.push_back(B::onInterstitialLoadFail().subscribe(
        [this](const std::string& p, const std::string& id, const std::string& err) { OnInterstitialFailedEvent(p, id, err); }));
    adSubs_.push_back(B::onInterstitialShowed().subscribe(
        [this](const std::string& p, const std::string& id) { OnInterstitialDisplayedEvent(p, id); }));
    adSubs_.push_back(B::onInterstitialImpresstion().subscribe(
        [this](const std::string& p, const std::string& id) { OnInterstitialImpresstionEvent(p, id); }));
    // Raised on the Java thread; a low-line click has nothing to do, so the handler touches nothing.
    adSubs_.push_back(B::onInterstitialClick().subscribe([](const std::string&, const std::string&) {}));
    failSubs_.push_back(B::onInterstitialFailedToShow().subscribe(
        [this](const std::string& p, const std::string& id, const std::string& err) { onInterstitialFailedToShow(p, id, err); }));
    adSubs_.push_back(B::onInterstitialDismissed().subscribe(
        [this](const std::string& p, const std::string& id) { OnInterstitialDismissedEvent(p, id); }));
    failSubs_.push_back(B::onInterstitialFinishShow().subscribe(
        [this](const std::string& p, const std::string& id, const std::string& err) { OnInterstitialFinishShowEvent(p, id, err); }));
    paidSubs_.push_back(B::onInterstitialPaid().subscribe(
        [this](const std::string& p, const std::string& id, int32_t precision, const std::string& currency, int64_t micros) {
            OnInterstitialAdPaidEvent(p, id, precision, currency, micros);
        }));
}

// ---- table ----

void AdsAdmobMyLow::initIdLow(std::string_view slid) {
    engine::Log::debug("mysdk: ads full admobmyLow init ids=" + std::string(slid));
    bool listsNameTwin = false;
    // The lambda handles one '#'-separated list. The stored list goes first with isReplaceIds
    // true, the built-in one second with false, and the twin is refreshed last because it copies
    // what both have produced.
    const auto apply = [&](std::string_view list, bool isReplaceIds) {
        if (list.empty()) return;
        for (std::string_view entry : text::split(list, '#')) {
            // Tested on the raw text ahead of parsing, so an entry that names the twin counts even
            // when addAdPlacement throws for it.
            if (entry.find(PLFull2Default) != std::string_view::npos) listsNameTwin = true;
            try {
                addAdPlacement(dicPLFull, entry, isReplaceIds);
            } catch (const std::exception& e) {
                // One unreadable entry is skipped; the rest of the list and the built-in entry still apply.
                engine::Log::debug(std::string("mysdk: ads full admobmyLow initFull ex=") + e.what());
            }
        }
    };
    apply(slid, true);
    apply(kBuiltInList, false);
    refreshFull2Twin(listsNameTwin);
}

// Keeps the PLFull2Default record in step with PLFullDefault. Without a source nothing happens,
// without a twin one is copied, and a twin named in the lists is left alone; otherwise the
// existing twin is rebuilt from the source while its units keep their state.
void AdsAdmobMyLow::refreshFull2Twin(bool listsNameTwin) {
    const AdPlacementFull* source = dicPLFull.find(PLFullDefault);
    if (!source) return;
    AdPlacementFull* twin = dicPLFull.find(PLFull2Default);
    if (!twin) {
        AdPlacementFull& made = dicPLFull.add(PLFull2Default);
        made.coppyFrom(*source);
        made.placement = PLFull2Default;
        return;
    }
    if (listsNameTwin) return;  // the lists define the twin themselves
    // Rebuilt from "full_default": units it held keep their state, the ones dropped follow at the end.
    const bool holdsCurrent = twin->isLoading || twin->isloaded;
    // The current unit is remembered by id because the rebuild can move it to another index. An
    // index out of range, or a record that neither loads nor holds an ad, leaves the id empty and
    // the index as coppyFrom left it.
    const int32_t current = twin->adECPM.idxCurrEcpm;
    const std::string currentId =
        holdsCurrent && current >= 0 && static_cast<size_t>(current) < twin->adECPM.list.size()
            ? twin->adECPM.list[static_cast<size_t>(current)].adsId
            : std::string();
    std::vector<AdECPMItem> aside = std::move(twin->adECPM.list);
    twin->coppyFrom(*source);
    twin->placement = PLFull2Default;
    std::vector<AdECPMItem> left;
    for (AdECPMItem& old : aside) {
        bool matched = false;
        for (AdECPMItem& item : twin->adECPM.list) {
            // Matching is by id, and the first unit with that id takes the old state. An old unit
            // with no match goes to left.
            if (item.adsId == old.adsId) {
                item.coppyFrom(old);
                matched = true;
                break;
            }
        }
        if (!matched) left.push_back(std::move(old));
    }
    if (!left.empty()) {
        engine::Log::debug("ads full admobmy init pl=2.count=" + std::to_string(left.size()));
        for (AdECPMItem& item : left) twin->adECPM.list.push_back(std::move(item));
    }
    // A load under way or an ad held belongs to the unit it was for, wherever that unit moved.
    if (!currentId.empty()) {
        for (size_t i = 0; i < twin->adECPM.list.size(); ++i)
            if (twin->adECPM.list[i].adsId == currentId) twin->adECPM.idxCurrEcpm = static_cast<int32_t>(i);
    }
}

// ---- loads ----

void AdsAdmobMyLow::endLoad(AdPlacementFull& adpl, AD_State state) {
    // The slot is emptied before the callback runs, since the callback may call loadFull and store
    // a new one. For the same reason callers set the record's flags before coming here.
    AdCallBack cb = std::move(adpl.cbLoad);
    adpl.cbLoad = nullptr;
    report(cb, state);
}

void AdsAdmobMyLow::loadFull(std::string placement, AdCallBack cb) {
    SdkUtil::logd("ads full " + placement + " admobmyLow loadFull type=" + std::to_string(adsType));
    AdPlacementFull* adpl = getPlFull(placement, false);
    if (!adpl) {
        SdkUtil::logd("ads full " + placement + " admobmyLow tryLoadFull not placement");
        report(cb, AD_State::AD_LOAD_FAIL);
        return;
    }
    const bool showing = adpl->getShowing();
    if (showing || adpl->isLoading || adpl->isloaded) {
        SdkUtil::logd(label(*adpl) + " admobmyLow loadFull isloading=" + (adpl->isLoading ? "True" : "False") +
                      " or isloaded=" + (adpl->isloaded ? "True" : "False") + " showing=" + (showing ? "True" : "False"));
        if (showing) {
            queueReport(cb, AD_State::AD_LOAD_FAIL);  // its ad is on screen
        } else if (adpl->isLoading) {
            // The caller joins the load under way and hears its result.
            if (cb) {
                // Callbacks are chained by wrapping: after A, a second load stores a call of A
                // then B, and a third wraps that pair with C, so the single slot answers A, B, C
                // in order. Without a waiting callback the new one is stored as it is.
                adpl->cbLoad = adpl->cbLoad ? AdCallBack([first = std::move(adpl->cbLoad), cb](AD_State s) {
                    first(s);
                    cb(s);
                })
                                            : std::move(cb);
            }
        } else {
            queueReport(cb, AD_State::AD_LOAD_OK);
        }
        return;
    }
    // cbLoad is set before the first attempt because tryLoadFull can end the load in the same
    // call, for example on an empty list, and answers whatever is stored.
    adpl->cbLoad = std::move(cb);
    adpl->countLoad = 0;
    adpl->adECPM.idxCurrEcpm = 0;
    tryLoadFull(adpl);
}

void AdsAdmobMyLow::tryLoadFull(AdPlacementFull* adpl) {
    if (!adpl) return;
    AdECPMs& waterfall = adpl->adECPM;
    adpl->isAdHigh = false;
    if (waterfall.list.empty()) {
        SdkUtil::logd(label(*adpl) + " admobmyLow tryLoadFull no ids");
        adpl->isLoading = false;
        adpl->isloaded = false;
        endLoad(*adpl, AD_State::AD_LOAD_FAIL);
        return;
    }
    if (waterfall.idxCurrEcpm < 0 || static_cast<size_t>(waterfall.idxCurrEcpm) >= waterfall.list.size())
        waterfall.idxCurrEcpm = 0;
    const std::string id = waterfall.list[static_cast<size_t>(waterfall.idxCurrEcpm)].adsId;
    adpl->isAdHigh = waterfall.idxHighPriority >= waterfall.idxCurrEcpm;
    SdkUtil::logd(label(*adpl) + " admobmyLow tryLoadFull id=" + id + " idxCurrEcpmFull=" +
                  std::to_string(waterfall.idxCurrEcpm) + " isFullHigh=" + (adpl->isAdHigh ? "True" : "False"));
    // The count rises once per delayed retry, not per unit. With toTryLoad at 3, the last unit
    // goes out at counts 0, 1 and 2, and the retry that reaches 3 ends the load with AD_LOAD_FAIL.
    if (adpl->countLoad >= toTryLoad) {
        SdkUtil::logd(label(*adpl) + " admobmyLow tryLoadFull over try");
        adpl->isLoading = false;
        adpl->isloaded = false;
        endLoad(*adpl, AD_State::AD_LOAD_FAIL);
        return;
    }
    AdsAdmobMyLowBridge* bridge = AdsAdmobMyLowBridge::Instance();
    if (!id.starts_with("ca-app-pub")) {
        SdkUtil::logd(label(*adpl) + " admobmyLow tryLoadFull id not correct");
    } else if (!bridge) {
        SdkUtil::logd(label(*adpl) + " admobmyLow tryLoadFull no bridge");
    } else {
        // Set before the bridge call so that a report arriving during it finds the record loading;
        // OnInterstitialFailedEvent moves no walk for a record that is not.
        adpl->isLoading = true;
        adpl->isloaded = false;
        bridge->loadFull(adpl->placement, id);
        return;
    }
    // Nothing was sent: the attempt counts as failed and the walk goes on.
    attemptFailed(*adpl);
}

void AdsAdmobMyLow::attemptFailed(AdPlacementFull& adpl) {
    adpl.isloaded = false;
    // With two units last is 1: a failure at index 0 sends unit 1 right away through tryLoadFull,
    // and a failure at 1 schedules the retry.
    const int32_t last = static_cast<int32_t>(adpl.adECPM.list.size()) - 1;
    if (adpl.adECPM.idxCurrEcpm < last) {
        adpl.adECPM.idxCurrEcpm += 1;
        tryLoadFull(&adpl);
        return;
    }
    // The last unit is tried again 1 s later; the record stays loading meanwhile, so a load asked in
    // between joins this one.
    adpl.isLoading = true;
    // During the pause isLoading is true although no request is out. This mark is how
    // OnInterstitialFailedEvent tells the pause from a running request.
    retryWaiting_.insert(adpl.placement);
    queue(
        [self = engine::Weak<AdsAdmobMyLow>(this), name = adpl.placement] {
            AdsAdmobMyLow* ads = self.get();
            if (!ads) return;
            // The mark goes first, whatever the checks below decide, so that it cannot outlast the
            // pause. The record is found again by name, not by a kept pointer, and a load settled
            // meanwhile shows as isLoading false and needs no retry.
            ads->retryWaiting_.erase(name);
            AdPlacementFull* record = ads->dicPLFull.find(name);
            if (!record || !record->isLoading) return;
            record->countLoad += 1;
            ads->tryLoadFull(record);
        },
        kRetryLastUnitSeconds);
}

void AdsAdmobMyLow::OnInterstitialLoadedEvent(const std::string& placement, const std::string& adsId) {
    (void)adsId;
    AdPlacementFull* adpl = dicPLFull.find(placement);
    if (!adpl) {
        SdkUtil::logd("ads full " + placement + " admobmyLow HandleInterstitialLoaded not pl");
        return;
    }
    SdkUtil::logd(label(*adpl) + " admobmyLow HandleInterstitialLoaded");
    adpl->countLoad = 0;
    // A load that arrives during the retry pause is accepted as well: isLoading becomes false, and
    // the queued retry then stops by itself.
    adpl->isLoading = false;
    adpl->isloaded = true;
    endLoad(*adpl, AD_State::AD_LOAD_OK);
}

void AdsAdmobMyLow::OnInterstitialFailedEvent(const std::string& placement, const std::string& adsId,
                                              const std::string& err) {
    (void)adsId;
    AdPlacementFull* adpl = dicPLFull.find(placement);
    if (!adpl) {
        SdkUtil::logd("ads full " + placement + " admobmyLow not pl HandleInterstitialFailedToLoad=" + err);
        return;
    }
    SdkUtil::logd(label(*adpl) + " admobmyLow HandleInterstitialFailedToLoad=" + err);
    // Without the second test, a failure repeated during the 1 s pause would schedule another
    // retry, and countLoad would rise twice for one failed request.
    if (!adpl->isLoading || retryWaiting_.contains(placement)) {
        // No attempt of this record is out: a late or repeated report moves no walk.
        adpl->isloaded = false;
        return;
    }
    adpl->isLoading = false;
    attemptFailed(*adpl);
}

int AdsAdmobMyLow::getFullLoaded(std::string placement) {
    AdPlacementFull* adpl = getPlFull(placement, true);
    if (!adpl) {
        SdkUtil::logd("ads full " + placement + " admobmyLow getFullLoaded not pl");
        return 0;
    }
    if (!adpl->isloaded) return 0;
    // 2 marks a high ad, 1 another loaded ad. With idxHighPriority 1, an ad from unit 1 gives 2
    // and one from unit 2 gives 1.
    return adpl->adECPM.idxHighPriority >= adpl->adECPM.idxCurrEcpm && adpl->isAdHigh ? 2 : 1;
}

void AdsAdmobMyLow::clearCurrFull(std::string placement) {
    // A high ad, answered as 2, is kept, and with none loaded nothing is done.
    if (getFullLoaded(placement) != 1) return;
    AdPlacementFull* adpl = getPlFull(placement, true);
    if (!adpl) return;
    if (AdsAdmobMyLowBridge* bridge = AdsAdmobMyLowBridge::Instance()) bridge->clearCurrFull(adpl->placement);
    adpl->isloaded = false;
    adpl->isAdHigh = false;
}

// ---- shows ----

bool AdsAdmobMyLow::isAnyShowing() {
    // A show still waiting for its delay counts too, because showFull sets the mark before
    // queueing.
    for (const auto& record : dicPLFull.records())
        if (record->getShowing()) return true;
    return false;
}

bool AdsAdmobMyLow::showFull(std::string placement, bool isShow2, float timeDelay, AdCallBack cb) {
    isFull2 = isShow2;
    const std::string type = std::to_string(adsType);
    AdPlacementFull* adpl = getPlFull(placement, true);
    if (!adpl) {
        SdkUtil::logd("ads full " + placement + " admobmyLow showFull type=" + type + " not pl");
        return false;
    }
    if (isAnyShowing()) {
        // The show on screen keeps its callback.
        SdkUtil::logd("ads full " + placement + " admobmyLow showFull type=" + type + " another is showing");
        return false;
    }
    // Cleared after the check above, because until then it could belong to a running show.
    adpl->cbShow = nullptr;
    if (getFullLoaded(adpl->placement) <= 0) {
        SdkUtil::logd("ads full " + placement + " admobmyLow showFull type=" + type + " not loaded");
        return false;
    }
    SdkUtil::logd("ads full " + placement + "-" + adpl->placement + " admobmyLow showFull type=" + type +
                  " timeDelay=" + std::to_string(timeDelay));
    AdsAdmobMyLowBridge* bridge = AdsAdmobMyLowBridge::Instance();
    if (!bridge) {
        SdkUtil::logd("ads full " + placement + " admobmyLow showFull no bridge");
        return false;
    }
    adpl->countLoad = 0;
    adpl->cbShow = std::move(cb);
    // The mark and the callback are in place before the bridge is asked, so events raised during
    // the call find them, and throughout a delay other shows are refused.
    adpl->setShowing(true);
    if (timeDelay > 0.0f) {
        queue(
            [self = engine::Weak<AdsAdmobMyLow>(this), name = adpl->placement] {
                AdsAdmobMyLow* ads = self.get();
                if (!ads) return;
                AdPlacementFull* record = ads->dicPLFull.find(name);
                AdsAdmobMyLowBridge* line = AdsAdmobMyLowBridge::Instance();
                if (!record) return;
                // The caller already got true for a delayed show, so a refusal here is undone and
                // told through the callback. The slot is emptied first, which leaves later events
                // of this show nobody to report to.
                if (line && line->showFull(name, 0)) return;
                SdkUtil::logd("ads full " + record->getPlacement + "-" + name + " admobmyLow showFull delayed refused");
                record->setShowing(false);
                AdCallBack show = std::move(record->cbShow);
                record->cbShow = nullptr;
                queueReport(show, AD_State::AD_SHOW_FAIL);
            },
            timeDelay);
        return true;
    }
    const bool shown = bridge->showFull(adpl->placement, 0);
    if (!shown) {
        adpl->setShowing(false);
        adpl->cbShow = nullptr;  // refused at once: the caller has its answer
    }
    return shown;
}

void AdsAdmobMyLow::OnInterstitialDisplayedEvent(const std::string& placement, const std::string& adsId) {
    (void)adsId;
    AdPlacementFull* adpl = dicPLFull.find(placement);
    if (!adpl) {
        SdkUtil::logd("ads full " + placement + " admobmyLow HandleInterstitialOpened not pl");
        return;
    }
    SdkUtil::logd(label(*adpl) + " admobmyLow HandleInterstitialOpened");
    // Copied, not taken, because the close or failure that follows reports to the same callback.
    queueReport(adpl->cbShow, AD_State::AD_SHOW);
}

void AdsAdmobMyLow::OnInterstitialImpresstionEvent(const std::string& placement, const std::string& adsId) {
    (void)adsId;
    SdkUtil::logd("ads full " + placement + " admobmyLow OnInterstitialImpresstionEvent");
}

void AdsAdmobMyLow::onInterstitialFailedToShow(const std::string& placement, const std::string& adsId,
                                               const std::string& err) {
    (void)adsId;
    AdPlacementFull* adpl = dicPLFull.find(placement);
    if (!adpl) {
        SdkUtil::logd("ads full " + placement + " admobmyLow onInterstitialFailedToShow dic not contain pl");
        onFullClose(placement);
        return;
    }
    SdkUtil::logd(label(*adpl) + " admobmyLow onInterstitialFailedToShow=" + err);
    adpl->isLoading = false;
    adpl->isloaded = false;
    adpl->setShowing(false);
    AdCallBack cb = std::move(adpl->cbShow);
    adpl->cbShow = nullptr;  // a later close of this show reaches nobody
    queueReport(cb, AD_State::AD_SHOW_FAIL);
    onFullClose(placement);
}

void AdsAdmobMyLow::OnInterstitialDismissedEvent(const std::string& placement, const std::string& adsId) {
    (void)adsId;
    AdPlacementFull* adpl = dicPLFull.find(placement);
    if (!adpl) {
        SdkUtil::logd("ads full " + placement + " admobmyLow OnInterstitialDismissedEvent not pl");
        onFullClose(placement);
        return;
    }
    SdkUtil::logd(label(*adpl) + " admobmyLow OnInterstitialDismissedEvent");
    adpl->isLoading = false;
    // A shown ad is spent, so the record must be loaded again before showFull accepts it.
    adpl->isloaded = false;
    adpl->setShowing(false);
    AdCallBack cb = std::move(adpl->cbShow);
    adpl->cbShow = nullptr;
    queueReport(cb, AD_State::AD_CLOSE);
    onFullClose(placement);
    adpl->countLoad = 0;
}

void AdsAdmobMyLow::OnInterstitialFinishShowEvent(const std::string& placement, const std::string& adsId,
                                                  const std::string& err) {
    (void)placement;
    (void)adsId;
    (void)err;
    if (AdsHelper* helper = advhelper.get()) helper->onCloseFullGift(true);
}

void AdsAdmobMyLow::OnInterstitialAdPaidEvent(const std::string& placement, const std::string& adsId,
                                              int32_t precisionType, const std::string& currencyCode,
                                              int64_t valueMicros) {
    (void)placement;
    // The revenue is logged first, so a show with isShow2 true is left out of the counters but not
    // out of the revenue.
    reportPaidAdmob(kPaidTypeInterstitial, adsId, precisionType, currencyCode, valueMicros);
    if (isFull2) return;  // a second show counts no impression
    FIRhelper::logEvent("show_ads_total_imp");
    FIRhelper::logEvent("show_ads_full_imp");
    FIRhelper::logEvent("show_ads_full_imp_10");
}

// ---- formats this line does not serve ----

void AdsAdmobMyLow::tryLoadBanner(AdPlacementBanner* adpl) {
    // No load is sent, so a callback waiting on the record is answered with failure here and does
    // not stay behind.
    if (!adpl) return;
    AdCallBack cb = std::move(adpl->cbLoad);
    adpl->cbLoad = nullptr;
    report(cb, AD_State::AD_LOAD_FAIL);
}

void AdsAdmobMyLow::loadBanner(std::string, AdCallBack cb) { report(cb, AD_State::AD_LOAD_FAIL); }

// The false is the whole answer; the callback is dropped without a call.
bool AdsAdmobMyLow::showBanner(std::string, int, int, int, AdCallBack, float, bool) { return false; }

// Asks for the state and discards the answer; nothing is cleared.
void AdsAdmobMyLow::clearCurrGift(std::string placement) { (void)getGiftLoaded(std::move(placement)); }

void AdsAdmobMyLow::tryloadGift(AdPlacementFull* adpl) {
    if (!adpl) return;
    SdkUtil::logd("ads gift " + adpl->getPlacement + "-" + adpl->placement + " admobmy tryloadGift not enable");
    AdCallBack cb = std::move(adpl->cbLoad);
    adpl->cbLoad = nullptr;
    report(cb, AD_State::AD_LOAD_FAIL);
}

void AdsAdmobMyLow::loadGift(std::string, AdCallBack cb) { report(cb, AD_State::AD_LOAD_FAIL); }

bool AdsAdmobMyLow::showGift(std::string, float, AdCallBack) { return false; }

}  // namespace mygame::sdk
