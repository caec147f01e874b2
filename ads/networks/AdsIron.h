#pragma once
// The ironSource adapter (network key 3, getname "iron"): the normal banner, the interstitial and the
// rewarded ad through the ironSource mediation SDK (vendor::ironsource::IronSource::current()).
//
// Start-up: InitAds sends the privacy signals (sale opt-out, child-directed treatment by the stored
// age, the stored consent), builds the one placement of each format ("bn_default", "full_default",
// "gift_default") and then decides when the SDK starts: at once with a stored consent answer or a shown
// consent dialog, else when a consent answer comes, else 30 s later (game time). The SDK is started once
// per engine (this system's process), always after InitAds' signals; a consent answer that comes before
// InitAds is remembered and starts the SDK from InitAds. Without an installed service the SDK never
// starts and every load answers AD_LOAD_FAIL.
//
// Only the first AdsIron of a process serves: the SDK's handlers belong to the adapter that started it,
// so a later one stays inert (disabled, every load AD_LOAD_FAIL, shows false) and says so once.
//
// Threads: the SDK raises every event on its own thread. The handlers touch nothing of the adapter: each
// hands its work to the main thread (AdsProcessCB) with a weak handle, so a report for an adapter that is
// gone is dropped; the handlers are unsubscribed in onDestroy (which waits for one running). Everything
// else runs on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/orchestration/AdsBase.h"
#include "platform/engine/Routine.h"

namespace vendor::ironsource {
class IronSource;
struct AdInfo;
struct Error;
struct ImpressionData;
}  // namespace vendor::ironsource

namespace mygame::sdk {

class AdsIron : public AdsBase {
public:
    static constexpr int32_t kNetworkKey = 3;
    static constexpr const char* NoWaitingPlacement = "aabc";
    // Stored settings read or written here.
    static constexpr const char* KeyAgeChild = "mem_age_child";
    static constexpr const char* KeyConsent = "mem_ss_consent_ir";
    static constexpr const char* KeyShowCmp = "mem_show_CMP";

    AdsIron();
    ~AdsIron() override;

    std::string getname() const override { return "iron"; }

    // ---- start-up and consent (AdsIron.cpp) ----
    void AdsAwake() override;
    void InitAds() override;
    // Starts the SDK once per process, after InitAds; earlier calls are remembered for InitAds.
    void checkInit();
    // The consent event (GameAdsHelperBridge::CBRequestGDPR).
    void onShowCmp(int32_t state, const std::string& des);

    // ---- banner (AdsIronBanner.cpp) ----
    void tryLoadBanner(AdPlacementBanner* adpl) override;
    void loadBanner(std::string placement, AdCallBack cb) override;
    bool showBanner(std::string placement, int pos, int width, int maxH, AdCallBack cb, float dxCenter,
                    bool highP) override;
    void hideBanner() override;
    void destroyBanner() override;

    // ---- interstitial and rewarded (AdsIronFull.cpp) ----
    void clearCurrFull(std::string placement) override;
    void tryLoadFull(AdPlacementFull* adpl) override;
    void loadFull(std::string placement, AdCallBack cb) override;
    bool showFull(std::string placement, bool isShow2, float timeDelay, AdCallBack cb) override;
    int getFullLoaded(std::string placement) override;

    void clearCurrGift(std::string placement) override;
    void tryloadGift(AdPlacementFull* adpl) override;
    void loadGift(std::string placement, AdCallBack cb) override;
    bool showGift(std::string placement, float timeDelay, AdCallBack cb) override;
    int getGiftLoaded(std::string placement) override;

    // ---- engine hooks ----
    void onApplicationPause(bool paused) override;
    void onDestroy() override;

    // ---- state ----
    int32_t statusLoadBanner = 0;  // banner watchdog: 0 none yet (or fired), 1 a request watched, -1 the SDK answered
    int32_t posBnCurr = -1;        // position of the banner requested or shown, -1 none
    bool isAdsInited = false;      // the SDK reported its start-up completed
    bool isAllowInit = false;      // InitAds has run
    std::string plWaitFull = NoWaitingPlacement;  // interstitial asked for before the start
    std::string plWaitGift = NoWaitingPlacement;  // rewarded load asked for before the start (none: it polls)

