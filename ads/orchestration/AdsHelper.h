#pragma once
// The ad manager: the single ad entry point of the game, the SDK and the adapters' callbacks.
//
// So far it holds the per-placement show rules, the members the adapter base reads, the remove-ads
// entitlement, the adapter registry and the native-ad requests. It starts no ad network, so its
// interstitial and rewarded preloads refuse the way an uninitialised manager does.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/core/AdCallBack.h"
#include "ads/orchestration/AdCfPlacement.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace mygame::sdk {

class AdsBase;
class AdsNativeObject;

class AdsHelper : public engine::Component {
public:
    // The first live instance; null when there is none. Main thread.
    static AdsHelper* Instance();

    // Claims the instance place and fills the adapter registry; tells the Java side that open ads are
    // allowed when no removal is stored. A later instance does nothing.
    void awake() override;
    // The first frame: the network time is fetched again while a network-timed removal is stored.
    void start() override;
    // Each frame: the timed-removal expiry check (below).
    void update() override;

    // Set in the scene: reload an interstitial or a rewarded ad 2 s after one closed (read by AdsBase).
    bool isFullLoadWhenClose = false;
    bool isGiftLoadWhenClose = false;
    // The level of the last interstitial and rewarded request.
    int32_t levelCurr4Full = 0;
    int32_t levelCurr4Gift = 0;

    // Preloads. The networks are never initialised here, so both log "... ad not init" and call nothing.
    // Virtual so that a test can stand in a manager that records what it was asked.
    virtual void loadFull4ThisTurn(std::string placement, bool isSplash, int level, int typeImg,
                                   bool ischecknumover, AdCallBack cb);
    virtual void loadGift4ThisTurn(std::string placement, int lv, AdCallBack cb);

    // ---- Per-placement rules ----
    // The rules in force, by placement name (with its kind prefix). Rules are never removed, so a
    // pointer to one stays valid as long as the manager lives.
    std::map<std::string, AdCfPlacement, std::less<>> listAdCf;

    // Merges a rules text: one JSON object whose member names list placements separated by "," and
    // whose values set "flag", "lv", "num", "del_time", "over", "apply_interval" and "type_ad". A text of
    // 3 characters or fewer is ignored. On bad input the parse stops with the error line
    // "mysdk: ads helper parserConfigAdsPlacement ex=<what>"; the members before the bad one stay
    // applied, the bad member itself changes nothing.
    void parserConfigAdsPlacement(std::string_view data);
    // The rule of `pl`. Without one: null when dfValue < 0, else a new default rule with flagShow =
    // dfValue, kept under `pl`.
    AdCfPlacement* getCfAdsPlacement(std::string_view pl, int dfValue);
    // Every rule's countshow back to 0.
    void resetCfAdsPlacement();
    // Reads the rules as the banner-list rebuild does first: the stored "cf_ads_placement", or when
    // that is empty the text resource "cfadsplacement"; parsed when longer than 3 characters.
    void loadCfAdsPlacement();

    // ---- Used by the device facade (GameHelper) ----
    // The orchestrator's show rules are not built yet. Until they are, these answer as a manager whose
    // networks never started: no app-open ad, no interstitial shown, no low-floor line, no ad showing.
    // Virtual so that a test can stand in a manager with answers of its own.
    // Full-screen ads taken as on screen (the showing guard).
    int32_t count4AdShowing = 0;
    // The low-floor AdMob interstitial line (network key 10; see the adapter registry).
    engine::Weak<AdsBase> adsAdmobMyLower;
    // Applies the ad configuration of the current region; here it logs that nothing was applied.
    virtual void configWithRegion(bool iSFromFir);
    // The app-open gate: 0 (no app-open ad).
    virtual int32_t isShowOpenAds(bool isShowFirst);
    // Shows an interstitial under the interstitial rules: false (nothing shown; `cb` is not called).
    virtual bool showFull(std::string placement, int level, int typeShowImg, int typeShowOnPlaying, bool isShowLoad,
                          bool isHideBtClose, bool ischecknumover, AdCallBack cb, bool isCheckDeltaTime,
                          bool isAllowShow2);
    // ---- end of the device facade's members ----

