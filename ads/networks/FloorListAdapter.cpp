/*
 * Walks a list of ad ids for each of three formats, sending one id at a time to the network's
 * bridge and moving on when the bridge reports a failure. start builds the placement records and
 * then subscribes to the bridge's events, which end a walk and answer the callback parked on its
 * record. Interstitial and rewarded ads share the line methods, told apart by the constants kFull
 * and kGift. Loads and events meet in the record's isLoading, isloaded and idxCurrEcpm and in the
 * id last sent. Results of full-screen shows reach their callers through the main-thread queue.
 */
#include "ads/networks/FloorListAdapter.h"

#include <exception>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "ads/orchestration/AdsHelper.h"
#include "platform/engine/Log.h"
#include "sdk/config/ObjectAdsCf.h"
#include "sdk/core/AdsProcessCB.h"
#include "sdk/core/MainThreadQueue.h"
#include "sdk/core/SdkUtil.h"

namespace mygame::sdk {

namespace {

constexpr float kRetryLastIdSeconds = 1.0f;

const char* flag(bool value) { return value ? "True" : "False"; }

// Writes a float without trailing zeros for the log: 2.5 becomes "2.500000" and then "2.5". The
// decimal point stops the trimming, so 100 becomes "100." and then "100", keeping its own zeros.
std::string floatText(float value) {
    std::string text = std::to_string(value);
    while (text.size() > 1 && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// The configuration's own default for one of its floor-list fields: the built-in list of that format.
const char* builtInFloors(std::string ObjectAdsCf::*member) {
    // Finds the configuration field by its member pointer. A field without a default text is
    // passed over, and when none matches the result is an empty text, not null.
    for (const ObjectAdsCf::Field& field : ObjectAdsCf::fieldTable())
        if (field.textMember == member && field.textDefault) return field.textDefault;
    return "";
}

// Hands `action` to the main-thread queue (after `delay` seconds); without a queue the action is lost
// and that is logged.
void queue(std::function<void()> action, float delay = 0.0f) {
    // A delay of zero or less uses the overload without a delay. Just the missing queue is caught
    // here; any other exception goes on to the caller.
    try {
        if (delay > 0.0f) AdsProcessCB::Instance().Enqueue(std::move(action), delay);
        else AdsProcessCB::Instance().Enqueue(std::move(action));
    } catch (const MainThreadQueueMissing& e) {
        SdkUtil::logE(std::string("ads floor-list adapter: a queued call is lost ex=") + e.what());
    }
}

// One queued call of `cb` with `state`, captured now.
void queueReport(const AdCallBack& cb, AD_State state) {
    if (!cb) return;
    // The callback is copied into the action, so its slot on the record may be emptied or refilled
    // before the queue runs without changing who is answered.
    queue([cb, state] { cb(state); });
}

AdCallBack take(AdCallBack& slot) {
    // The slot is set to null explicitly, so later tests of it read as empty and the same callback
    // cannot be answered a second time from there.
    AdCallBack cb = std::move(slot);
    slot = nullptr;
    return cb;
}

// `cb` and then `next`, each called once with the same state.
AdCallBack joined(AdCallBack first, AdCallBack next) {
    // An empty side is dropped here, so the combined function needs no test before it calls. Joins
    // nest: with a parked, then b and c joining, the result calls a, b and c in the order they
    // asked.
    if (!first) return next;
    if (!next) return first;
    return [first = std::move(first), next = std::move(next)](AD_State s) {
        first(s);
        next(s);
    };
}

}  // namespace

// What differs between the interstitial and the rewarded line, held as data. The line methods
// reach the right table and state through the member pointers and the right bridge call through
// the three functions, so a change to a walk is made once for both formats. The two constants are
// static, which lets a delayed action keep a pointer to one.
struct FloorListAdapter::FullLine {
    bool isGift;
    const char* fmt;  // "ads full " / "ads gift "
    const char* key;  // the format's single placement
    AdPlacementTable<AdPlacementFull> AdsBase::*table;
    FullState FloorListAdapter::*state;
    void (*load)(const FloorListBridge&, const std::string& adsId);
    bool (*show)(const FloorListBridge&);
    void (*clear)(const FloorListBridge&);
};

const FloorListAdapter::FullLine FloorListAdapter::kFull{
    false, "ads full ", AdsBase::PLFullDefault, &AdsBase::dicPLFull, &FloorListAdapter::fullState_,
    [](const FloorListBridge& b, const std::string& id) { b.loadFull(id); },
    [](const FloorListBridge& b) { return b.showFull(); },
    [](const FloorListBridge& b) { b.clearCurrFull(); },
};
const FloorListAdapter::FullLine FloorListAdapter::kGift{
    true, "ads gift ", AdsBase::PLGiftDefault, &AdsBase::dicPLGift, &FloorListAdapter::giftState_,
    [](const FloorListBridge& b, const std::string& id) { b.loadGift(id); },
    [](const FloorListBridge& b) { return b.showGift(); },
    [](const FloorListBridge& b) { b.clearCurrGift(); },
};

// adsType is the key sent to the ad manager with banner results and compared with its bnCurrShow.
FloorListAdapter::FloorListAdapter(const FloorListNetwork& net) : net_(net), wordText_(net.word) {
    adsType = net.key;
}

FloorListAdapter::~FloorListAdapter() = default;

FloorListAdapter::FullState& FloorListAdapter::stateOf(const FullLine& line) { return this->*line.state; }

// ---- set-up ----

void FloorListAdapter::AdsAwake() { isEnable = true; }

void FloorListAdapter::InitAds() {
    net_.bridge.Initialize();
    isEnable = true;
}

void FloorListAdapter::start() {
    AdsHelper* helper = advhelper.get();
    if (!helper || !helper->currConfig) return;  // no configuration to build from: the adapter stays idle
    // The records are built before the events are subscribed, so an event finds its record. Each
    // init method catches its own exceptions: one list that fails does not stop the other two, and
    // isInit_ becomes true all the same.
    initBanner();
    initFull();
    initGift();
    isInit_ = true;
    fullAdNetwork = net_.adNetwork;
    giftAdNetwork = net_.adNetwork;
    subscribe();
}

// The event handlers capture a bare `this`, so their subscriptions must not outlive the adapter.
// Emptying adSubs_ also lets a later start subscribe again, since subscribe uses that list as its
// guard.
void FloorListAdapter::onDestroy() {
    isInit_ = false;
    adSubs_.clear();
    failSubs_.clear();
    paidSubs_.clear();
}

void FloorListAdapter::subscribe() {
    // A second start rebuilds the lists but must not add handlers. With two handlers on one event,
    // a single load failure would move the walk on by two ids and skip one.
    if (!adSubs_.empty()) return;
    const FloorListBridge& b = net_.bridge;
    adSubs_.push_back(b.onBNLoaded().subscribe([this] { OnBannerAdLoadedEvent(); }));
    failSubs_.push_back(b.onBNLoadFail().subscribe([this](const std::string& err) { OnBannerAdLoadFailedEvent(err); }));
    // The paid handlers are empty in all three formats: a paid event changes no state here.
    paidSubs_.push_back(b.onBNPaid().subscribe([](int32_t, const std::string&, int64_t) {}));
    adSubs_.push_back(b.onInterstitialLoaded().subscribe([this] { onLineLoaded(kFull); }));
    failSubs_.push_back(
        b.onInterstitialLoadFail().subscribe([this](const std::string& err) { onLineLoadFailed(kFull, err); }));
    adSubs_.push_back(b.onInterstitialShowed().subscribe([this] { onLineDisplayed(kFull); }));
    failSubs_.push_back(
        b.onInterstitialFailedToShow().subscribe([this](const std::string& err) { onLineFailedToShow(kFull, err); }));
    adSubs_.push_back(b.onInterstitialDismissed().subscribe([this] { onLineDismissed(kFull); }));
    paidSubs_.push_back(b.onInterstitialPaid().subscribe([](int32_t, const std::string&, int64_t) {}));
    adSubs_.push_back(b.onRewardLoaded().subscribe([this] { onLineLoaded(kGift); }));
    failSubs_.push_back(b.onRewardLoadFail().subscribe([this](const std::string& err) { onLineLoadFailed(kGift, err); }));
    failSubs_.push_back(
        b.onRewardFailedToShow().subscribe([this](const std::string& err) { onLineFailedToShow(kGift, err); }));
    adSubs_.push_back(b.onRewardShowed().subscribe([this] { onLineDisplayed(kGift); }));
    adSubs_.push_back(b.onRewardDismissed().subscribe([this] { onLineDismissed(kGift); }));
    adSubs_.push_back(b.onRewardReward().subscribe([this] { onReward(); }));
    paidSubs_.push_back(b.onRewardPaid().subscribe([](int32_t, const std::string&, int64_t) {}));
}

// Replaces a format's single record with one built from the current floor text. T is the banner or
// the full-screen record type, and the `if constexpr` branches carry over the fields that the two
// do not share.
template <class T>
void FloorListAdapter::rebuild(AdPlacementTable<T>& table, const char* key, std::string& floors, const char* fallback,
                               const std::string& loadingId) {
    // A text of at most two characters, the empty one included, counts as unset. `floors` refers
    // to the configuration's own string, so the fallback is written there and later rebuilds find
    // it.
    if (floors.size() <= 2) floors = fallback;
    // What a load or show under way needs survives the rebuild: its callbacks, its loading state and
    // round count, the banner's wanted position; the walk goes on at the id it was trying, when the new
    // list still holds it, else from the top at its next failure. Loaded marks go with the old list.
    T* old = table.find(key);
    // Taken before the table is cleared, so a caller waiting for the load moves to the new record
    // instead of vanishing with the old one.
    AdCallBack cbLoad = old ? take(old->cbLoad) : AdCallBack();
    const bool isLoading = old && old->isLoading;
    const int32_t countLoad = old ? old->countLoad : 0;
    const std::string getPlacement = old ? old->getPlacement : std::string();
    [[maybe_unused]] AdCallBack cbShow;
    [[maybe_unused]] bool isShow = false, isRealShow = false;
    [[maybe_unused]] int32_t posBanner = 0;
    if constexpr (std::is_same_v<T, AdPlacementFull>) {
        if (old) cbShow = take(old->cbShow);
    } else {
        if (old) {
            isShow = old->isShow;
            isRealShow = old->isRealShow;
            posBanner = old->posBanner;
        }
    }
    // `old` must not be used from here on: its record leaves the table, and what is needed has
    // been copied out above.
    table.clear();
    T& record = table.add(key);
    record.placement = key;
    record.adECPM.idxHighPriority = -1;
    record.adECPM.listFromDstring(floors);
    record.getPlacement = getPlacement;
    record.cbLoad = std::move(cbLoad);
    record.isLoading = isLoading;
    record.countLoad = countLoad;
    if (isLoading) {
        // Say "b" is being tried and the new list is a, b, c: the index becomes 1 and the next
        // failure tries c. If "b" is gone the index stays -1, and the next failure raises it to 0.
        // An id listed twice takes its last position.
        record.adECPM.idxCurrEcpm = -1;
        for (size_t i = 0; i < record.adECPM.list.size(); ++i)
            if (record.adECPM.list[i].adsId == loadingId) record.adECPM.idxCurrEcpm = static_cast<int32_t>(i);
    }
    if constexpr (std::is_same_v<T, AdPlacementFull>) {
        record.cbShow = std::move(cbShow);
    } else {
        record.isShow = isShow;
        record.isRealShow = isRealShow;
        record.posBanner = posBanner;
    }
}

void FloorListAdapter::initBanner() {
    // The exceptions thrown for a missing manager or configuration are caught a few lines below,
    // so they and a failed parse end in the same log line, and the old record stays if nothing was
    // rebuilt yet.
    try {
        AdsHelper* helper = advhelper.get();
        if (!helper) throw std::runtime_error("no ad manager");
        if (!helper->currConfig) throw std::runtime_error("no ad configuration");
        std::string& floors = helper->currConfig.get()->*net_.bannerFloors;
        SdkUtil::logd("ads bn " + word() + " stepFloorECPMBanner=" + floors);
        rebuild(dicPLBanner, PLBnDefault, floors, builtInFloors(net_.bannerFloors), bannerLoadingId_);
    } catch (const std::exception& e) {
        engine::Log::debug(std::string(net_.initBannerEx) + e.what());
    }
}

void FloorListAdapter::initFull() {
    try {
        AdsHelper* helper = advhelper.get();
        if (!helper) throw std::runtime_error("no ad manager");
        if (!helper->currConfig) throw std::runtime_error("no ad configuration");
        std::string& floors = helper->currConfig.get()->*net_.fullFloors;
        SdkUtil::logd("ads full " + word() + " stepFloorECPMFull=" + floors);
        rebuild(dicPLFull, PLFullDefault, floors, builtInFloors(net_.fullFloors), fullState_.loadingId);
    } catch (const std::exception& e) {
        engine::Log::debug(std::string(net_.initFullEx) + e.what());
    }
}

void FloorListAdapter::initGift() {
    try {
        AdsHelper* helper = advhelper.get();
        if (!helper) throw std::runtime_error("no ad manager");
        if (!helper->currConfig) throw std::runtime_error("no ad configuration");
        std::string& floors = helper->currConfig.get()->*net_.giftFloors;
        SdkUtil::logd("ads gift " + word() + " stepFloorECPMGift=" + floors);
        // The id last sent for this format, which lets a running rewarded walk find its place in
        // the new list.
        rebuild(dicPLGift, PLGiftDefault, floors, builtInFloors(net_.giftFloors), giftState_.loadingId);
    } catch (const std::exception& e) {
        engine::Log::debug(std::string(net_.initGiftEx) + e.what());
    }
}

// ---- banner ----

void FloorListAdapter::failBannerNow(AdCallBack cb) {
    // The caller is answered before the manager is told, and the manager is looked up after that
    // call, since the callback may have changed what is alive.
    report(cb, AD_State::AD_LOAD_FAIL);
    if (AdsHelper* helper = advhelper.get()) helper->onBannerLoadFail(adsType);
}

void FloorListAdapter::failBannerQueued(AdCallBack cb) {
    // Captures the manager handle and the type but not `this`, so the action can still run once
    // the adapter is gone.
    queue([cb = std::move(cb), helper = advhelper, type = adsType] {
        report(cb, AD_State::AD_LOAD_FAIL);
        if (AdsHelper* h = helper.get()) h->onBannerLoadFail(type);
    });
}

void FloorListAdapter::loadBanner(std::string placement, AdCallBack cb) {
    if (!net_.yandexLines) SdkUtil::logd("ads bn " + word() + " loadBanner");
    AdPlacementBanner* adpl = getPlBanner(placement, 0);
    if (!adpl) {
        // Without a record, a load that brings no callback ends silently: neither a log line nor a
        // report to the manager.
        if (cb) {
            SdkUtil::logd("ads bn " + word() + " loadBanner not pl");
            failBannerNow(std::move(cb));
        }
        return;
    }
    SdkUtil::logd("ads bn " + word() + " loadBanner");
    // A load without a callback leaves the parked one in place, so it does not cut off an earlier
    // caller. The answer to a replaced caller is queued, so that caller's code cannot change the
    // record in the middle of this method.
    if (cb) {
        // The newest caller hears the load; one it replaces is told the load is not for it.
        if (AdCallBack replaced = take(adpl->cbLoad)) failBannerQueued(std::move(replaced));
        adpl->cbLoad = std::move(cb);
    }
    // The running walk is not restarted: it keeps its place in the list, and its result goes to
    // the callback parked above.
    if (adpl->isLoading) {
        SdkUtil::logd("ads bn " + word() + " loadBanner isProcessShow");
        return;
    }
    adpl->countLoad = 0;
    adpl->adECPM.idxCurrEcpm = 0;
    tryLoadBanner(adpl);
}

void FloorListAdapter::tryLoadBanner(AdPlacementBanner* adpl) {
    if (!adpl) {
        SdkUtil::logd("ads bn " + word() + " tryLoadBanner not pl");
        return;
    }
    AdECPMs& waterfall = adpl->adECPM;
    // isLoading is cleared and the callback taken off before the report, so a callback that loads
    // again meets a record at rest.
    if (waterfall.list.empty()) {
        SdkUtil::logd("ads bn " + word() + " tryLoadBanner not id");
        adpl->isLoading = false;
        failBannerNow(take(adpl->cbLoad));
        return;
    }
    // Brings an index outside the list back to the top, such as the -1 that rebuild leaves, or 4
    // in a list of three ids.
    if (waterfall.idxCurrEcpm < 0 || static_cast<size_t>(waterfall.idxCurrEcpm) >= waterfall.list.size())
        waterfall.idxCurrEcpm = 0;
    const std::string id = waterfall.list[static_cast<size_t>(waterfall.idxCurrEcpm)].adsId;
    SdkUtil::logd("ads bn " + word() + " tryLoadBanner = " + id + ", idxCurrEcpm=" + std::to_string(waterfall.idxCurrEcpm));
    // Set before the bridge is called, so an event raised from inside that call already finds the
    // walk running and knows which id it is about.
    adpl->isLoading = true;
    adpl->isloaded = false;
    bannerLoadingId_ = id;
    const AdsHelper* helper = advhelper.get();
    const int orien = static_cast<int>(helper ? helper->bnOrien : App_Open_ad_Orien::Orien_Portraid);
    // The same bridge call serves loading and showing, so even a plain load passes a position and
    // a width. A banner that nobody asked to show is hidden again by OnBannerAdLoadedEvent.
    net_.bridge.showBanner(id, adpl->posBanner, bnWidth, orien, SdkUtil::isiPad(), _membnDxCenter);
    SdkUtil::logd("ads bn " + word() + " tryLoadBanner1 _membnDxCenter=" + floatText(_membnDxCenter));
}

// Returns true just when an id already marked as loaded is sent to the bridge at once. After false
// the banner may still appear: isShow stays set, and a walk that succeeds later puts it on screen.
bool FloorListAdapter::showBanner(std::string placement, int pos, int width, int maxH, AdCallBack cb, float dxCenter,
                                  bool highP) {
    (void)maxH;
    (void)highP;
    AdPlacementBanner* adpl = getPlBanner(placement, 0);
    if (!adpl) {
        SdkUtil::logd("ads bn " + word() + " showBanner not pl");
        failBannerNow(std::move(cb));
        return false;
    }
    AdECPMs& waterfall = adpl->adECPM;
    // A running walk must keep its index. If it stood at 2 and were set to 0 here, its next
    // failure would go back to id 1, which has already failed.
    if (!adpl->isLoading) waterfall.idxCurrEcpm = 0;
    SdkUtil::logd("ads bn " + word() + " showBanner pos=" + std::to_string(pos) + ", dxCenter=" + floatText(dxCenter) +
                  ", idxCurrEcpm=" + std::to_string(waterfall.idxCurrEcpm) +
                  ", countecpm=" + std::to_string(waterfall.list.size()));
    // The wish is stored before anything is sent: the loaded event reads isShow, and each later
    // step of the walk reads the position, width and offset from these fields.
    adpl->isShow = true;
    adpl->posBanner = pos;
    bnWidth = width;
    _membnDxCenter = dxCenter;
    // The id under way will appear by itself once it loads, so the bridge just needs the new
    // position.
    if (adpl->isLoading) {
        SdkUtil::logd("ads bn " + word() + " showBanner isprocess show dxCenter=" + floatText(dxCenter));
        net_.bridge.setBannerPos(pos, width, dxCenter);
        return false;
    }
    // List order decides: with the second and third ids marked, the second is shown.
    for (size_t i = 0; i < waterfall.list.size(); ++i) {
        const AdECPMItem& item = waterfall.list[i];
        if (!item.isLoaded) continue;
        adpl->isRealShow = true;
        SdkUtil::logd("ads bn " + word() + " showBanner show pre loaded adsid=" + item.adsId + ", idx=" +
                      std::to_string(i) + ", dxCenter=" + floatText(dxCenter));
        const AdsHelper* helper = advhelper.get();
        const int orien = static_cast<int>(helper ? helper->bnOrien : App_Open_ad_Orien::Orien_Portraid);
        // isLoading stays false for this send. That is how OnBannerAdLoadFailedEvent recognises a
        // failed repeat show and drops the marks instead of moving a walk.
        net_.bridge.showBanner(item.adsId, pos, width, orien, SdkUtil::isiPad(), dxCenter);
        report(cb, AD_State::AD_SHOW);
        return true;
    }
    loadBanner(std::move(placement), std::move(cb));
    return false;
}

void FloorListAdapter::hideBanner() {
    SdkUtil::logd("ads bn " + word() + " hideBanner");
    // A walk in progress is left running. When its id loads, the loaded event finds isShow false
    // and hides the banner again.
    for (const auto& record : dicPLBanner.records()) {
        record->isShow = false;
        record->isRealShow = false;
    }
    net_.bridge.hideBanner();
}

void FloorListAdapter::destroyBanner() {
    for (const auto& record : dicPLBanner.records()) {
        record->isShow = false;
        record->isRealShow = false;
        // This is what sets it apart from hideBanner: the record's loaded flag goes too. The marks
        // on the single ids, which showBanner reads, are not touched.
        record->isloaded = false;
    }
    net_.bridge.hideBanner();
}

void FloorListAdapter::OnBannerAdLoadedEvent() {
    AdPlacementBanner* adpl = dicPLBanner.find(PLBnDefault);
    if (!net_.yandexLines) SdkUtil::logd("ads bn " + word() + " OnBannerAdLoadedEvent");
    else SdkUtil::logd("ads bn " + word() + (adpl ? " OnBannerAdLoadedEvent" : " notpl OnBannerAdLoadedEvent"));
    AdsHelper* helper = advhelper.get();
    if (adpl) {
        // A loaded event outside a walk comes from a banner sent again from its mark, so there is
        // no new id to mark.
        if (adpl->isLoading) {
            // The id that loaded is the one last sent, wherever a rebuild moved it.
            for (AdECPMItem& item : adpl->adECPM.list)
                if (item.adsId == bannerLoadingId_) item.isLoaded = true;
        }
        adpl->isLoading = false;
        adpl->isloaded = true;
        adpl->countLoad = 0;
        if (adpl->isShow) {
            adpl->isRealShow = true;
            // Other networks' banners are hidden just when the manager currently shows this
            // network; otherwise a late load here would remove the banner that took its place.
            if (helper && helper->bnCurrShow == adsType) {
                if (!net_.yandexLines) SdkUtil::logd("ads bn " + word() + " OnBannerAdLoadedEvent hide other");
                helper->hideOtherBanner(adsType);
            }
        } else {
            // The controller shows what it loads; nobody wants this banner on screen any more.
            adpl->isRealShow = false;
            net_.bridge.hideBanner();
        }
        // Answered after the flags are settled, so a callback may call showBanner or loadBanner
        // and find the finished state.
        report(take(adpl->cbLoad), AD_State::AD_LOAD_OK);
    }
    // The manager is looked up again because the callback above may have changed it. It is told
    // even when there is no record.
    if (AdsHelper* now = advhelper.get()) now->onBannerLoadOk(adsType);
}

void FloorListAdapter::OnBannerAdLoadFailedEvent(const std::string& err) {
    AdPlacementBanner* adpl = dicPLBanner.find(PLBnDefault);
    if (net_.yandexLines && !adpl) SdkUtil::logd("ads bn " + word() + " notpl OnBannerAdLoadFailedEvent=" + err);
    else SdkUtil::logd("ads bn " + word() + " OnBannerAdLoadFailedEvent=" + err);
    if (!adpl) return;
    if (!adpl->isLoading) {
        // A banner sent again from its loaded mark failed: the marks no longer hold.
        if (net_.yandexLines) SdkUtil::logd("ads bn " + word() + " notpl OnBannerAdLoadFailedEvent not loading");
        for (AdECPMItem& item : adpl->adECPM.list) item.isLoaded = false;
        adpl->isloaded = false;
        adpl->isRealShow = false;
        if (AdsHelper* helper = advhelper.get()) helper->onBannerLoadFail(adsType);
        return;
    }
    AdECPMs& waterfall = adpl->adECPM;
    const int32_t count = static_cast<int32_t>(waterfall.list.size());
    const int32_t last = count - 1;
    // With three ids `last` is 2: a failure at index 0 tries 1, a failure at 1 tries 2, and a
    // failure at 2 ends the walk below.
    if (waterfall.idxCurrEcpm < last) {
        waterfall.idxCurrEcpm += 1;
        // A next id that still carries its loaded mark from an earlier walk is not requested
        // again. The walk ends there as a success, and showBanner can send that id.
        if (!waterfall.list[static_cast<size_t>(waterfall.idxCurrEcpm)].isLoaded) {
            tryLoadBanner(adpl);
            return;
        }
        if (net_.yandexLines)
            SdkUtil::logd("ads bn " + word() + " OnBannerAdLoadFailedEvent finish1 load-" +
                          std::to_string(waterfall.idxCurrEcpm) + "-" + std::to_string(count));
        waterfall.idxCurrEcpm = 0;
        adpl->isLoading = false;
        // The callback leaves the record now and is answered later. The walk is already closed, so
        // a load asked for before the action runs starts a new walk with its own callback.
        queue([cb = take(adpl->cbLoad), helper = advhelper, type = adsType] {
            report(cb, AD_State::AD_LOAD_OK);
            if (AdsHelper* h = helper.get()) h->onBannerLoadOk(type);
        });
        return;
    }
    if (net_.yandexLines)
        SdkUtil::logd("ads bn " + word() + " OnBannerAdLoadFailedEvent finish2 load-" + std::to_string(last) + "-" +
                      std::to_string(count));
    // A banner's last id gets no delayed retry, unlike the full-screen lines: the walk fails and
    // the next load starts from the top.
    waterfall.idxCurrEcpm = 0;
    adpl->isLoading = false;
    failBannerQueued(take(adpl->cbLoad));
}

// ---- interstitials and rewarded ads ----

void FloorListAdapter::loadFull(std::string placement, AdCallBack cb) { loadLine(kFull, placement, std::move(cb)); }
// The public entry points for both formats just choose the line constant; the behaviour sits in
// the shared line methods.
void FloorListAdapter::loadGift(std::string placement, AdCallBack cb) { loadLine(kGift, placement, std::move(cb)); }
void FloorListAdapter::tryLoadFull(AdPlacementFull* adpl) { tryLoadLine(kFull, adpl); }
void FloorListAdapter::tryloadGift(AdPlacementFull* adpl) { tryLoadLine(kGift, adpl); }
int FloorListAdapter::getFullLoaded(std::string placement) { return loadedLine(kFull, placement); }
int FloorListAdapter::getGiftLoaded(std::string placement) { return loadedLine(kGift, placement); }
void FloorListAdapter::clearCurrFull(std::string placement) { clearLine(kFull, placement); }
void FloorListAdapter::clearCurrGift(std::string placement) { clearLine(kGift, placement); }

bool FloorListAdapter::showFull(std::string placement, bool isShow2, float timeDelay, AdCallBack cb) {
    // Stored before the show is tried, so the mark changes even when showLine refuses.
    isFull2 = isShow2;
    return showLine(kFull, placement, timeDelay, std::move(cb));
}

bool FloorListAdapter::showGift(std::string placement, float timeDelay, AdCallBack cb) {
    return showLine(kGift, placement, timeDelay, std::move(cb));
}

void FloorListAdapter::loadLine(const FullLine& line, const std::string& placement, AdCallBack cb) {
    const std::string fmt = line.fmt;
    const char* op = line.isGift ? " loadGift" : " loadFull";
    if (line.isGift && net_.yandexLines) SdkUtil::logd(fmt + word() + op);
    AdPlacementFull* adpl = line.isGift ? getPlGift(placement) : getPlFull(placement, false);
    if (!adpl) {
        SdkUtil::logd(fmt + placement + " " + word() + op + " not placement");
        report(cb, AD_State::AD_LOAD_FAIL);
        return;
    }
    if (!(line.isGift && net_.yandexLines))
        SdkUtil::logd(fmt + placement + " " + word() + op + " type=" + std::to_string(adsType));
    // A loaded ad and a running walk both stop a second request. Without this test the bridge
    // would get a new id while the state still described the previous one.
    if (adpl->isloaded || adpl->isLoading) {
        const bool withPlacement = !line.isGift && !net_.yandexLines;
        SdkUtil::logd(fmt + (withPlacement ? placement + " " : std::string()) + word() + op + " isloading=" +
                      flag(adpl->isLoading) + " or isloaded=" + flag(adpl->isloaded));
        // A caller asking while the walk runs (its 1 s retry wait included) hears that walk's result.
        if (adpl->isLoading && cb) adpl->cbLoad = joined(std::move(adpl->cbLoad), std::move(cb));
        return;
    }
    // A new walk starts at the first id with its full number of retries, whatever the last one
    // used up.
    adpl->countLoad = 0;
    adpl->adECPM.idxCurrEcpm = 0;
    adpl->cbLoad = std::move(cb);
    tryLoadLine(line, adpl);
}

void FloorListAdapter::tryLoadLine(const FullLine& line, AdPlacementFull* adpl) {
    if (!adpl) return;
    FullState& state = stateOf(line);
    // An attempt cancels a retry that is still waiting. The queued action then finds false and
    // does nothing; otherwise the same walk would send two requests at once.
    state.retryWaiting = false;
    const std::string fmt = line.fmt;
    const char* op = line.isGift ? " tryloadGift" : " tryLoadFull";
    AdECPMs& waterfall = adpl->adECPM;
    // An empty list ends at once with a failure, and the flags are cleared first so that the
    // callback may ask again.
    if (waterfall.list.empty()) {
        SdkUtil::logd(fmt + word() + op + " not id");
        adpl->isLoading = false;
        adpl->isloaded = false;
        report(take(adpl->cbLoad), AD_State::AD_LOAD_FAIL);
        return;
    }
    // Covers the -1 that rebuild leaves when the id being tried is no longer in the list, and an
    // index beyond a shorter list.
    if (waterfall.idxCurrEcpm < 0 || static_cast<size_t>(waterfall.idxCurrEcpm) >= waterfall.list.size())
        waterfall.idxCurrEcpm = 0;
    const std::string id = waterfall.list[static_cast<size_t>(waterfall.idxCurrEcpm)].adsId;
    const std::string index = std::to_string(waterfall.idxCurrEcpm);
    if (!line.isGift) SdkUtil::logd(fmt + word() + op + "=" + id + ", idxCurrEcpmFull=" + index);
    else if (!net_.yandexLines) SdkUtil::logd(fmt + word() + op + "=" + id + ", idxCurrEcpm=" + index);
    else SdkUtil::logd(fmt + word() + op + " =" + id + ", idxCurrEcpmGift=" + index);
    // countLoad grows just when the last id is retried, not when the walk moves between ids. Were
    // toTryLoad 2, the last id would be sent with counts 0 and 1; the second failure raises the
    // count to 2 and the walk ends as failed.
    if (adpl->countLoad < toTryLoad) {
        if (!line.isGift) SdkUtil::logd((net_.yandexLines ? "ads " : fmt) + word() + op + " load idLoad=" + id);
        else if (!net_.yandexLines) SdkUtil::logd(fmt + word() + op + " load idLoad=" + id);
        // Set before the bridge call, so an event that arrives during it is matched to this
        // attempt.
        adpl->isLoading = true;
        adpl->isloaded = false;
        state.loadingId = id;
        line.load(net_.bridge, id);
        return;
    }
    SdkUtil::logd(fmt + word() + op + " over try");
    adpl->isLoading = false;
    report(take(adpl->cbLoad), AD_State::AD_LOAD_FAIL);
}

void FloorListAdapter::onLineLoaded(const FullLine& line) {
    const std::string fmt = line.fmt;
    const std::string what = !line.isGift       ? " HandleInterstitialLoaded"
                             : net_.yandexLines ? " HandleRewardBasedVideoLoaded"
                                                : " OnRewardedAdLoadedEvent";
    if (AdPlacementFull* adpl = (this->*line.table).find(line.key)) {
        SdkUtil::logd(fmt + word() + what +
                      (line.isGift ? std::string() : " idxCurrEcpmFull=" + std::to_string(adpl->adECPM.idxCurrEcpm)));
        // A load that succeeds during the retry wait ends the walk; clearing the mark makes the
        // queued retry do nothing when it runs.
        stateOf(line).retryWaiting = false;
        adpl->countLoad = 0;
        adpl->isLoading = false;
        adpl->isloaded = true;
        // The callback is answered last, when isloaded is already true, so it may show the ad
        // straight away.
        report(take(adpl->cbLoad), AD_State::AD_LOAD_OK);
    }
    SdkUtil::logd(fmt + word() + what + " 1");
}

void FloorListAdapter::onLineLoadFailed(const FullLine& line, const std::string& err) {
    const std::string fmt = line.fmt;
    const std::string what = !line.isGift       ? " HandleInterstitialFailedToLoad"
                             : net_.yandexLines ? " HandleRewardBasedVideoFailedToLoad"
                                                : " OnRewardedAdFailedEvent";
    SdkUtil::logd(fmt + word() + what + "=" + err);
    FullState& state = stateOf(line);
    AdPlacementFull* adpl = (this->*line.table).find(line.key);
    if (!adpl) {
        if (net_.yandexLines) SdkUtil::logd(fmt + word() + what + " 1");
        return;
    }
    // During the retry wait isLoading is true although no request is out, so both flags are
    // needed. With isLoading alone, a stray failure would queue a second retry.
    if (!adpl->isLoading || state.retryWaiting) {
        // No attempt is out: a stray report moves no walk.
        adpl->isloaded = false;
        SdkUtil::logd(fmt + word() + what + " 1");
        return;
    }
    adpl->isLoading = false;
    adpl->isloaded = false;
    AdECPMs& waterfall = adpl->adECPM;
    const int32_t last = static_cast<int32_t>(waterfall.list.size()) - 1;
    // Moving to the next id happens at once and leaves countLoad alone. With three ids, failures
    // at 0 and 1 go on to 1 and 2, and a failure at 2 takes the retry branch.
    if (waterfall.idxCurrEcpm < last) {
        if (line.isGift)
            SdkUtil::logd(fmt + word() + " OnRewardedAdFailedEvent load other ecpm idxCurrEcpmGift=" +
                          std::to_string(waterfall.idxCurrEcpm) + ", count=" + std::to_string(waterfall.list.size()));
        waterfall.idxCurrEcpm += 1;
        tryLoadLine(line, adpl);
    } else {
        // The last id is tried again 1 s later; the walk stays loading meanwhile, so a load asked in
        // between joins it.
        adpl->isLoading = true;
        state.retryWaiting = true;
        // The line constant is static, so this pointer is still valid when the action runs.
        const FullLine* which = &line;
        // The weak handle ends the action if the adapter was destroyed during the wait.
        // retryWaiting is tested again because an attempt or a loaded event may have cleared it
        // meanwhile.
        queue(
            [self = engine::Weak<FloorListAdapter>(this), which] {
                FloorListAdapter* ads = self.get();
                if (!ads || !ads->stateOf(*which).retryWaiting) return;
                // Looked up afresh, since a rebuild during the wait replaces the record and a kept
                // pointer would be stale.
                AdPlacementFull* record = (ads->*which->table).find(which->key);
                if (!record) {
                    ads->stateOf(*which).retryWaiting = false;
                    return;
                }
                // Raised before the attempt, because tryLoadLine compares it with toTryLoad to
                // decide whether to send the id again or give up.
                record->countLoad += 1;
                ads->tryLoadLine(*which, record);
            },
            kRetryLastIdSeconds);
    }
    SdkUtil::logd(fmt + word() + what + " 1");
}

int FloorListAdapter::loadedLine(const FullLine& line, const std::string& placement) {
    const std::string fmt = line.fmt;
    const char* op = line.isGift ? " getGiftLoaded" : " getFullLoaded";
    if (!line.isGift || net_.yandexLines) SdkUtil::logd(fmt + word() + op);
    AdPlacementFull* adpl = line.isGift ? getPlGift(placement) : getPlFull(placement, true);
    // An unknown placement counts as not loaded, so showLine and clearLine need just one test for
    // both cases.
    if (!adpl) {
        SdkUtil::logd(fmt + placement + " " + word() + op + " not pl");
        return 0;
    }
    return adpl->isloaded ? 1 : 0;
}

void FloorListAdapter::clearLine(const FullLine& line, const std::string& placement) {
    // Leaves early unless an ad is loaded, so clearing does not disturb a walk that is still
    // running.
    if (loadedLine(line, placement) != 1) return;
    line.clear(net_.bridge);
    // Looked up again after the bridge call instead of relying on a pointer from before it.
    AdPlacementFull* adpl = line.isGift ? getPlGift(placement) : getPlFull(placement, true);
    if (adpl) adpl->isloaded = false;
}

// Returns true once a loaded ad has been accepted for showing, before it is known to be on screen.
// What follows comes as events: displayed, failed to show or dismissed. A refusal is told by the
// false result alone, without calling `cb`.
bool FloorListAdapter::showLine(const FullLine& line, const std::string& placement, float timeDelay, AdCallBack cb) {
    const std::string fmt = line.fmt;
    const std::string type = std::to_string(adsType);
    const char* op = line.isGift ? " showGift" : " showFull";
    if (!line.isGift)
        SdkUtil::logd(fmt + (net_.yandexLines ? std::string() : placement + " ") + word() + op + " type=" + type +
                      " timeDelay=" + floatText(timeDelay));
    else if (!net_.yandexLines) SdkUtil::logd(fmt + word() + op + " type=" + type + " timeDelay=" + floatText(timeDelay));
    else SdkUtil::logd(fmt + word() + op + " timeDelay=" + floatText(timeDelay));
    AdPlacementFull* adpl = line.isGift ? getPlGift(placement) : getPlFull(placement, true);
    if (!adpl) return false;
    FullState& state = stateOf(line);
    // Uses the record's own placement name, which may differ from the one asked for.
    if (loadedLine(line, adpl->placement) == 0) {
        // Refused. The callback of a show still on screen stays with it.
        if (!state.showing) adpl->cbShow = nullptr;
        return false;
    }
    SdkUtil::logd(fmt + (line.isGift || net_.yandexLines ? std::string() : placement + " ") + word() + op +
                  " type=" + type);
    adpl->countLoad = 0;
    // The callback, the showing mark and the flags are set before the bridge is called, so an
    // event raised from within the show finds them ready.
    adpl->cbShow = std::move(cb);
    state.showing = true;
    if (line.isGift) isRewardCom = false;  // only this show's reward counts
    // With the flag cleared, loadLine accepts a new load while this ad is still on screen. The
    // closing handlers then leave both flags alone, because they describe that newer load.
    if (net_.showClearsLoaded) adpl->isloaded = false;
    if (timeDelay > 0.0f) {
        // Captures a copy of the bridge table and a plain function, not `this`, so the delayed
        // show does not depend on the adapter's lifetime.
        queue([bridge = net_.bridge, show = line.show] { show(bridge); }, timeDelay);
    } else {
        line.show(net_.bridge);
    }
    return true;
}

void FloorListAdapter::onLineDisplayed(const FullLine& line) {
    const std::string fmt = line.fmt;
    AdPlacementFull* adpl = (this->*line.table).find(line.key);
    if (!line.isGift) {
        SdkUtil::logd(fmt + word() + " HandleInterstitialOpened");
        // The callback is copied and stays on the record, because the closing event still has to
        // reach it.
        if (adpl) queueReport(adpl->cbShow, AD_State::AD_SHOW);
        return;
    }
    const std::string what = net_.yandexLines ? " HandleRewardBasedVideoOpened" : " OnRewardedAdDisplayedEvent";
    if (adpl) {
        SdkUtil::logd(fmt + word() + what);
        adpl->countLoad = 0;
        if (adpl->cbShow) {
            SdkUtil::logd(fmt + word() + what + "1");
            queueReport(adpl->cbShow, AD_State::AD_SHOW);
        }
    }
    SdkUtil::logd(fmt + word() + what + "2");
}

void FloorListAdapter::onLineFailedToShow(const FullLine& line, const std::string& err) {
    const std::string fmt = line.fmt;
    AdPlacementFull* adpl = (this->*line.table).find(line.key);
    AdsHelper* helper = advhelper.get();
    // Cleared first, so a show refused from now on may drop the parked callback.
    stateOf(line).showing = false;
    // Where an accepted show already cleared the loaded flag, the flags belong to a newer load.
    const bool ownsFlags = !net_.showClearsLoaded;
    if (!line.isGift) {
        SdkUtil::logd(fmt + word() + " onInterstitialFailedToShow=" + err);
        if (adpl) {
            if (ownsFlags) {
                adpl->isloaded = false;
                adpl->isLoading = false;
            }
            if (adpl->cbShow) {
                // The manager is told at once while the caller's answer is queued, so the manager
                // knows of the close before the caller reacts.
                if (helper) helper->onCloseFullGift(true);
                queueReport(adpl->cbShow, AD_State::AD_SHOW_FAIL);  // kept: a following close still reaches it
            }
        }
        // Called with or without a record, so the close is passed on even when there is nobody to
        // answer.
        onFullClose(PLFullDefault);
        return;
    }
    if (net_.yandexLines) SdkUtil::logd(fmt + word() + " HandleRewardBasedVideoFailToShow=" + err);
    if (adpl) {
        if (!net_.yandexLines) SdkUtil::logd(fmt + word() + " OnRewardedAdFailedToDisplayEvent=" + err);
        if (ownsFlags) {
            adpl->isLoading = false;
            adpl->isloaded = false;
        }
        // Taken off the record here, unlike the interstitial's: a dismissal that follows finds no
        // callback and reports nothing more.
        if (AdCallBack cb = take(adpl->cbShow)) {
            if (helper) helper->onCloseFullGift(false);
            SdkUtil::logd(fmt + word() + " _cbAD fail");
            // Two reports in a fixed order: the reward is refused first, then the show is reported
            // as failed.
            queueReport(cb, AD_State::AD_REWARD_FAIL);
            queueReport(cb, AD_State::AD_SHOW_FAIL);
        }
    }
    onGiftClose(PLGiftDefault);
}

void FloorListAdapter::onReward() {
    SdkUtil::logd("ads gift " + word() +
                  (net_.yandexLines ? " HandleRewardBasedVideoRewarded" : " OnRewardedAdReceivedRewardEvent"));
    // Just notes the reward; the caller hears of it when the ad is dismissed. The reward event
    // must therefore come before the dismissal to count.
    isRewardCom = true;
}

void FloorListAdapter::onLineDismissed(const FullLine& line) {
    const std::string fmt = line.fmt;
    AdPlacementFull* adpl = (this->*line.table).find(line.key);
    AdsHelper* helper = advhelper.get();
    stateOf(line).showing = false;
    const bool ownsFlags = !net_.showClearsLoaded;
    if (!line.isGift) {
        if (adpl) {
            if (helper) helper->onCloseFullGift(true);
            if (ownsFlags) {
                adpl->isloaded = false;
                adpl->isLoading = false;
            }
            // The close is the last report of a show, so the callback leaves the record here.
            queueReport(take(adpl->cbShow), AD_State::AD_CLOSE);
            // Where a newer load may be running during the show, its retry count must survive this
            // close; resetting it would grant that walk extra retries.
            if (ownsFlags || !adpl->isLoading) adpl->countLoad = 0;
        }
        onFullClose(PLFullDefault);
        SdkUtil::logd(fmt + word() + " HandleInterstitialClosed 1");
        return;
    }
    if (net_.yandexLines) SdkUtil::logd(fmt + word() + " HandleRewardBasedVideoClosed");
    if (adpl) {
        if (!net_.yandexLines) SdkUtil::logd(fmt + word() + " OnRewardedAdDismissedEvent");
        if (ownsFlags) {
            adpl->isLoading = false;
            adpl->isloaded = false;
        }
        // Without a callback, because the show already failed or none was given, neither the
        // reward result nor the close is reported.
        if (AdCallBack cb = take(adpl->cbShow)) {
            if (helper) helper->onCloseFullGift(false);
            SdkUtil::logd(fmt + word() + " _cbAD != null");
            // A reward followed by a dismissal gives AD_REWARD_OK and then AD_CLOSE; a dismissal
            // alone gives AD_REWARD_FAIL and then AD_CLOSE.
            if (isRewardCom) {
                SdkUtil::logd(fmt + word() + " _cbAD reward");
                queueReport(cb, AD_State::AD_REWARD_OK);
            } else {
                SdkUtil::logd(fmt + word() + " _cbAD fail");
                queueReport(cb, AD_State::AD_REWARD_FAIL);
            }
            queueReport(cb, AD_State::AD_CLOSE);
        }
        if (ownsFlags || !adpl->isLoading) adpl->countLoad = 0;
    }
    onGiftClose(PLGiftDefault);
    // Cleared after the result has been read, so this show's reward does not carry over to a later
    // dismissal.
    isRewardCom = false;
    SdkUtil::logd(fmt + word() + (net_.yandexLines ? " HandleRewardBasedVideoClosed 3" : " OnRewardedAdDismissedEvent1"));
}

}  // namespace mygame::sdk
