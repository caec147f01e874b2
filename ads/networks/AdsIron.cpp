/*
 * Takes the ironSource adapter from creation through consent to the SDK start, and brings the
 * SDK's reports to the main thread. InitAds and the consent callback can both ask for the start;
 * they meet in checkInit, which holds a request back until InitAds has allowed it and lets one
 * through per process. The process-wide flags guard that one-time work across adapters. SDK
 * handlers hold a weak handle and queue their work, so a report reaches the adapter only in a
 * queued action.
 */
#include "ads/networks/AdsIron.h"

#include <exception>
#include <utility>

#include "ads/orchestration/AdsHelper.h"
#include "ads/orchestration/GameAdsHelperBridge.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/sdks/ironsource/IronSource.h"
#include "sdk/core/AdsProcessCB.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SdkUtil.h"

namespace mygame::sdk {

namespace {

using vendor::ironsource::AdInfo;
using vendor::ironsource::Error;
using vendor::ironsource::ImpressionData;
using vendor::ironsource::IronSource;

// Longest wait for a consent answer; after it the start goes ahead without one.
constexpr double kWaitInitSeconds = 30.0;
constexpr double kWait4AllowInitSeconds = 0.5;
constexpr float kAfterStartSeconds = 0.1f;
constexpr size_t kMinConsentLength = 6;

// The process-wide state of the adapter (one per engine, this system's process).
struct IronProcessState {
    bool isInitAds = false;   // InitAds did its one-time work
    bool isCallInit = false;  // the SDK start was asked for
    bool claimed = false;     // an AdsIron serves this process
};

IronProcessState& processState() { return engine::Engine::get().subsystem<IronProcessState>(); }

const char* boolText(bool value) { return value ? "True" : "False"; }

// Erases the subscription's type so that different events fit in one container. The shared pointer
// still runs the real Subscription destructor when its last owner goes, so clearing the container
// ends the subscriptions.
template <class Subscription>
std::shared_ptr<void> keep(Subscription subscription) {
    return std::make_shared<Subscription>(std::move(subscription));
}

}  // namespace

bool AdsIron::isInitAds() { return processState().isInitAds; }
bool AdsIron::isCallInit() { return processState().isCallInit; }

AdsIron::AdsIron() {
    adsType = kNetworkKey;
    toTryLoad = 1;
}

AdsIron::~AdsIron() = default;

// ---- main-thread hand-over ----

void AdsIron::queue(std::function<void()> action, float delay) {
    try {
        if (delay > 0.0f) AdsProcessCB::Instance().Enqueue(std::move(action), delay);
        else AdsProcessCB::Instance().Enqueue(std::move(action));
    } catch (const MainThreadQueueMissing& e) {
        engine::Log::error(std::string("mysdk: ads iron a queued call is lost ex=") + e.what());
    }
}

// The action holds the callback and the state but not the adapter, so the caller still gets its
// answer when the adapter is destroyed before the queue runs.
void AdsIron::queueState(const AdCallBack& cb, AD_State state) {
    if (!cb) return;
    queue([cb, state] { cb(state); });
}

// An object marked for destruction counts as gone even while the handle still finds it.
AdsIron* AdsIron::live(const engine::Weak<AdsIron>& self) {
    AdsIron* me = self.get();
    return me && !me->destroyPending() ? me : nullptr;
}

// The calling thread only copies the weak handle; it is resolved when the action runs, so an
// adapter destroyed in between is skipped.
void AdsIron::toMain(const engine::Weak<AdsIron>& self, std::function<void(AdsIron&)> work) {
    queue([self, work = std::move(work)] {
        if (AdsIron* me = live(self)) work(*me);
    });
}

// ---- creation, start-up and consent ----

void AdsIron::AdsAwake() {
    IronProcessState& state = processState();
    if (state.claimed) {
        // The SDK and its handlers belong to the adapter that came first; this one serves nothing.
        inert_ = true;
        isEnable = false;
        engine::Log::debug("mysdk: ads iron another adapter already serves ironSource in this process; this one stays inert");
        return;
    }
    state.claimed = true;
    // The handler captures the raw `this`, so consentSub_ has to be reset before the adapter is
    // freed; onDestroy does that.
    consentSub_ = keep(GameAdsHelperBridge::CBRequestGDPR.subscribe(
        [this](int32_t st, std::string des) { onShowCmp(st, des); }));
    isEnable = true;
}

void AdsIron::onDestroy() {
    // Unsubscribing waits for a handler running on the SDK's thread; reports already queued find the
    // adapter gone through their weak handle.
    sdkSubs_.clear();
    consentSub_.reset();
}

// Once checkInit has started the SDK, calls stay with the instance it started; before that they go
// to the current one, which may be null.
std::shared_ptr<IronSource> AdsIron::sdk() const { return sdk_ ? sdk_ : IronSource::current(); }

// Works in a fixed order: placements, then privacy settings, then the decision to start, so that
// init finds the settings already made. A repeated call only enables the adapter again.
void AdsIron::InitAds() {
    if (inert_) return;
    isEnable = true;
    IronProcessState& state = processState();
    if (state.isInitAds) return;
    state.isInitAds = true;
    isAdsInited = false;
    // Has to be set before the checkInit calls below, which would otherwise only note the request
    // in startAsked_ and return.
    isAllowInit = true;
    engine::Log::debug("mysdk: ads iron init ads");

    // The placements come first, so nothing the SDK reports finds them missing.
    dicPLBanner.clear();
    AdPlacementBanner& banner = dicPLBanner.add(PLBnDefault);
    banner.adECPM.idxHighPriority = -1;
    banner.adECPM.listFromDstring(bannerId);
    dicPLFull.clear();
    AdPlacementFull& full = dicPLFull.add(PLFullDefault);
    full.adECPM.idxHighPriority = -1;
    full.adECPM.listFromDstring(fullId);
    dicPLGift.clear();
    AdPlacementFull& gift = dicPLGift.add(PLGiftDefault);
    gift.adECPM.idxHighPriority = -1;
    gift.adECPM.listFromDstring(giftId);

    const std::shared_ptr<IronSource> service = sdk();
    if (service) service->setMetaData("do_not_sell", "true");
    PlayerPrefsBase& prefs = PlayerPrefsBase::Instance();
    const int32_t age = prefs.getInt(KeyAgeChild, 0);
    if (service) {
        // 13 or more is reported as not child-directed, 6 to 12 as child-directed with the device
        // id opted out: 12 takes the second branch, 13 the first. An age never stored reads as 0
        // and takes neither.
        if (age >= 13) {
            service->setMetaData("is_child_directed", "false");
        } else if (age >= 6) {
            service->setMetaData("is_child_directed", "true");
            service->setMetaData("is_deviceid_optout", "true");
            service->setConsent(false);
        }
        service->shouldTrackNetworkState(true);
    }
    // -1 means no answer is stored yet; onShowCmp writes 1 for given and 0 for refused, and either
    // one leads straight to checkInit.
    const int32_t consent = prefs.getInt(KeyConsent, -1);
    if (consent != -1) {
        if (service) service->setConsent(consent == 1);
        checkInit();
    } else if (prefs.getInt(KeyShowCmp, 0) == 1 || startAsked_) {
        checkInit();
    } else {
        // A consent answer may start the SDK before the wait ends; the late checkInit then finds
        // isCallInit set and does nothing.
        startRoutine(WaitInit());
    }
}

engine::Routine AdsIron::WaitInit() {
    co_await engine::waitSeconds(kWaitInitSeconds);
    checkInit();
}

// Gives InitAds half a second to run when the consent answer came first. If it still has not,
// checkInit leaves startAsked_ and InitAds then asks for the start itself.
engine::Routine AdsIron::Wait4AllowInit() {
    co_await engine::waitSeconds(kWait4AllowInitSeconds);
    checkInit();
}

void AdsIron::checkInit() {
    if (inert_) return;
    IronProcessState& state = processState();
    engine::Log::debug(std::string("mysdk: ads iron checkInit isCallInit=") + boolText(state.isCallInit));
    if (state.isCallInit) return;
    if (!isAllowInit) {
        // The privacy signals go first: InitAds starts the SDK once it has sent them.
        startAsked_ = true;
        engine::Log::debug("mysdk: ads iron checkInit wait InitAds");
        return;
    }
    // Set before the service is looked up, so a process without the service does not try again.
    state.isCallInit = true;
    engine::Log::debug("mysdk: ads iron init ironsdk");
    std::shared_ptr<IronSource> service = IronSource::current();
    if (!service) {
        engine::Log::debug("mysdk: ads iron no ironSource service; the SDK does not start");
        return;
    }
    sdk_ = service;
    // Subscribing comes before init so that the completion report cannot arrive while nobody
    // listens.
    subscribeSdk(*service);
    service->init(appId);
}

// State 1 carries the player's answer: a string of at least 6 characters counts as given, so
// "abcdef" stores 1 and an empty one stores 0, and both go on to the start. State 0 goes on only
// with "0"; other states are ignored.
void AdsIron::onShowCmp(int32_t state, const std::string& des) {
    if (inert_) return;
    if (state == 1) {
        const bool given = des.size() >= kMinConsentLength;
        PlayerPrefsBase::Instance().setInt(KeyConsent, given ? 1 : 0);
        // Before InitAds the answer is only stored; InitAds reads KeyConsent back and passes it to
        // the SDK.
        if (std::shared_ptr<IronSource> service = sdk(); service && isAllowInit) service->setConsent(given);
    } else if (state == 0) {
        engine::Log::debug("mysdk: ads iron onshow cmp");
        if (des != "0") return;
    } else {
        return;
    }
    if (isAllowInit) checkInit();
    else startRoutine(Wait4AllowInit());
}

void AdsIron::onApplicationPause(bool paused) {
    if (inert_) return;
    if (std::shared_ptr<IronSource> service = sdk()) service->onApplicationPause(paused);
}

void AdsIron::SdkInitializationCompletedEvent() {
    engine::Log::debug("mysdk: ads iron SdkInitializationCompletedEvent");
    isAdsInited = true;
    // The adapter may be destroyed during the 0.1 second delay, so the action takes a weak handle
    // again instead of `this`.
    queue(
        [self = engine::Weak<AdsIron>(this)] {
            AdsIron* me = live(self);
            if (!me) return;
            if (me->plWaitFull != NoWaitingPlacement) me->loadFull(me->plWaitFull, nullptr);
            if (me->plWaitGift != NoWaitingPlacement) me->loadGift(me->plWaitGift, nullptr);
            if (AdsHelper* helper = me->advhelper.get()) helper->onAdsInitSuc();
        },
        kAfterStartSeconds);
}

// ---- SDK subscriptions ----

void AdsIron::subscribeSdk(IronSource& service) {
    // A second set of handlers would run each report twice.
    if (!sdkSubs_.empty()) return;
    vendor::ironsource::Events& ev = service.events();
    const engine::Weak<AdsIron> self(this);
    // Each handler runs on the SDK's thread: it copies what the event carries and hands it over.
    sdkSubs_.push_back(keep(ev.sdkInitializationCompleted.subscribe(
        [self] { toMain(self, [](AdsIron& me) { me.SdkInitializationCompletedEvent(); }); })));
    sdkSubs_.push_back(keep(ev.impressionDataReady.subscribe([self](const ImpressionData* data) {
        // The work runs after this handler has returned, so it needs its own copy of the data; a
        // null pointer is passed on as null.
        std::shared_ptr<const ImpressionData> copy = data ? std::make_shared<const ImpressionData>(*data) : nullptr;
        toMain(self, [copy](AdsIron& me) { me.irOnImpressionDataReadyEvent(copy.get()); });
    })));
    sdkSubs_.push_back(keep(ev.bannerLoaded.subscribe(
        [self](const AdInfo& info) { toMain(self, [info](AdsIron& me) { me.BannerAdLoadedEvent(info); }); })));
    sdkSubs_.push_back(keep(ev.bannerLoadFailed.subscribe(
        [self](const Error& err) { toMain(self, [err](AdsIron& me) { me.BannerAdLoadFailedEvent(err); }); })));
    sdkSubs_.push_back(keep(ev.bannerClicked.subscribe(
        [self](const AdInfo&) { toMain(self, [](AdsIron& me) { me.BannerAdClickedEvent(); }); })));
    sdkSubs_.push_back(keep(ev.bannerScreenPresented.subscribe([self](const AdInfo& info) {
        toMain(self, [info](AdsIron& me) { me.BannerAdScreenPresentedEvent(info); });
    })));
    sdkSubs_.push_back(keep(ev.bannerScreenDismissed.subscribe([self](const AdInfo& info) {
        toMain(self, [info](AdsIron& me) { me.BannerAdScreenDismissedEvent(info); });
    })));
    sdkSubs_.push_back(keep(ev.interstitialReady.subscribe(
        [self](const AdInfo& info) { toMain(self, [info](AdsIron& me) { me.InterstitialAdReadyEvent(info); }); })));
    sdkSubs_.push_back(keep(ev.interstitialLoadFailed.subscribe(
        [self](const Error& err) { toMain(self, [err](AdsIron& me) { me.InterstitialAdLoadFailedEvent(err); }); })));
    sdkSubs_.push_back(keep(ev.interstitialShowSucceeded.subscribe([self](const AdInfo&) {
        // Even a log line goes through toMain, so it is skipped once the adapter is gone, like the
        // reports around it.
        toMain(self, [](AdsIron&) { SdkUtil::logd("ads full iron InterstitialAdShowSucceededEvent"); });
    })));
    sdkSubs_.push_back(keep(ev.interstitialShowFailed.subscribe([self](const Error& err, const AdInfo&) {
        toMain(self, [err](AdsIron& me) { me.InterstitialAdShowFailedEvent(err); });
    })));
    sdkSubs_.push_back(keep(ev.interstitialClicked.subscribe([self](const AdInfo&) {
        toMain(self, [](AdsIron&) { SdkUtil::logd("ads full iron InterstitialAdClickedEvent"); });
    })));
    sdkSubs_.push_back(keep(ev.interstitialOpened.subscribe(
        [self](const AdInfo&) { toMain(self, [](AdsIron& me) { me.InterstitialAdOpenedEvent(); }); })));
    sdkSubs_.push_back(keep(ev.interstitialClosed.subscribe(
        [self](const AdInfo&) { toMain(self, [](AdsIron& me) { me.InterstitialAdClosedEvent(); }); })));
    sdkSubs_.push_back(keep(ev.rewardedOpened.subscribe(
        [self](const AdInfo&) { toMain(self, [](AdsIron& me) { me.RewardedVideoAdOpenedEvent(); }); })));
    sdkSubs_.push_back(keep(ev.rewardedClosed.subscribe(
        [self](const AdInfo&) { toMain(self, [](AdsIron& me) { me.RewardedVideoAdClosedEvent(); }); })));
    sdkSubs_.push_back(keep(ev.rewardedAvailable.subscribe([self](const AdInfo& info) {
        toMain(self, [info](AdsIron& me) { me.ReWardedVideoOnAdAvailableEvent(info); });
    })));
    sdkSubs_.push_back(keep(ev.rewardedUnavailable.subscribe(
        [self] { toMain(self, [](AdsIron& me) { me.RewardedVideoOnAdUnavailable(); }); })));
    sdkSubs_.push_back(keep(ev.rewardedClicked.subscribe([self](const std::string&, const AdInfo&) {
        toMain(self, [](AdsIron&) { SdkUtil::logd("ads gift iron RewardedVideoOnAdClickedEvent"); });
    })));
    sdkSubs_.push_back(keep(ev.rewardedRewarded.subscribe([self](const std::string&, const AdInfo&) {
        toMain(self, [](AdsIron& me) { me.RewardedVideoAdRewardedEvent(); });
    })));
    sdkSubs_.push_back(keep(ev.rewardedShowFailed.subscribe([self](const Error& err, const AdInfo&) {
        toMain(self, [err](AdsIron& me) { me.RewardedVideoAdShowFailedEvent(err); });
    })));
}

// ---- load bookkeeping shared by the formats ----

void AdsIron::endLoad(AdPlacementBase& adpl, AD_State state) {
    // The callback is taken out before it is reported, so a new load begun from it can store its
    // own cbLoad without losing it here. The explicit null is needed because a moved-from
    // std::function has no specified content.
    AdCallBack cb = std::move(adpl.cbLoad);
    adpl.cbLoad = nullptr;
    report(cb, state);
}

// Lets several callers wait for one load: with A stored, joining B and then C makes a single
// endLoad answer A, B and C in that order. An empty callback changes nothing.
void AdsIron::joinLoad(AdPlacementBase& adpl, AdCallBack cb) {
    if (!cb) return;
    if (!adpl.cbLoad) {
        adpl.cbLoad = std::move(cb);
        return;
    }
    adpl.cbLoad = [first = std::move(adpl.cbLoad), cb = std::move(cb)](AD_State s) {
        first(s);
        cb(s);
    };
}

}  // namespace mygame::sdk