    // ---- Used by the remote-configuration and attribution fronts ----
    // The configuration's ironSource logic switch (1 or more: on). The orchestrator that sets it on
    // creation is not built yet; the attribution front lowers it to 0 for other media sources.
    int32_t statusLogicIron = 0;
    // Applies a configuration waiting for the media campaign. No campaign records exist before the
    // remote ad-configuration parser is built, so there is nothing to apply and nothing happens.
    virtual void checkCampain();
    // The region switch: once switched off, the orchestrator refuses every ad request for the rest of
    // the process. Recorded process-wide, so that a manager made later is off as well; the show and load
    // rules read it once they are built.
    static void switchOffForRegion();
    static bool isSwitchedOffForRegion();
    // ---- end of the remote-configuration and attribution fronts' members ----

    // ---- Remove-ads entitlement ----
    // Stored bits of "key_mem_rm_ads": 1 ads removed, 2 rewarded ads removed too, 4 removed (rewarded
    // too) by a subscription, 8 a timed removal running ("key_mem_rm_time_ads" hours from
    // "key_mem_rm_timebuy_ads", device Unix seconds).
    // The running timed removal: start in Unix seconds and length in seconds; 0 when none is loaded.
    int32_t flagTimeRmAd = 0;
    int32_t timeRmAd = 0;
    // Scaled seconds since the last expiry check; the check runs every 5 s of scaled time.
    float time4CheckTimeRm = 0;
    // Network-time requests made by checkRemoveAdsInterval this session (at most 4, 60 s apart).
    int32_t countTryCheckRemoveInterval = 0;
    // The network-timed removal counts only while this is 1.
    int32_t cfStatusRemoveAdsInterval = 1;
    // Ad-view points ("count_full_4_point" x 2 + "count_gift_4_point" x 3) to exceed before milestones
    // are reported, and the milestone step (0 or less: no milestone).
    int32_t LowPoint4LogVipAds = 15;
    int32_t StepPoint4LogVipAds = 5;
    // The ad configuration's format switches: bit 1 banners, bit 2 interstitials, bit 4 rewarded ads.
    // No current configuration record reaches the manager yet, so it holds the switches itself, all on.
    int32_t maskAdsStatus = 7;
    // The longest removal a grant may give, in hours (ten years); a longer grant is refused.
    static constexpr int32_t kMaxRemoveAdsHours = 87600;

    // flagCheckGift 1: true when rewarded ads are removed too (bit 2 or 4); else true when any bit is
    // set. Loads the stored timed removal into the manager when it has none loaded.
    static bool isRemoveAds(int flagCheckGift);
    // Grants removal: flag <= 0 changes nothing; with timeRemoveHours > 0 a timed removal (bit 8) from
    // timeBuy (Unix seconds; 9999 or less: now), else the bits of flag. Tells the Java side that open
    // ads are removed and hides every banner.
    static void setRemoveAds(int flag, int timeRemoveHours, int timeBuy);
    // 0 without any bit, else the stored start of the timed removal in Unix milliseconds.
    static int64_t timePurchaseRemoveAdWithTime();
    // Ends the timed removal (bit 8 and its stored start and length).
    void ResetAdsTime();
    // Ends the subscription's removal (bit 4).
    static void resetAdsSub();
    // Grants a removal of `timeIntervalInHour` hours on network time; result(ok) when the time came.
    void removeAdsWithTimeInterval(int timeIntervalInHour, std::function<void(bool)> result);
    // Fetches the network time while a network-timed removal is stored; a failure retries 60 s later,
    // up to 4 requests in all.
    void checkRemoveAdsInterval();
    // True while the network-timed removal runs: network time, moved on by the device clock since it
    // was fetched, has not reached the removal's end. False before the fetch moment (clock set back).
    bool isRemoveAdsInterval();
    // Opens the 240-minute no-ads window now.
    void setStartTimeNoAds();
    bool isNoAdsTime();
    // flag 0 banners, 1 interstitials, 2 rewarded ads: true when the configuration switched it off.
    // Any other flag is refused with an error line and answers true (nothing to show).
    bool isDisableAds(int flag);
    // Reports the ad-view milestone "SR_<mark>" once per mark.
    void checkLogVipAds();

