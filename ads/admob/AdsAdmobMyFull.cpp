// Interstitials, and the waterfall walk and show every full-screen line shares (rewarded, app-open,
// native and multi-native full screen): one unit per attempt from the highest floor down, the retry of
// the last unit 1 s after it failed, loads that arrive while a walk runs joining it instead of starting a
// second one, and every state of a show reported once, in order, through the main-thread queue.
#include "ads/admob/AdsAdmobMy.h"

#include <exception>

#include "ads/bridge/AdsAdmobMyBridge.h"
#include "platform/engine/Log.h"
#include "sdk/config/FIRhelper.h"
#include "sdk/core/AdsProcessCB.h"
#include "sdk/core/SDKManager.h"
#include "sdk/core/SdkUtil.h"

namespace mygame::sdk {

namespace {

std::string names(const AdPlacementFull& adpl) { return adpl.getPlacement + "-" + adpl.placement; }

std::string flag(bool value) { return value ? "True" : "False"; }

// Queues `action` on the main-thread queue; without one the action is lost, which is logged.
void enqueue(std::function<void()> action, float delay) {
    try {
        if (delay > 0.0f) AdsProcessCB::Instance().Enqueue(std::move(action), delay);
        else AdsProcessCB::Instance().Enqueue(std::move(action));
    } catch (const std::exception& e) {
        engine::Log::debug(std::string("mysdk: ads admobmy enqueue ex=") + e.what());
    }
}

}  // namespace

// This record turns the shared walk and show into the interstitial format: log words, table,
// new-list flag, bridge calls and events all come from it. It is filled by position, so the order
// must follow the FullLine declaration. The false marks it as not rewarded, the true lets
// getFullLoaded answer 2, and the two nulls at the end make clicked() return at once.
const AdsAdmobMy::FullLine AdsAdmobMy::kFull = {
    "ads full ",
    " admobmy ",
    "loadFull",
    "tryLoadFull",
    "HandleInterstitialLoaded",
    "HandleInterstitialFailedToLoad",
    "showFull",
    "getFullLoaded",
    &AdsBase::dicPLFull,
    &AdsAdmobMy::fullisnew,
    [](AdsAdmobMy&, AdsAdmobMyBridge& b, const AdPlacementFull& r, const std::string& id) { b.loadFull(r.placement, id); },
    [](AdsAdmobMyBridge& b, const std::string& p) { return b.showFull(p); },
    false,
    true,
    &AdsAdmobMyBridge::onInterstitialLoaded,
    &AdsAdmobMyBridge::onInterstitialLoadFail,
    &AdsAdmobMyBridge::onInterstitialShowed,
    &AdsAdmobMyBridge::onInterstitialImpresstion,
    &AdsAdmobMyBridge::onInterstitialClick,
    &AdsAdmobMyBridge::onInterstitialFailedToShow,
    &AdsAdmobMyBridge::onInterstitialDismissed,
    &AdsAdmobMyBridge::onInterstitialFinishShow,
    &AdsAdmobMyBridge::onInterstitialPaid,
    4,
    &AdsBase::isFull2,
    "show_ads_full_imp",
    "show_ads_full_imp_0",
    nullptr,
    nullptr,
};

// The queued action holds its own copy of the callback, so onDismissed and onFailedToShow can
// clear cbShow right after queueing without losing the state.
void AdsAdmobMy::queueState(const AdCallBack& cb, AD_State state) {
    if (!cb) return;
    enqueue([cb, state] { cb(state); }, 0.0f);
}

AdPlacementTable<AdPlacementFull>& AdsAdmobMy::tableOf(const FullLine& line) { return this->*line.table; }

// ---- The walk ----

void AdsAdmobMy::beginLoad(const FullLine& line, std::string placement, AdPlacementFull* adpl, AdCallBack cb,
                           const std::function<void(AdPlacementFull&)>& starting) {
    if (!adpl) {
        SdkUtil::logd(line.word + placement + line.net + line.loadName + " not placement");
        report(cb, AD_State::AD_LOAD_FAIL);
        return;
    }
    if (adpl->adECPM.list.empty()) {
        SdkUtil::logd(line.word + names(*adpl) + line.net + line.loadName + " no unit");
        report(cb, AD_State::AD_LOAD_FAIL);
        return;
    }
    const bool showing = adpl->getShowing();
    if (adpl->isloaded || adpl->isLoading || showing) {
        SdkUtil::logd(line.word + names(*adpl) + line.net + line.loadName + " isloading=" + flag(adpl->isLoading) +
                      " or isloaded=" + flag(adpl->isloaded) + " showing=" + flag(showing));
        // A busy record answers every load once: a showing one (also when loaded) refuses, a loaded one
        // has its ad, and a loading one takes the new callback into the running load.
        if (showing) queueState(cb, AD_State::AD_LOAD_FAIL);
        else if (adpl->isloaded) queueState(cb, AD_State::AD_LOAD_OK);
        else if (cb) joined_[adpl].push_back(std::move(cb));
        return;
    }
    SdkUtil::logd(line.word + names(*adpl) + line.net + line.loadName);
    // From here the record belongs to a new walk: index and retry count go back to 0, and a
    // pending new-list flag is dropped because the walk begins at unit 0 of the current list
    // anyway.
    adpl->cbLoad = std::move(cb);
    this->*line.isNew = false;
    adpl->countLoad = 0;
    adpl->adECPM.idxCurrEcpm = 0;
    // The number identifies this walk to its delayed retries. If walk 7 has a retry queued and
    // then ends, finishLoad moves the entry to 8, so the retry that captured 7 finds a mismatch
    // and returns.
    walk_[adpl] = ++nextWalk_;
    if (starting) starting(*adpl);
    attempt(line, adpl);
}

// Sends the unit at idxCurrEcpm or settles the attempt without sending. With units A, B, C where A
// has a malformed id, the attempt at 0 fails on the spot, failedAttempt moves to 1, and B is sent
// inside the same call.
void AdsAdmobMy::attempt(const FullLine& line, AdPlacementFull* adpl) {
    if (line.isGift) isGiftHigh = false;
    adpl->isAdHigh = false;
    AdECPMs& waterfall = adpl->adECPM;
    // beginLoad has already refused an empty list, but this method is also entered from
    // tryLoadFull, tryloadGift and the delayed retry, when the list may have become empty.
    if (waterfall.list.empty()) {
        SdkUtil::logd(line.word + names(*adpl) + line.net + line.tryName + " no unit");
        adpl->isLoading = false;
        adpl->isloaded = false;
        finishLoad(adpl, AD_State::AD_LOAD_FAIL);
        return;
    }
    // An index left over from a longer list is not valid here: index 4 on a list of 3 units
    // restarts at 0 instead of reading past the end.
    if (waterfall.idxCurrEcpm < 0 || static_cast<size_t>(waterfall.idxCurrEcpm) >= waterfall.list.size())
        waterfall.idxCurrEcpm = 0;
    const std::string id = waterfall.list[static_cast<size_t>(waterfall.idxCurrEcpm)].adsId;
    // Units up to and including idxHighPriority count as high. With idxHighPriority 1, units 0 and
    // 1 set isAdHigh and unit 2 does not; with -1 none does.
    adpl->isAdHigh = waterfall.idxHighPriority >= waterfall.idxCurrEcpm;
    if (line.isGift) {
        SdkUtil::logd(line.word + names(*adpl) + " admobmy tryloadGift =" + id +
                      ", idxCurrEcpmGift=" + std::to_string(waterfall.idxCurrEcpm) + ", isGiftHigh=" + flag(isGiftHigh));
    } else {
        SdkUtil::logd(line.word + names(*adpl) + line.net + line.tryName + " id=" + id +
                      " idxCurrEcpm=" + std::to_string(waterfall.idxCurrEcpm) + " isHigh=" + flag(adpl->isAdHigh) +
                      " plid=" + std::to_string(adpl->idPl));
    }
    // countLoad grows in the delayed retry, not when the walk moves to the next unit. With
    // toTryLoad at 2, the last unit is sent at counts 0 and 1; the retry that makes it 2 stops
    // here and answers AD_LOAD_FAIL.
    if (adpl->countLoad >= toTryLoad) {
        SdkUtil::logd(line.word + names(*adpl) + line.net + line.tryName + " over try");
        adpl->isLoading = false;
        finishLoad(adpl, AD_State::AD_LOAD_FAIL);
        return;
    }
    AdsAdmobMyBridge* b = bridge();
    // A unit that is not an AdMob unit, or no bridge to send it to, is a failed attempt: the walk goes on.
    if (!id.starts_with("ca-app-pub") || !b) {
        SdkUtil::logd(line.word + names(*adpl) + line.net + line.tryName +
                      (b ? " id not correct" : " no bridge"));
        adpl->isloaded = false;
        failedAttempt(line, adpl);
        return;
    }
    // The flags are set before the request goes out, so an answer that comes back from inside the
    // load call is not overwritten afterwards.
    adpl->isLoading = true;
    adpl->isloaded = false;
    line.load(*this, *b, *adpl, id);
}

void AdsAdmobMy::failedAttempt(const FullLine& line, AdPlacementFull* adpl) {
    AdECPMs& waterfall = adpl->adECPM;
    // With three units last is 2: a failure at 0 or 1 moves on and sends the next unit
    // immediately, while a failure at 2 waits for the queue. The walk does not end here; attempt
    // ends it once countLoad reaches toTryLoad.
    const int32_t last = static_cast<int32_t>(waterfall.list.size()) - 1;
    if (waterfall.idxCurrEcpm < last) {
        waterfall.idxCurrEcpm = nextUnit(line.isNew, waterfall.idxCurrEcpm);
        adpl->isLoading = false;
        attempt(line, adpl);
        return;
    }
    // The last unit: one more round 1 s later. The record stays loading meanwhile, so a load asked in
    // the wait joins this walk instead of starting another.
    adpl->isLoading = true;
    const uint64_t walk = walk_[adpl];
    enqueue(
        [self = engine::Weak<AdsAdmobMy>(this), line = &line, adpl, walk] {
            // Order matters: the adapter is checked first, then the walk number, and the record
            // itself is read last. isLoading is false when an answer settled the record during the
            // wait.
            AdsAdmobMy* me = self.get();
            if (!me) return;
            auto at = me->walk_.find(adpl);
            if (at == me->walk_.end() || at->second != walk || !adpl->isLoading) return;
            ++adpl->countLoad;
            me->attempt(*line, adpl);
        },
        1.0f);
}

// Callers set isLoading and isloaded before coming here, because a callback may ask for a new load
// at once. For the same reason the number is raised first: raised after the callbacks, it would
// invalidate the retry of a walk one of them had just started.
void AdsAdmobMy::finishLoad(AdPlacementFull* adpl, AD_State state) {
    ++walk_[adpl];  // a retry still queued for this walk does nothing
    answerLoadCbs(adpl, state);
}

int32_t AdsAdmobMy::nextUnit(bool AdsAdmobMy::*isNew, int32_t current) {
    // Without a new list, unit 1 is followed by unit 2. With the flag set, unit 1 is followed by
    // unit 0; the flag is then clear, so the next failure goes on to unit 1 as usual.
    if (!(this->*isNew)) return current + 1;
    // The list was replaced during the walk: start again at the highest floor, once.
    this->*isNew = false;
    return 0;
}

void AdsAdmobMy::checkNewUnitsOnce(bool AdsAdmobMy::*isNew, AdPlacementBase& record) {
    // The line's flag is read but not cleared here, so other records that share it can still be
    // checked. Dropping isloaded is what makes beginLoad start a walk instead of answering
    // AD_LOAD_OK.
    if (!(this->*isNew) || record.isCheckNewIds) return;
    // Once per record: the next load loads again and picks up the new units.
    record.isCheckNewIds = true;
    record.isloaded = false;
}

void AdsAdmobMy::keepLoadCb(AdPlacementBase* record, AdCallBack cb) {
    // The first callback goes into cbLoad and later ones into joined_, which is the order in which
    // takeLoadCbs hands them out.
    if (!cb) return;
    if (record->cbLoad) joined_[record].push_back(std::move(cb));
    else record->cbLoad = std::move(cb);
}

std::vector<AdCallBack> AdsAdmobMy::takeLoadCbs(AdPlacementBase* record) {
    // Everything is moved out before a single callback runs. A callback that starts another load
    // then registers into empty slots and is answered by that load, not by the one now ending.
    std::vector<AdCallBack> taken;
    if (record->cbLoad) taken.push_back(std::move(record->cbLoad));
    record->cbLoad = nullptr;
    if (auto at = joined_.find(record); at != joined_.end()) {
        for (AdCallBack& cb : at->second) taken.push_back(std::move(cb));
        joined_.erase(at);
    }
    return taken;
}

void AdsAdmobMy::answerLoadCbs(AdPlacementBase* record, AD_State state) {
    for (AdCallBack& cb : takeLoadCbs(record)) cb(state);
}

int AdsAdmobMy::loadedAnswer(AdPlacementFull* adpl, const FullLine& line, const std::string& placement) {
    if (!adpl) {
        SdkUtil::logd(line.word + placement + line.net + line.readyName + " not pl");
        return 0;
    }
    // Answers 2 for a high ad and 1 for other loaded ads. With idxHighPriority 0, an ad from unit
    // 0 gives 2 and one from unit 1 gives 1; a line without highAnswer stays at 1.
    if (adpl->isloaded)
        return line.highAnswer && adpl->adECPM.idxHighPriority >= adpl->adECPM.idxCurrEcpm && adpl->isAdHigh ? 2 : 1;
    SdkUtil::logd(line.word + names(*adpl) + line.net + line.readyName + "=0");
    return 0;
}

bool AdsAdmobMy::showable(const FullLine& line, const std::string& placement, AdPlacementFull* adpl) {
    if (!adpl) {
        SdkUtil::logd(line.word + placement + line.net + line.showName + " not pl");
        return false;
    }
    const bool showing = adpl->getShowing();
    if (adpl->adECPM.list.empty() || !adpl->isloaded || showing) {
        SdkUtil::logd(line.word + names(*adpl) + line.net + line.showName + " not load or showing=" + flag(showing));
        return false;
    }
    return true;
}

// Expects a record that passed showable. An immediate show answers by its return value, and false
// drops the callback. A delayed one, say 0.5 s, returns true before the bridge is asked, so a
// later refusal travels through the callback as AD_SHOW_FAIL.
bool AdsAdmobMy::show(const FullLine& line, AdPlacementFull* adpl, float timeDelay, AdCallBack cb,
                      std::function<bool(AdsAdmobMyBridge&)> send, bool overlay) {
    SdkUtil::logd(line.word + names(*adpl) + line.net + line.showName + " timeDelay=" + std::to_string(timeDelay));
    adpl->countLoad = 0;
    adpl->cbShow = std::move(cb);
    if (!send) send = [show = line.show, name = adpl->placement](AdsAdmobMyBridge& b) { return show(b, name); };
    if (timeDelay > 0.0f) {
        // Marked as showing before the wait starts, so that a second show is refused by showable
        // and a load is answered AD_LOAD_FAIL while the delay runs.
        adpl->setShowing(true);
        SDKManager* session = overlay ? SDKManager::Instance() : nullptr;
        if (session) session->showWait4ShowFull();
        enqueue(
            [self = engine::Weak<AdsAdmobMy>(this), adpl, send = std::move(send), overlay] {
                if (self.get()) {
                    AdsAdmobMyBridge* now = bridge();
                    if (!now || !send(*now)) {
                        adpl->setShowing(false);
                        // The slot is emptied before the report, since the callback may start
                        // another show on this record and set cbShow again.
                        AdCallBack failed = std::move(adpl->cbShow);
                        adpl->cbShow = nullptr;
                        report(failed, AD_State::AD_SHOW_FAIL);
                    }
                }
                // The overlay goes in every case, also when the adapter went meanwhile.
                if (overlay)
                    if (SDKManager* now = SDKManager::Instance()) now->closeWaitShowFull();
            },
            timeDelay);
        return true;
    }
    AdsAdmobMyBridge* b = bridge();
    const bool shown = b && send(*b);
    adpl->setShowing(shown);
    if (!shown) adpl->cbShow = nullptr;  // a refused show never reports later
    return shown;
}

// ---- Events of the walk and the show ----

void AdsAdmobMy::onLoaded(const FullLine& line, const std::string& placement) {
    AdPlacementFull* adpl = tableOf(line).find(placement);
    if (!adpl) {
        SdkUtil::logd(line.word + placement + line.net + line.loadedName + " not pl");
        return;
    }
    SdkUtil::logd(line.word + names(*adpl) + line.net + line.loadedName);
    adpl->countLoad = 0;
    adpl->isLoading = false;
    adpl->isloaded = true;
    this->*line.isNew = false;
    finishLoad(adpl, AD_State::AD_LOAD_OK);
}

void AdsAdmobMy::onLoadFailed(const FullLine& line, const std::string& placement, const std::string& err) {
    AdPlacementFull* adpl = tableOf(line).find(placement);
    if (!adpl) {
        SdkUtil::logd(line.word + placement + line.net + "not pl " + line.failedName + "=" + err);
        return;
    }
    SdkUtil::logd(line.word + names(*adpl) + line.net + line.failedName + "=" + err);
    adpl->isLoading = false;
    adpl->isloaded = false;
    // The list may have been emptied while the request was out; there is no unit to move to, so
    // the walk ends here.
    if (adpl->adECPM.list.empty()) {
        finishLoad(adpl, AD_State::AD_LOAD_FAIL);
        return;
    }
    failedAttempt(line, adpl);
}

void AdsAdmobMy::onShowed(const FullLine& line, const std::string& placement) {
    AdPlacementFull* adpl = tableOf(line).find(placement);
    if (!adpl) {
        SdkUtil::logd(line.word + placement + line.net + line.showName + " opened not pl");
        return;
    }
    SdkUtil::logd(line.word + names(*adpl) + line.net + line.showName + " opened");
    if (line.isGift) adpl->countLoad = 0;
    queueState(adpl->cbShow, AD_State::AD_SHOW);
}

void AdsAdmobMy::onFailedToShow(const FullLine& line, const std::string& placement, const std::string& err) {
    AdPlacementFull* adpl = tableOf(line).find(placement);
    if (adpl) {
        SdkUtil::logd(line.word + names(*adpl) + line.net + line.showName + " FailedToShow=" + err);
        adpl->isLoading = false;
        adpl->isloaded = false;
        adpl->setShowing(false);
        if (line.isGift) queueState(adpl->cbShow, AD_State::AD_REWARD_FAIL);
        queueState(adpl->cbShow, AD_State::AD_SHOW_FAIL);
        // The failure ends the show: a later close of it never reaches the caller.
        adpl->cbShow = nullptr;
    } else {
        SdkUtil::logd(line.word + placement + line.net + line.showName + " FailedToShow not pl");
    }
    if (line.isGift) onGiftClose(placement);
    else onFullClose(placement);
}

void AdsAdmobMy::onDismissed(const FullLine& line, const std::string& placement) {
    AdPlacementFull* adpl = tableOf(line).find(placement);
    if (adpl) {
        SdkUtil::logd(line.word + names(*adpl) + line.net + line.showName + " Dismissed");
        adpl->isLoading = false;
        adpl->isloaded = false;
        adpl->setShowing(false);
        // The reward state is chosen now and stored in the queued action, so clearing isRewardCom
        // below cannot change what the caller hears.
        if (line.isGift) queueState(adpl->cbShow, isRewardCom ? AD_State::AD_REWARD_OK : AD_State::AD_REWARD_FAIL);
        queueState(adpl->cbShow, AD_State::AD_CLOSE);
        adpl->cbShow = nullptr;
        adpl->countLoad = 0;
    } else {
        SdkUtil::logd(line.word + placement + line.net + line.showName + " Dismissed not pl");
    }
    if (line.isGift) {
        onGiftClose(placement);
        isRewardCom = false;
    } else {
        onFullClose(placement);
    }
}

// Revenue is logged for every paid event, while the impression counters skip a second show: after
// showFull with isShow2 true, the interstitial line returns early. A line whose isSecond is null
// always counts.
void AdsAdmobMy::onPaid(const FullLine& line, const std::string& adsId, int32_t precisionType,
                        const std::string& currencyCode, int64_t valueMicros) {
    FIRhelper::logEventAdsPaidAdmob(line.typeAds, adsId, precisionType, currencyCode, valueMicros);
    if (line.isSecond && this->*line.isSecond) return;
    FIRhelper::logEvent("show_ads_total_imp");
    FIRhelper::logEvent(line.impCounter);
    FIRhelper::logEvent(line.impCounter0);
}

// ---- Interstitial operations ----

void AdsAdmobMy::loadFull(std::string placement, AdCallBack cb) {
    SdkUtil::logd("ads full " + placement + " admobmy loadFull type=" + std::to_string(adsType));
    AdPlacementFull* adpl = getPlFull(placement, false);
    beginLoad(kFull, std::move(placement), adpl, std::move(cb));
}

void AdsAdmobMy::tryLoadFull(AdPlacementFull* adpl) {
    if (adpl) attempt(kFull, adpl);
}

int AdsAdmobMy::getFullLoaded(std::string placement) {
    return loadedAnswer(getPlFull(placement, true), kFull, placement);
}

void AdsAdmobMy::clearCurrFull(std::string placement) {
    // An answer of 2 is left alone: the call drops an ordinary ad and keeps a high one. The record
    // is cleared even with no bridge to tell.
    if (getFullLoaded(placement) != 1) return;
    AdPlacementFull* adpl = getPlFull(placement, true);
    if (!adpl) return;
    if (AdsAdmobMyBridge* b = bridge()) b->clearCurrFull(adpl->placement);
    adpl->isloaded = false;
    adpl->isAdHigh = false;
}

bool AdsAdmobMy::showFull(std::string placement, bool isShow2, float timeDelay, AdCallBack cb) {
    // Set ahead of the show because onPaid reads it when the revenue event arrives.
    isFull2 = isShow2;
    AdPlacementFull* adpl = getPlFull(placement, true);
    if (!showable(kFull, placement, adpl)) return false;
    return show(kFull, adpl, timeDelay, std::move(cb));
}

// ---- Subscriptions ----

void AdsAdmobMy::subscribeOnce() {
    // A second subscription would run the handlers twice per event and, for example, count an
    // impression twice.
    if (subscribed_) return;
    subscribed_ = true;
    using S = const std::string&;
    // The lines are static objects, so the handlers can keep their addresses.
    for (const FullLine* line : {&kOpen, &kNtFull, &kMultiNtFull, &kFull, &kGift}) {
        keep(line->loaded().subscribe([this, line](S p, S) { onLoaded(*line, p); }));
        keep(line->loadFail().subscribe([this, line](S p, S, S err) { onLoadFailed(*line, p, err); }));
        keep(line->showed().subscribe([this, line](S p, S) { onShowed(*line, p); }));
        keep(line->impression().subscribe([line](S p, S) {
            SdkUtil::logd(line->word + p + line->net + line->showName + " Impresstion");
        }));
        // Runs on the controller's thread: the adapter is reached only through the gate.
        keep(line->click().subscribe([gate = std::weak_ptr<ClickGate>(clickGate_), line](S p, S) {
            clicked(gate, *line, p);
        }));
        keep(line->failedToShow().subscribe([this, line](S p, S, S err) { onFailedToShow(*line, p, err); }));
        keep(line->dismissed().subscribe([this, line](S p, S) { onDismissed(*line, p); }));
        // The controller never reports it; the ad manager's close hook it would call does nothing.
        if (line->finishShow) keep(line->finishShow().subscribe([](S, S, S) {}));
        keep(line->paid().subscribe([this, line](S, S id, int32_t precision, S currency, int64_t micros) {
            onPaid(*line, id, precision, currency, micros);
        }));
    }
    keep(AdsAdmobMyBridge::onRewardReward().subscribe([this](S, S) { onRewarded(); }));
    subscribeBanners();
    subscribeCollapsibles();
}

void AdsAdmobMy::clicked(const std::weak_ptr<ClickGate>& gate, const FullLine& line, const std::string& placement) {
    if (!line.clickEvent) return;  // clicks of this format do nothing
    std::shared_ptr<ClickGate> open = gate.lock();
    if (!open) return;
    // Held until the action is queued, so closeClickGate cannot pass while the adapter pointer is
    // being turned into a weak reference.
    std::lock_guard<std::mutex> lock(open->mutex);
    if (!open->adapter) return;
    SdkUtil::logd(line.word + placement + line.net + "click");
    // The second-show flag belongs to the main thread: it is read in the queued work, not here.
    enqueue(
        [self = engine::Weak<AdsAdmobMy>(open->adapter), line = &line] {
            AdsAdmobMy* me = self.get();
            if (!me) return;
            FIRhelper::logEvent(me->isFullNt2 && line->clickEvent2 ? line->clickEvent2 : line->clickEvent);
        },
        0.0f);
}

// The adapter is checked twice: through the gate when the work is queued, and through the weak
// reference when it runs, because it may go in between.
void AdsAdmobMy::throughGate(const std::weak_ptr<ClickGate>& gate, std::function<void(AdsAdmobMy&)> work) {
    std::shared_ptr<ClickGate> open = gate.lock();
    if (!open) return;
    std::lock_guard<std::mutex> lock(open->mutex);
    if (!open->adapter) return;
    enqueue([self = engine::Weak<AdsAdmobMy>(open->adapter), work = std::move(work)] {
        if (AdsAdmobMy* me = self.get()) work(*me);
    }, 0.0f);
}

void AdsAdmobMy::closeClickGate() {
    // Has to run before the adapter is destroyed. Afterwards the gate yields no adapter, and
    // actions already queued find out through their weak reference.
    if (!clickGate_) return;
    std::lock_guard<std::mutex> lock(clickGate_->mutex);  // waits for a click running on another thread
    clickGate_->adapter = nullptr;
}

}  // namespace mygame::sdk
