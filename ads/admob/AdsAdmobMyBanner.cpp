// The normal banner ("bn") and the banner-native ("bnnt"): one walk over a placement's waterfall, one
// unit per attempt from the highest floor down, with no retry of the last unit. A show hands the
// controller the position and size at once, loaded or not, and answers whether a loaded banner went up;
// a show of a unit that loaded too long ago reloads the banner through waitLoadNextBanner. The two
// formats differ only in what their BannerLine holds.
#include "ads/admob/AdsAdmobMy.h"

#include <exception>
#include <type_traits>

#include "ads/bridge/AdsAdmobMyBridge.h"
#include "ads/orchestration/AdsHelper.h"
#include "platform/engine/Log.h"
#include "sdk/config/FIRhelper.h"
#include "sdk/config/ObjectAdsCf.h"
#include "sdk/core/AdsProcessCB.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SDKManager.h"
#include "sdk/core/SdkUtil.h"

namespace mygame::sdk {

namespace {

constexpr int32_t kBannerNativeShown = 20;  // the ad manager's key for the banner-native
// Used by bannerShow when there is no config object: 36000 seconds is ten hours.
constexpr int32_t kDefaultReloadSeconds = 36000;
constexpr int32_t kDefaultBnNtRefresh = 20;

std::string names(const AdPlacementBase& adpl) { return adpl.getPlacement + "-" + adpl.placement; }

std::string flag(bool value) { return value ? "True" : "False"; }

// std::to_string writes six decimals, so the padding is cut for the log: 12.5 becomes "12.500000"
// and then "12.5", while 3 becomes "3.000000", "3." and then "3". The zeros stop at the point, so
// 100 stays "100".
std::string floatText(float value) {
    std::string text = std::to_string(value);
    while (text.size() > 1 && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

int64_t nowSeconds() { return SdkUtil::CurrentTimeMilis() / 1000; }

// Without a helper the controller is told portrait, so a show can still be sent.
int orienOf(const AdsHelper* helper) {
    return helper ? static_cast<int>(helper->bnOrien) : static_cast<int>(App_Open_ad_Orien::Orien_Portraid);
}

// Queues `action` on the main-thread queue; without one the action is lost, which is logged.
void enqueue(std::function<void()> action) {
    // The exception ends here so that it cannot unwind through the event handler that queued the
    // action. Whoever queues must bear in mind that a lost action also loses the answers it would
    // have given.
    try {
        AdsProcessCB::Instance().Enqueue(std::move(action));
    } catch (const std::exception& e) {
        engine::Log::debug(std::string("mysdk: ads admobmy banner enqueue ex=") + e.what());
    }
}

}  // namespace

// The initialisers are positional and must keep the order of BannerLine's members. Neighbouring
// entries often share a type, so two swapped strings, flags or numbers would still compile. A -1
// in the two kind entries means "use adsType", which bannerShow and onBannerLoaded resolve at run
// time.
const AdsAdmobMy::BannerLine<AdPlacementBanner> AdsAdmobMy::kBanner = {
    "ads bn ",
    "ads bn ",
    "loadBanner",
    "tryLoadBanner",
    "showBanner",
    "OnBannerAdLoadedEvent",
    "OnBannerAdLoadFailedEvent",
    "OnBannerImpression",
    "OnBannerClick",
    &AdsBase::dicPLBanner,
    [](AdsAdmobMy& m, std::string_view p) { return m.getPlBanner(p, 0); },
    &AdsAdmobMy::bnnmisnew,
    [](AdsAdmobMyBridge& b, const std::string& p, const std::string& id) { b.loadBanner(p, id); },
    [](AdsAdmobMy& m, AdsAdmobMyBridge& b, const AdPlacementBanner& r, int width, int maxH, float dx) {
        b.showBanner(r.placement, r.posBanner, width, maxH, orienOf(m.advhelper.get()), dx);
    },
    true,
    true,
    -1,
    -1,
    0,
    "show_ads_bn",
    "show_ads_bn_nm_0",
    false,
    &AdsAdmobMyBridge::onBNLoaded,
    &AdsAdmobMyBridge::onBNLoadFail,
    &AdsAdmobMyBridge::onBNImpression,
    &AdsAdmobMyBridge::onBNClick,
    &AdsAdmobMyBridge::onBNPaid,
};

// Same member order as kBanner. Both booleans are false here, so a banner-native show neither
// stores a high-priority choice nor checks for a stale unit, and the two kinds are fixed at 20
// instead of following adsType.
const AdsAdmobMy::BannerLine<AdPlacementNative> AdsAdmobMy::kBnNt = {
    "ads bnnt ",
    "ads bn ",
    "loadBnNt",
    "tryLoadBnNt",
    "showBnNt",
    "OnBnNtAdLoadedEvent",
    "OnBnNtAdLoadFailedEvent",
    "OnBnNtImpression",
    "OnBnNtClick",
    &AdsBase::dicPLBnNt,
    [](AdsAdmobMy& m, std::string_view p) { return m.getPlBnNt(p); },
    &AdsAdmobMy::bnntisnew,
    [](AdsAdmobMyBridge& b, const std::string& p, const std::string& id) { b.loadBnNt(p, id); },
    [](AdsAdmobMy& m, AdsAdmobMyBridge& b, const AdPlacementNative& r, int width, int maxH, float dx) {
        // The refresh time is read at every show, so a new setting counts from the next one.
        const int32_t trefresh = PlayerPrefsBase::Instance().getInt("cf_bnnt_refresh", kDefaultBnNtRefresh);
        b.showBnNt(r.placement, r.posBanner, width, maxH, orienOf(m.advhelper.get()), dx, trefresh);
    },
    false,
    false,
    kBannerNativeShown,
    kBannerNativeShown,
    12,
    "show_ads_nt",
    "show_ads_nt_bn",
    true,
    &AdsAdmobMyBridge::onBNNativeLoaded,
    &AdsAdmobMyBridge::onBNNativeLoadFail,
    &AdsAdmobMyBridge::onBNNativeImpression,
    &AdsAdmobMyBridge::onBNNativeClick,
    &AdsAdmobMyBridge::onBNNativePaid,
};

// ---- The walk ----

template <class T>
void AdsAdmobMy::bannerLoad(const BannerLine<T>& line, const std::string& placement, AdCallBack cb) {
    // Requests go through the line's lookup, while the event handlers search the table directly
    // with the placement the controller reports. That is why the attempt sends adpl->placement and
    // not the name the caller passed.
    T* adpl = line.lookup(*this, placement);
    if (!adpl) {
        SdkUtil::logd(line.word + placement + " admobmy " + line.loadName + " not pl");
        report(cb, AD_State::AD_LOAD_FAIL);
        return;
    }
    if (adpl->adECPM.list.empty()) {
        // Nothing to send: the load ends here, once.
        SdkUtil::logd(line.word + names(*adpl) + " admobmy " + line.loadName + " no unit");
        report(cb, AD_State::AD_LOAD_FAIL);
        return;
    }
    // isLoading is tested first because it decides who answers: with a load running the callback
    // is stored, and only a record that is loaded and idle answers at once. Either way no second
    // request goes out.
    if (adpl->isLoading || adpl->isloaded) {
        SdkUtil::logd(line.word + names(*adpl) + " admobmy " + line.loadName + " isLoading=" + flag(adpl->isLoading) +
                      " isloaded=" + flag(adpl->isloaded));
        // A running load answers this callback when it ends; a loaded record has its banner now.
        if (adpl->isLoading) keepLoadCb(adpl, std::move(cb));
        else report(cb, AD_State::AD_LOAD_OK);
        return;
    }
    SdkUtil::logd(line.word + names(*adpl) + " admobmy " + line.loadName);
    // The callback is stored before the first attempt because that attempt can fail inside this
    // very call when there is no bridge, and the failure must find the callback waiting.
    keepLoadCb(adpl, std::move(cb));
    adpl->countLoad = 0;
    adpl->adECPM.idxCurrEcpm = 0;
    // Each new walk gets a fresh number. A failure queued by the previous walk carries the old one
    // and drops out: if walk 7 failed and this load becomes 8, the queued 7 no longer matches and
    // the callbacks stay for walk 8.
    bannerWalk_[adpl] = ++nextWalk_;
    bannerAttempt(line, adpl);
}

// Sends one request for the unit at idxCurrEcpm and returns. The walk continues from the events:
// onBannerLoadFailed moves the index and calls back in here, onBannerLoaded ends it. Callers set
// the index first.
template <class T>
void AdsAdmobMy::bannerAttempt(const BannerLine<T>& line, T* adpl) {
    if (!adpl) return;
    adpl->isAdHigh = false;
    AdECPMs& waterfall = adpl->adECPM;
    if (waterfall.list.empty()) {
        SdkUtil::logd(line.word + names(*adpl) + " admobmy " + line.tryName + " no unit");
        adpl->isLoading = false;
        adpl->isloaded = false;
        // Changing the number retires a failure that is still queued, since the callbacks are
        // answered right here.
        ++bannerWalk_[adpl];
        answerLoadCbs(adpl, AD_State::AD_LOAD_FAIL);
        return;
    }
    // An index left outside the list, for instance after the list became shorter, restarts at the
    // first unit instead of reading past the end.
    if (waterfall.idxCurrEcpm < 0 || static_cast<size_t>(waterfall.idxCurrEcpm) >= waterfall.list.size())
        waterfall.idxCurrEcpm = 0;
    const std::string id = waterfall.list[static_cast<size_t>(waterfall.idxCurrEcpm)].adsId;
    // Units up to and including idxHighPriority count as high: with idxHighPriority 1, indexes 0
    // and 1 set the flag and index 2 does not. A value of -1 makes no unit high.
    adpl->isAdHigh = waterfall.idxHighPriority >= waterfall.idxCurrEcpm;
    SdkUtil::logd(line.word + names(*adpl) + " admobmy " + line.tryName + " = " + id +
                  ", idxCurrEcpm=" + std::to_string(waterfall.idxCurrEcpm));
    // Both flags are set before the request goes out because the event handlers look at isLoading:
    // a failure that arrives while it is false is ignored, and a load would not be credited to its
    // unit.
    adpl->isLoading = true;
    adpl->isloaded = false;
    if (AdsAdmobMyBridge* b = bridge()) {
        line.load(*b, adpl->placement, id);
        return;
    }
    // No bridge to send it to: the attempt failed, and the walk goes on as after a reported failure.
    SdkUtil::logd(line.word + names(*adpl) + " admobmy " + line.tryName + " no bridge");
    // This recurses through bannerAttempt, one level per remaining unit, until the walk ends. The
    // final answer is queued, so callers are not called back from inside their own load.
    onBannerLoadFailed(line, adpl->placement, "no bridge");
}

// Returns true only when a unit was already marked loaded. In the other cases the show is recorded
// and sent where possible, the result is false, and the callback hears how the load ended.
template <class T>
bool AdsAdmobMy::bannerShow(const BannerLine<T>& line, const std::string& placement, int pos, int width, int maxH,
                            AdCallBack cb, float dxCenter, bool highP) {
    T* adpl = line.lookup(*this, placement);
    if (!adpl) {
        if (cb) {
            SdkUtil::logd(line.word + placement + " admobmy " + line.showName + " not pl");
            cb(AD_State::AD_LOAD_FAIL);
        }
        return false;
    }
    AdECPMs& waterfall = adpl->adECPM;
    SdkUtil::logd(line.word + names(*adpl) + " admobmy " + line.showName + " pos=" + std::to_string(pos) +
                  ", dxCenter=" + floatText(dxCenter) + ", idxEcpm=" + std::to_string(waterfall.idxCurrEcpm) +
                  ", countecpm=" + std::to_string(waterfall.list.size()) +
                  (line.highP ? std::string(", highP=") + flag(highP) : std::string()));
    if (waterfall.list.empty()) {
        // Nothing could ever load: the show is not sent and the caller hears the failure once.
        SdkUtil::logd(line.word + names(*adpl) + " admobmy " + line.showName + " no unit");
        report(cb, AD_State::AD_LOAD_FAIL);
        return false;
    }
    // onBannerLoadFailed reads this flag to decide whether the walk may go below the high-priority
    // units, so it must be set before any load starts from here.
    if (line.highP) isShowHighPriorityBanner = highP;
    // Recorded before the branches because onBannerLoaded uses isShow to decide whether to stamp
    // the unit's show time and hide the other banners, even when the load finishes long after this
    // call.
    adpl->isShow = true;
    adpl->posBanner = pos;
    bnWidth = width;
    bnDxCenter = dxCenter;
    AdsHelper* helper = advhelper.get();
    const int32_t hideKind = line.hideKind < 0 ? adsType : line.hideKind;
    // Captures by reference, so it may run only within this call. It reads the position from the
    // record, which is why posBanner is stored first. Without a bridge it sends nothing and the
    // show goes on.
    auto sendShow = [&] {
        if (AdsAdmobMyBridge* b = bridge()) line.show(*this, *b, *adpl, width, maxH, dxCenter);
    };
    if (adpl->isLoading) {
        SdkUtil::logd(line.showWord + names(*adpl) + " admobmy " + line.showName +
                      " isprocess show dxCenter=" + floatText(dxCenter));
        // The running load will answer this callback with AD_LOAD_OK or AD_LOAD_FAIL; AD_SHOW is
        // not reported on this path.
        keepLoadCb(adpl, std::move(cb));
        sendShow();
        bool anyLoaded = false;
        // bannerAttempt clears the record's isloaded but leaves the units' own marks, so during a
        // reload an earlier unit can still count as loaded. Only then are the other banners
        // hidden; with nothing loaded yet they stay up until onBannerLoaded deals with them.
        for (const AdECPMItem& item : waterfall.list) anyLoaded = anyLoaded || item.isLoaded;
        if (anyLoaded && helper) helper->hideOtherBanner(hideKind);
        return false;
    }
    this->*line.isNew = false;
    [[maybe_unused]] const int64_t now = nowSeconds();
    waterfall.idxCurrEcpm = 0;
    // The first loaded unit in list order is taken, which is the highest floor. With units 1 and 2
    // loaded and 0 not, unit 1 gives the show time for the stale check.
    for (size_t i = 0; i < waterfall.list.size(); ++i) {
        const AdECPMItem& item = waterfall.list[i];
        if (!item.isLoaded) continue;
        SdkUtil::logd(line.showWord + names(*adpl) + " admobmy " + line.showName + " show pre loaded adsid=" +
                      item.adsId + ", idx=" + std::to_string(i) + ", dxCenter=" + floatText(dxCenter));
        sendShow();
        if (helper) helper->hideOtherBanner(hideKind);
        if constexpr (std::is_same_v<T, AdPlacementBanner>) {
            adpl->isRealShow = true;
            // A unit that never loaded while shown (timeShow 0) counts as stale.
            const ObjectAdsCf* cf = config();
            const int64_t reloadAfter = cf ? cf->timeReloadBanner : kDefaultReloadSeconds;
            // With the default of 36000, a unit stamped at 1000 is reloaded from 37000 on, but not
            // at 36999. The present banner is shown all the same and the reload runs behind it.
            if (line.staleCheck && now - item.timeShow >= reloadAfter) startRoutine(waitLoadNextBanner(adpl));
        }
        // Reported directly instead of being stored, so a reload started just above does not
        // answer this callback a second time.
        report(cb, AD_State::AD_SHOW);
        return true;
    }
    sendShow();
    bannerLoad(line, adpl->getPlacement, std::move(cb));
    return false;
}

// ---- Events ----

template <class T>
void AdsAdmobMy::onBannerLoaded(const BannerLine<T>& line, const std::string& placement, const std::string& adsId) {
    T* adpl = (this->*line.table).find(placement);
    if (!adpl) {
        SdkUtil::logd(line.word + placement + " admobmy " + line.loadedName + " not pl");
        return;
    }
    SdkUtil::logd(line.word + names(*adpl) + " admobmy " + line.loadedName);
    // Only a load in progress marks a unit and its show time. An event that comes when none is
    // running still sets the record as loaded below.
    if (adpl->isLoading) {
        this->*line.isNew = false;
        // The unit that loaded is the one the event names: the current index may have moved since.
        AdECPMItem* unit = nullptr;
        // The search does not stop at a match, so if an id is listed twice the last entry gets the
        // mark.
        for (AdECPMItem& item : adpl->adECPM.list)
            if (item.adsId == adsId) unit = &item;
        if (unit) {
            unit->isLoaded = true;
            // A unit loaded in the background keeps its old timeShow; the stamp is made only when
            // the banner is meant to be on view.
            if (adpl->isShow) {
                tShowBannerNm = 0.0f;
                unit->timeShow = nowSeconds();
            }
        } else {
            SdkUtil::logd(line.word + names(*adpl) + " admobmy " + line.loadedName + " unknown adsid=" + adsId);
        }
    }
    adpl->isLoading = false;
    adpl->isloaded = true;
    adpl->countLoad = 0;
    if constexpr (std::is_same_v<T, AdPlacementBanner>) {
        if (adpl->isShow) adpl->isRealShow = true;
    }
    ++bannerWalk_[adpl];  // a failure still queued for this walk answers nothing
    AdsHelper* helper = advhelper.get();
    const int32_t shown = line.bnShown < 0 ? adsType : line.bnShown;
    // Being asked to show is not enough: the helper must also name this format as the current one.
    // Otherwise a late load could hide a banner of another kind that has taken its place.
    if (adpl->isShow && helper && helper->bnCurrShow == shown) {
        SdkUtil::logd(line.word + names(*adpl) + " admobmy " + line.loadedName + " hide other");
        helper->hideOtherBanner(line.hideKind < 0 ? adsType : line.hideKind);
    }
    answerLoadCbs(adpl, AD_State::AD_LOAD_OK);
    // The helper is fetched again because the callbacks just answered may have changed it.
    if (AdsHelper* now = advhelper.get()) now->onBannerLoadOk(adsType);
}

// Either moves the walk to its next unit or ends it. A walk that goes on keeps isLoading true and
// leaves the stored callbacks waiting.
template <class T>
void AdsAdmobMy::onBannerLoadFailed(const BannerLine<T>& line, const std::string& placement, const std::string& err) {
    T* adpl = (this->*line.table).find(placement);
    if (!adpl) {
        SdkUtil::logd(line.word + placement + " admobmy not pl " + line.failedName + "=" + err);
        return;
    }
    SdkUtil::logd(line.word + names(*adpl) + " admobmy " + line.failedName + "=" + err);
    if (!adpl->isLoading) return;  // a late failure changes nothing
    SdkUtil::logd(line.word + names(*adpl) + " admobmy " + line.failedName + " isloading=true");
    AdECPMs& waterfall = adpl->adECPM;
    // With three units last is 2: a failure at index 0 or 1 can go on, one at 2 ends the walk with
    // full still true. An empty list gives -1 and also ends it.
    const int32_t last = static_cast<int32_t>(waterfall.list.size()) - 1;
    bool full = true;
    if (waterfall.idxCurrEcpm < last) {
        const int32_t next = nextUnit(line.isNew, waterfall.idxCurrEcpm);
        waterfall.idxCurrEcpm = next;
        // With idxHighPriority 0 and a next index of 1, a high-priority show stops here, while an
        // ordinary one tries unit 1.
        if (!isShowHighPriorityBanner || next <= waterfall.idxHighPriority) {
            bannerAttempt(line, adpl);
            return;
        }
        // A high-priority show stops once its high-priority units are used up.
        waterfall.idxCurrEcpm = 0;
        // Lower units were left untried, so the helper is not told that the placement failed; the
        // stored callbacks still are.
        full = false;
    }
    // Cleared before the answer is queued, so a load requested in between starts a new walk
    // instead of joining one that is over.
    adpl->isLoading = false;
    const uint64_t walk = bannerWalk_[adpl];
    // The weak reference covers an adapter destroyed before the queue runs. Until the walk number
    // has matched, adpl serves only as a map key and is not dereferenced.
    enqueue([self = engine::Weak<AdsAdmobMy>(this), adpl, walk, full] {
        AdsAdmobMy* me = self.get();
        if (!me) return;
        auto at = me->bannerWalk_.find(adpl);
        if (at == me->bannerWalk_.end() || at->second != walk) return;  // a later walk answers them
        me->answerLoadCbs(adpl, AD_State::AD_LOAD_FAIL);
        if (full)
            if (AdsHelper* helper = me->advhelper.get()) helper->onBannerLoadFail(me->adsType);
    });
}

template <class T>
void AdsAdmobMy::onBannerImpression(const BannerLine<T>& line, const std::string& placement) {
    T* adpl = (this->*line.table).find(placement);
    if (!adpl) {
        SdkUtil::logd(line.word + placement + " admobmy " + line.impressionName + " not pl");
        return;
    }
    SdkUtil::logd(line.word + names(*adpl) + " admobmy " + line.impressionName);
    checkNewUnitsOnce(line.isNew, *adpl);
}

template <class T>
void AdsAdmobMy::onBannerPaid(const BannerLine<T>& line, const std::string& placement, const std::string& adsId,
                              int32_t precisionType, const std::string& currencyCode, int64_t valueMicros) {
    if (line.paidLine)
        SdkUtil::logd(line.word + placement + " admobmy bnnt OnBnNtAdPaidEvent va=" + std::to_string(valueMicros));
    FIRhelper::logEventAdsPaidAdmob(line.paidCode, adsId, precisionType, currencyCode, valueMicros);
    FIRhelper::logEvent(line.paidEvent);
    FIRhelper::logEvent(line.paidEvent0);
}

template <class T>
void AdsAdmobMy::subscribeBannerLine(const BannerLine<T>& line) {
    using S = const std::string&;
    // The handlers keep this pointer after the function returns, so a line must have static
    // lifetime, as kBanner and kBnNt do. A temporary would leave them dangling.
    const BannerLine<T>* l = &line;
    keep(line.loaded().subscribe([this, l](S p, S id) { onBannerLoaded(*l, p, id); }));
    keep(line.loadFail().subscribe([this, l](S p, S, S err) { onBannerLoadFailed(*l, p, err); }));
    keep(line.impression().subscribe([this, l](S p, S) { onBannerImpression(*l, p); }));
    // Runs on the controller's thread: the adapter is reached only through the gate.
    keep(line.click().subscribe([gate = std::weak_ptr<ClickGate>(clickGate_), l](S p, S) {
        // The log text is built before the gate and moved into the action, so the action does not
        // depend on the event's string references, which may be gone when it runs.
        throughGate(gate, [line = std::string(l->word) + p + " admobmy " + l->clickName](AdsAdmobMy&) {
            SdkUtil::logd(line);
            if (SDKManager* session = SDKManager::Instance()) session->onClickAd();
        });
    }));
    keep(line.paid().subscribe([this, l](S p, S id, int32_t precision, S currency, int64_t micros) {
        onBannerPaid(*l, p, id, precision, currency, micros);
    }));
}

void AdsAdmobMy::subscribeBanners() {
    subscribeBannerLine(kBanner);
    subscribeBannerLine(kBnNt);
}

// ---- Normal banner ----

void AdsAdmobMy::loadBanner(std::string placement, AdCallBack cb) { bannerLoad(kBanner, placement, std::move(cb)); }

void AdsAdmobMy::tryLoadBanner(AdPlacementBanner* adpl) { bannerAttempt(kBanner, adpl); }

bool AdsAdmobMy::showBanner(std::string placement, int pos, int width, int maxH, AdCallBack cb, float dxCenter,
                            bool highP) {
    return bannerShow(kBanner, placement, pos, width, maxH, std::move(cb), dxCenter, highP);
}

// The bridge's hide names no placement, so every record is cleared. isloaded is left alone: the
// banner stays loaded and the next show can put it up without a request.
void AdsAdmobMy::hideBanner() {
    SdkUtil::logd("ads bn admobmy hideBanner");
    for (const auto& record : dicPLBanner.records()) {
        record->isShow = false;
        record->isRealShow = false;
    }
    if (AdsAdmobMyBridge* b = bridge()) b->hideBanner();
}

void AdsAdmobMy::destroyBanner() {
    SdkUtil::logd("ads bn admobmy destroyBanner");
    for (const auto& record : dicPLBanner.records()) {
        record->isShow = false;
        record->isRealShow = false;
        // Without this, bannerLoad would take the record as loaded and answer AD_LOAD_OK without
        // sending a request.
        record->isloaded = false;
    }
    // The controller's hide: the next load starts a new pass over the waterfall.
    if (AdsAdmobMyBridge* b = bridge()) b->hideBanner();
}

// Reloads a stale banner after a short pause. The record is held by raw pointer across the wait,
// so it must outlive it.
engine::Routine AdsAdmobMy::waitLoadNextBanner(AdPlacementBanner* adpl) {
    if (!adpl) co_return;
    // Loading from now on: a load asked during the wait joins this reload, a show waits for it.
    adpl->isLoading = true;
    tShowBannerNm = -1.0f;
    // Taking a number before the wait keeps an older queued failure from answering callbacks that
    // join this reload.
    bannerWalk_[adpl] = ++nextWalk_;
    co_await engine::waitSeconds(0.1);
    adpl->countLoad = 0;
    adpl->adECPM.idxCurrEcpm = 0;
    // The attempt is called directly because loadBanner would see isLoading already set, store its
    // callback and send nothing.
    tryLoadBanner(adpl);
}

// ---- Banner-native ----

void AdsAdmobMy::loadBnNt(std::string placement, AdCallBack cb) { bannerLoad(kBnNt, placement, std::move(cb)); }

void AdsAdmobMy::tryLoadBnNt(AdPlacementNative* adpl) { bannerAttempt(kBnNt, adpl); }

bool AdsAdmobMy::showBnNt(std::string placement, int pos, int width, int maxH, AdCallBack cb, float dxCenter) {
    // The false is ignored, since this line stores no high-priority choice.
    return bannerShow(kBnNt, placement, pos, width, maxH, std::move(cb), dxCenter, false);
}

void AdsAdmobMy::hideBnNt() {
    SdkUtil::logd("ads bnnt admobmy hideBnNt");
    for (const auto& record : dicPLBnNt.records()) record->isShow = false;
    if (AdsAdmobMyBridge* b = bridge()) b->hideBnNt();
}

// Unlike destroyBanner this leaves isloaded as it was, so a later loadBnNt on a loaded record
// answers AD_LOAD_OK at once without a new request.
void AdsAdmobMy::destroyBnNt() { hideBnNt(); }

}  // namespace mygame::sdk