    // The process-wide flags (one set per engine).
    static bool isInitAds();
    static bool isCallInit();

private:
    // The SDK, when the start was asked for and a service was installed; kept so its events outlive
    // the subscriptions.
    std::shared_ptr<vendor::ironsource::IronSource> sdk() const;
    bool inert() const { return inert_; }

    // Timed routines (game time).
    engine::Routine WaitInit();
    engine::Routine Wait4AllowInit();
    engine::Routine waitCheckLoadBannerErr(std::string placement, uint64_t request);
    engine::Routine waitLoadBannerWhenDestroy(std::string placement, uint64_t epoch);
    engine::Routine waitGiftReady(std::string placement, uint64_t poll);

    void subscribeSdk(vendor::ironsource::IronSource& sdk);
    // The adapter behind `self` while it lives and is not being destroyed; null otherwise. Main thread.
    static AdsIron* live(const engine::Weak<AdsIron>& self);
    // Hands `work` to the main thread; it runs only while this adapter lives. Any thread.
    static void toMain(const engine::Weak<AdsIron>& self, std::function<void(AdsIron&)> work);
    // Queues `action` on AdsProcessCB (after `delay` seconds); a missing queue is logged and the action dropped.
    static void queue(std::function<void()> action, float delay = 0.0f);
    static void queueState(const AdCallBack& cb, AD_State state);

    // SDK events, on the main thread.
    void SdkInitializationCompletedEvent();
    void irOnImpressionDataReadyEvent(const vendor::ironsource::ImpressionData* data);
    void BannerAdLoadedEvent(const vendor::ironsource::AdInfo& info);
    void BannerAdLoadFailedEvent(const vendor::ironsource::Error& error);
    void BannerAdClickedEvent();
    void BannerAdScreenPresentedEvent(const vendor::ironsource::AdInfo& info);
    void BannerAdScreenDismissedEvent(const vendor::ironsource::AdInfo& info);
    void InterstitialAdReadyEvent(const vendor::ironsource::AdInfo& info);
    void InterstitialAdLoadFailedEvent(const vendor::ironsource::Error& error);
    void InterstitialAdShowFailedEvent(const vendor::ironsource::Error& error);
    void InterstitialAdOpenedEvent();
    void InterstitialAdClosedEvent();
    void RewardedVideoAdOpenedEvent();
    void RewardedVideoAdClosedEvent();
    void ReWardedVideoOnAdAvailableEvent(const vendor::ironsource::AdInfo& info);
    void RewardedVideoOnAdUnavailable();
    void RewardedVideoAdRewardedEvent();
    void RewardedVideoAdShowFailedEvent(const vendor::ironsource::Error& error);

    // Banner helpers.
    AdPlacementBanner* bannerRecord(const std::string& placement);
    // Ends the banner load with AD_LOAD_FAIL: its callback, then the manager's failure hook.
    void failBannerLoad(AdPlacementBanner& adpl);
    // Destroys the SDK's banner and forgets every banner record's load; with `answerPending` a load
    // callback still waiting hears AD_LOAD_FAIL (its load is abandoned).
    void dropBanner(bool answerPending);
    // Stores `cb` as the banner's load callback; a callback it replaces hears AD_LOAD_FAIL once.
    void keepBannerCb(AdPlacementBanner& adpl, AdCallBack cb);
    // The retry 1 s after a failed banner or interstitial load; the record stays loading meanwhile.
    void retryBanner(AdPlacementBanner& adpl);
    void retryFull(AdPlacementFull& adpl);
    static void joinLoad(AdPlacementBase& adpl, AdCallBack cb);
    static void endLoad(AdPlacementBase& adpl, AD_State state);

    bool inert_ = false;
    bool startAsked_ = false;    // a start was asked for before InitAds
    uint64_t bannerRequest_ = 0;  // counts banner requests sent to the SDK
    uint64_t bannerEpoch_ = 0;    // moves with every banner destroy: waits begun before it end
    bool bannerRetryWaiting_ = false;
    bool fullRetryWaiting_ = false;
    uint64_t giftPoll_ = 0;  // the rewarded poll running; an older one ends without answering
    std::shared_ptr<vendor::ironsource::IronSource> sdk_;
    std::shared_ptr<void> consentSub_;
    std::vector<std::shared_ptr<void>> sdkSubs_;
};

}  // namespace mygame::sdk