    // Banner hiding. The banner orchestration is not built yet: each writes a debug line and does nothing.
    virtual void hideBanner(int type, bool isOnlyBn);
    virtual void hideBannerCollapse(bool isDestroy);
    virtual void hideBannerRect();
    // ---- end of the remove-ads entitlement ----

    // ---- Adapter registry ----
    // The adapters, set in the scene; each one set is registered under its network key when the first
    // manager is created (adsAdmobMyLower, key 10, is above).
    engine::Weak<AdsBase> adsAdmobMy;         // 0: AdMob
    engine::Weak<AdsBase> adsIron;            // 3: ironSource
    engine::Weak<AdsBase> adsApplovinMax;     // 6: AppLovin MAX
    engine::Weak<AdsBase> adsApplovinMaxMy;   // 60: AppLovin MAX through the Java controller
    engine::Weak<AdsBase> adsApplovinMaxLow;  // 11: AppLovin MAX, low line
    engine::Weak<AdsBase> adsMyTarget;        // 8: myTarget
    engine::Weak<AdsBase> adsMyYandex;        // 9: Yandex
    engine::Weak<AdsBase> adsToponMe;         // 12: TopOn

    struct RegisteredAds {
        int32_t key;
        engine::Weak<AdsBase> ads;
    };
    // The registry: network key -> adapter, filled once on creation in the order 0, 10, 3, 6, 60, 11, 8,
    // 9, 12 (the fields above that are set), and enumerated in that order. Keys are unique.
    std::vector<RegisteredAds> listAds;

    // The adapter for a network key when it is registered and enabled. Otherwise the pseudo-keys 20 to
    // 23 (AdMob formats) stand for key 0, and 60 and 61 for key 60, answered when that adapter is
    // registered and enabled. Anything else: null.
    AdsBase* getAdsFromId(int type) const;
    // ---- end of the adapter registry ----

    // ---- Native ads ----
    // Native ads always go to the AdMob adapter: the native list holds the adapter registered under
    // key 0, or nothing. A request that finds the list empty builds it first.
    std::vector<engine::Weak<AdsBase>> listStepShowNative;
    // Empties the native list and adds the adapter registered under key 0, when there is one.
    void initListNative();
    // Shows a native ad in `obAds` ("nt_" put in front of the name when missing). With ads removed
    // (isRemoveAds(0)) and not stillShowWhenRmAd, or with the placement's rule (getCfAdsPlacement(name,
    // dfShow)) at flag 0, the slot is hidden (its game object deactivated) and `cb` is not called.
    // Otherwise the AdMob adapter shows it and answers `cb`; without that adapter (absent or disabled)
    // `cb` gets one AD_LOAD_FAIL at once.
    void showNative(std::string placement, AdsNativeObject* obAds, bool isRefresh, bool stillShowWhenRmAd,
                    AdCallBack cb, int dfShow);
    // Preloads a native ad for the placement ("nt_" put in front when missing) on the AdMob adapter,
    // without a slot or callback; nothing with ads removed and not stillShowWhenRmAd, or without the
    // adapter.
    void loadNative(std::string placement, bool stillShowWhenRmAd);
    // The spare ad for the placement's next show: loadNative(placement + "_more", ...).
    void loadNative4NextShow(std::string placement, bool stillShowWhenRmAd);
    // Hands the slot's ad back to the AdMob adapter for reuse; a null slot or no adapter: nothing.
    void freeNative(AdsNativeObject* ad);
    // ---- end of native ads ----

private:
    // The adapter registered under `key` (enabled or not); null when none is or it was destroyed.
    AdsBase* registeredAds(int key) const;
    // The AdMob adapter of the native list (built when empty) when it is alive and enabled; else null.
    AdsBase* nativeAds();
};

}  // namespace mygame::sdk
