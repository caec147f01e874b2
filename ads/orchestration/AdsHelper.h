#pragma once
// The ad manager: the single ad entry point of the game, the SDK and the adapters' callbacks.
//
// It registers the scene's adapters under their network keys, initialises them once, applies the ad
// configuration (region, media campaign, special conditions) and builds the per-format lists of network
// keys from it. Interstitial, second-line and rewarded requests pass the show rules (daily allowances,
// intervals, level and session starts, request counts, the showing guard) and then walk those lists
// until an adapter shows or loads an ad; the ad's states reach the caller's callback. It also holds the
// per-placement rules, the remove-ads entitlement and the native-ad requests.
//
// Every request it refuses answers its load callback once with AD_LOAD_FAIL, and a refused or failed
// interstitial or rewarded show answers its callback once with AD_SHOW_FAIL besides the result it
// returns: no callback is left waiting. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/orchestration/AdCfPlacement.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Geometry.h"
#include "sdk/config/ObjectAdsCf.h"
#include "sdk/core/AdCallBack.h"

namespace engine {
class GameObject;
class Image;
}

namespace mygame::sdk {

class AdsBase;
class AdsNativeObject;

// Where a banner sits on the screen.
enum class AD_BANNER_POS : int32_t { TOP = 0, BOTTOM = 1, CENTER = 2, TOPDOWN = 3 };
// The orientation a banner (or an app-open ad) is asked for.
enum class App_Open_ad_Orien : int32_t { Orien_Portraid = 0, Orien_Landscape = 1 };

class AdsHelper : public engine::Component {
public:
    // The first live instance; null when there is none. Main thread.
    static AdsHelper* Instance();

    // Creation: claims the instance place (a later instance does nothing, now or later), registers the
    // scene's adapters, loads the stored configuration, the first-open time and the counters.
    void awake() override;
    // The first frame: cursors reset, daily allowances, special conditions, the network lists, the
    // networks' initialisation and the network-time check of a timed removal.
    void start() override;
    // Each frame: the timed-removal expiry check.
    void update() override;
    void onDestroy() override;

    // Raised with 1 after an interstitial or a second interstitial was shown, with 2 after a rewarded ad.
    // Process-wide (the running engine's); handlers may be added and removed from any thread.
    static engine::Event<int>& CBShowFullGift();

    // ---- Scene settings ----
    // Reload an interstitial or a rewarded ad 2 s after one closed (read by AdsBase).
    bool isFullLoadWhenClose = false;
    bool isGiftLoadWhenClose = false;
    // Start-up preloads of "full_splash" and "gift_default".
    bool isFullLoadStart = false;
    bool isGiftLoadStart = false;
    // The app-open unit used when no "mem_df0_open_id" is stored.
    std::string OpenAdIdAndroid;
    // A full-screen backdrop with one child, shown around full-screen ads; may be unset.
    engine::Weak<engine::GameObject> bgFullGift;

    // ---- Configuration ----
    // The live ad configuration, made on creation from what the parser stored last; null on a manager
    // that is not the instance, whose operations then refuse or do nothing.
    std::unique_ptr<ObjectAdsCf> currConfig;
    // Campaign configurations waiting for the attribution data, by campaign prefixes separated by ",";
    // absent until the parser fills it, consumed by the first checkCampain.
    std::optional<std::vector<std::pair<std::string, ObjectAdsCf>>> dicWait4Campain;

    // ---- State ----
    bool isinitCall = false;  // the networks' initialisation was started
    bool isInitSuc = false;   // initialisation is taken as done
    // Full-screen ads taken as on screen (the showing guard), and when the last one was shown (device ms).
    int32_t count4AdShowing = 0;
    int64_t tShowAdsCheckContinue = 0;
    bool isShowFulled = false;  // an interstitial was shown in this session
    int32_t countFullShowOfDay = 0;
    int32_t countGiftShowOfDay = 0;
    int64_t timeOpenGame = 0;     // first open of the app, device ms
    int64_t timeOpenSession = 0;  // creation of this session's manager, device ms
    // The configuration's ironSource logic switch (1 or more: on). Set on creation; the attribution
    // front lowers it to 0 for other media sources.
    int32_t statusLogicIron = 0;
    int32_t isNewlogFirtOpen = 24;  // the first-open logic code (stored "cf_open_newlogic")
    int32_t specialTypeCurr = 0, specialStartCurr = 0, specialEndCurr = 0;
    bool isApplySpec = false;        // special step lists are in force
    int32_t fullDeltalTimeCurr = 0;  // the interstitial interval in force, ms
    // Round-robin positions in the circle lists.
    int32_t idxFullShowCircle = 0, idxFull2ShowCircle = 0, idxGiftShowCircle = 0;
    // Show requests counted since the last interstitial and since the last second-line ad.
    int32_t deltaloverCountFull = 100, deltaloverCountFull2 = 100;
    int64_t tFullShow = 0, tFullImgShow = 0, tFull2Show = 0, tGiftShow = 0;
    int32_t lvFullStepStart = -1, lvFullStepEnd = -1;  // the level-step range in use
    // The level of the last interstitial and rewarded request, and of the last load walks.
    int32_t levelCurr4Full = 0;
    int32_t levelCurr4Gift = 0;
    int32_t level4ApplovinFull = 0;
    int32_t level4ApplovinGift = 0;
    std::string nameShowFullGift;  // network name of the ad being shown
    int32_t typeFullGift = 0;      // 0 after an interstitial was shown, 1 after a rewarded ad
    bool isShowMultinativeFull = false;
    // Resign and return watches: nothing arms them (a show leaves them at 0); a watch holding 2 (the app
    // resigned while it held 1) reports a missed close through waitStatusAdsCloseErr.
    int32_t statuschekAdsFullErr = 0, statuschekAdsGiftErr = 0;
    // Banner requests made before the initialisation, replayed by onAdsInitSuc.
    bool isWaitShowBanner = false, isWaitShowCollapseBanner = false, isWaitShowRectBanner = false;
    // Full-screen ads shown since install (stored "mem_count_to_show").
    static int32_t countTotalShowAds();
    // Ads of the latest interstitial or rewarded show sequence still on screen.
    int32_t statusAds2() const;

    // ---- Core ----
    // Today's allowances from storage; both back to the configuration's totals on a new day.
    void checkTotalShowGiftFull();
    // Re-evaluates the special conditions; true when a step list was re-parsed.
    bool checkSpecialCon(bool isForceNew);
    // checkSpecialCon(false), and every list rebuilt when it re-parsed one.
    void checkChangeSpecialCon();
    // Rebuild the interstitial, second-line and rewarded network lists of the configuration.
    void initListFull();
    void initListFull2();
    void initListGift();
    // Starts the networks' initialisation (after the tracking-permission request when one is due).
    void wrapperInitAds();
    // Initialises every registered adapter, once per process.
    void initAds();
    void onAdsInitSuc();
    // Applies the live configuration: stores it, special conditions, every list, the adapters' floors,
    // the app-open settings of the device plugin and the banner switch.
    virtual void configWithRegion(bool iSFromFir);
    // Applies the waiting campaign configurations whose prefix starts the install's media campaign, then
    // drops them all.
    virtual void checkCampain();
    // Special conditions and every list again.
    void reinit();
    // Every registered adapter drops the placement's loaded interstitial and rewarded ad.
    void clearCurrAds(std::string placement);
    void initECPMFloorAdMobMy(bool iSFromFir);
    void initECPMFloorMytarget();
    void checkResumeAudio() {}
    void checkUseAds() {}
    // Moves the showing guard by one (never below 0) and tells the device plugin.
    void setIsAdsShowing(bool isshow);
    void subCountShowFull();
    void subCountShowGift();
    // Counts one full-screen show since install and reports it.
    static void logCountTotal();
    // Hides the backdrop, and shows its child again 1 s later when the backdrop is then on screen.
    void showTransFullGift();
    // The app-open gate: 0 no app-open ad; else 1, or with isShowFirst the first-open mode.
    virtual int32_t isShowOpenAds(bool isShowFirst);
    // The TopOn splash ad: true when it showed one.
    bool showOpenAds();
    // Test operations of an editor build; they do nothing here.
    void loadFullEditor() {}
    void showFullEditor() {}
    void loadGiftEditor() {}
    void showGiftEditor() {}
    void showRectEditor(int /*location*/, float /*width*/, int /*maxH*/, float /*dxCenter*/, float /*dyVertical*/) {}
    void hideRectEditor() {}
    // For each watch holding 2 (waitStatusAdsShowErr: 1): 0 again, and a missed close reported to the
    // pending request unless its ad already ended.
    void waitStatusAdsCloseErr();
    void waitStatusAdsShowErr();

    // The region switch: once switched off, every ad request is refused for the rest of the process (the
    // running engine) and nothing is loaded; open ads are removed on the Java side and shown banners are
    // hidden. A player entitled to a reward without ads still gets it.
    static void switchOffForRegion();
    static bool isSwitchedOffForRegion();

    // ---- Interstitials ----
    // Shows an interstitial under the interstitial rules; true when one was shown. Its states go to cb.
    // Virtual so that a test can stand in a manager with answers of its own.
    virtual bool showFull(std::string placement, int level, int typeShowImg, int typeShowOnPlaying, bool isShowLoad,
                          bool isHideBtClose, bool ischecknumover, AdCallBack cb, bool isCheckDeltaTime,
                          bool isAllowShow2);
    // Whether an interstitial would show now for the placement, judged on the list the show would walk.
    // Nothing is shown or counted.
    bool checkFullWillShow(std::string placement, bool isSplash, int level, bool isShowOnPlaying,
                           bool ischecknumover);
    // 1 may show, 0 not yet, -1 allowance used up, 2 interval not over, 3 a replacement format may show.
    int checkShowFull(std::string_view placement, bool isSplash, int level, bool isCheckDeltaTime);
    virtual bool isFull4Show(std::string placement, bool isOpenAds, bool isAll);
    bool hasFullLoaded(std::string placement, bool incluseImg);
    // Preloads an interstitial; cb gets AD_LOAD_OK or AD_LOAD_FAIL once. Virtual so that a test can stand
    // in a manager that records what it was asked.
    virtual void loadFull4ThisTurn(std::string placement, bool isSplash, int level, int typeImg,
                                   bool ischecknumover, AdCallBack cb);
    void setTimeShowFull();
    void onclickCloseFullGift(bool isCallCb, bool isFull, bool isFull2, bool isSetTimeFull, bool isfullImgrebytime);
    void onCloseFullGift(bool /*isFull*/) {}
    // The number of requests needed between two interstitials at `level`.
    int numOverFull(int level) const;

    // ---- Second line ----
    // -2 not allowed, -1 allowance used up, 0 not yet, 1 may show, 2 wait.
    int checkShowFull2(std::string_view placement, int level, bool is4Load);
    std::string full2WillShow(std::string_view placement, int lv);
    // A second-line ad as a request of its own (the interstitial and rewarded rules start theirs inside
    // their own show sequence); true when one was shown. Its states reach cb as AD_SHOW2, AD_SHOW_FAIL2
    // and AD_CLOSE2.
    bool showFull2(std::string placement, int level, bool isHideBtClose, bool isFull, int typeShowOnPlaying,
                   bool isShowLoad, bool ischecknumover, int timeDelay, std::string netFG, int stateShowAfter,
                   bool isautoClosentfullwhenClick, AdCallBack cb);
    void loadFull2(std::string placement, int level, AdCallBack cb);
    bool isFull24Show(std::string placement);
    static bool checkAdShowIsSame(std::string_view namefg1, std::string_view fullgiftadnet);
    // "full_2_" names: every "gift_" and "full_" becomes "full_2_" ("full_2_" stays), any other name gets
    // "full_2_" in front.
    static std::string full2Name(std::string placement);

    // ---- Rewarded ads ----
    // 0 shown (or rewarded without an ad), -1 allowance used up or interval not over, -2 nothing could
    // show, -3 another full-screen ad is showing, -4 switched off (also for the region).
    int showGift(std::string placement, int lv, AdCallBack cb, bool isHideBtClose, bool isAllowShow2,
                 bool isautoClosentfullwhenClick);
    // -1 allowance used up, 1 may show, 2 interval not over.
    int checkShowGift();
    // Preloads a rewarded ad; cb gets AD_LOAD_OK or AD_LOAD_FAIL once. Virtual as loadFull4ThisTurn.
    virtual void loadGift4ThisTurn(std::string placement, int lv, AdCallBack cb);
    bool isGift4Show(std::string placement, bool isAll);
    std::string giftWillShow(std::string_view placement);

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
    // flag 0 banners, 1 interstitials, 2 rewarded ads: true when the configuration's maskAdsStatus
    // switched it off. Any other flag is refused with an error line and answers true (nothing to show).
    bool isDisableAds(int flag);
    // Reports the ad-view milestone "SR_<mark>" once per mark.
    void checkLogVipAds();

    // ---- Banners ----
    // One banner at a time, walked over the banner network lists (circle, then repeat) until an adapter
    // shows one. Each request starts one walk: answers of a walk that a later request or a hide replaced
    // continue nothing, and a banner that reports itself loaded or shown after it was hidden, or after
    // ads were removed or switched off, is hidden at once.
    // Background image of the banner area (a scene image, may be unset); kept hidden.
    engine::Weak<engine::Image> ImgBgBanner;
    // Non-zero: a collapsible request shows the native collapsible; 0: the collapsible banner. Read on
    // creation from the stored "cf_use_native_cl" (default 1).
    int32_t useNativeCollapse = 1;
    // Above 0: the native collapsible closes when clicked (stored "cf_ntcl_clos_w_click", default 0).
    int32_t isNtclCloseWhenClick = 0;
    bool isShowBanner = false;  // a banner is wanted on screen
    // 1: the banner comes back when the last native collapsible closes (kept with the AdMob adapter).
    int32_t statusShowBannerAfterCloseNtCl = 0;
    bool isPreBannerWhenCloseNtCl = false;  // step the circle back when the native collapsible closes
    int32_t ntclCountShowing = 0;           // native collapsibles on screen (kept by the AdMob adapter)
    bool bnIsCl = false;                    // the collapsible-banner path is active for the request
    bool isBannerClExpand = false;          // the collapsible banner is expanded (kept by the AdMob adapter)
    int32_t bnCurrShow = -1;                // key of the adapter asked to show (20: the AdMob banner-native)
    int32_t bnNmFlagCl = 0;                 // the collapsible flag of the last request after its rules
    AD_BANNER_POS bnPos = AD_BANNER_POS::TOP, bnCollapsePos = AD_BANNER_POS::TOP, bnRectPos = AD_BANNER_POS::TOP;
    App_Open_ad_Orien bnOrien = App_Open_ad_Orien::Orien_Portraid;
    int32_t bnWidth = 0, bnClWidth = 0;
    float bnRectWidth = 0;
    int32_t bnMaxH = -2, rectMaxH = -2;
    float bnDxCenter = 0, bnClDxCenter = 0, bnRectDxCenter = 0, bnRectDyVertical = 0;
    std::string memPlacementBn, memPlacementCl, memPlacementRect;
    // The banner network lists; an entry whose adsType is 10 stands for the AdMob banner-native.
    std::vector<engine::Weak<AdsBase>> listStepShowBNCircle, listStepShowBNRe;
    int32_t idxBNShowCircle = 0;  // next circle position of shows; rotates across requests
    int32_t idxBNLoad = 0;        // next position in the current phase (loads; shows in the repeat phase)
    int32_t stepBNLoad = 0;       // phase of the walk: 0 circle, 1 repeat
    int32_t countBNLoad = 0;      // entries left in the phase
    int32_t typeBn = -1, typeBnShowing = -1;
    bool isBannerLoading = false;     // a banner walk is running
    bool isCallReloadBanner = false;  // the 20 s reload routine runs
    int32_t statusLoadBanner = 0;     // 1 last banner event a load, -1 a failure, 0 none or reset
    bool isLoadBannerok = false;      // some banner loaded since the manager was created
    int64_t tbnLoadOk = 0, tbnLoadFail = 0;  // device ms
    int32_t deltaloverCountCl = 100;  // collapsible-banner requests since the last collapsible show
    std::string imgBanner, actionBanner;  // the house banner of the stored "key_my_banner"

    // Raised by onGetBanner with the ad type and the banner's screen rectangle, and by onBnClCb with the
    // native collapsible's states. Process-wide; handlers may be added and removed from any thread.
    static engine::Event<int, engine::Rect>& CBGetHighBanner();
    static engine::Event<std::string, AD_State>& CB4BnCl();

    // Rebuilds the banner network lists from the configuration's bnStepShowCircle and bnStepShowRe, reads
    // the house banner and merges the per-placement rules.
    virtual void initListBN();
    void initMyBanner();
    // A banner for `placement` ("bn_" in front) at `location`. flagCollapse 1 asks for a collapsible, 2 for
    // a collapsible with its close button; lvShow below 0 judges by the Normal level. Before the networks'
    // initialisation the request waits and is replayed by onAdsInitSuc.
    virtual void showBanner(std::string placement, AD_BANNER_POS location, App_Open_ad_Orien orien, int flagCollapse,
                            int width, int maxH, float dxCenter, int dfFlagShow, int lvShow);
    // The collapsible banner ("cl_" in front) under its placement rule: level, count, delay and interval;
    // a plain banner stands in when the rule refuses (false) or while the collapsible loads.
    bool showBannerCollapse(std::string placement, AD_BANNER_POS location, App_Open_ad_Orien orien, int width,
                            int maxH, float dxCenter, int dfFlagShow, int lvShow);
    // A rectangle banner ("rect_" in front) through the AdMob adapter; it does not wait for initialisation.
    void showBannerRect(std::string placement, AD_BANNER_POS location, float width, int maxH, float dxCenter,
                        float dyVertical, int dfFlagShow);
    void loadBanner(std::string placement, App_Open_ad_Orien orien, bool isCollapse, int width, float dxCenter,
                    int dfFlagShow, int lvShow);
    void loadBannerCollapse(std::string placement, App_Open_ad_Orien orien, int width, float dxCenter,
                            int dfFlagShow, int lvShow);
    void loadNativeCl4NextShow(std::string placement);
    // Hides every adapter's banner and the banner-native (and the native collapsible unless isOnlyBn); no
    // banner is wanted any more and nothing waits for initialisation.
    virtual void hideBanner(int type, bool isOnlyBn);
    void destroyBanner();
    virtual void hideBannerCollapse(bool isDestroy);
    virtual void hideBannerRect();
    void hideNtCl();

    // ---- Adapter callbacks ----
    // An adapter's banner is on screen: every other adapter hides its banner (and, unless 20, the
    // banner-native is hidden).
    void hideOtherBanner(int typeAdsShow);
    void onBannerLoadOk(int adsType);
    void onBannerLoadFail(int adsType);
    void onBnClCb(std::string placement, AD_State state);
    // The native collapsible closed: the circle steps back by one, so the network that showed the banner
    // before it is asked again.
    void prebannerwhenCloseNtCl();
    void onGetBanner(int adType, engine::Rect r);
    // Density-independent units to pixels: screen dpi x bannersize / 160.
    float getBannerSize(int bannersize);

    // ---- Adapter registry ----
    // The adapters, set in the scene; each one set is registered under its network key when the first
    // manager is created.
    engine::Weak<AdsBase> adsAdmobMy;         // 0: AdMob
    engine::Weak<AdsBase> adsAdmobMyLower;    // 10: AdMob, low-floor interstitial line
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

    // ---- Native ads ----
    // Native ads always go to the AdMob adapter: the native list holds the adapter registered under
    // key 0, or nothing. A request that finds the list empty builds it first.
    std::vector<engine::Weak<AdsBase>> listStepShowNative;
    // Empties the native list and adds the adapter registered under key 0, when there is one.
    void initListNative();
    // Shows a native ad in `obAds` ("nt_" put in front of the name when missing). With ads removed
    // (isRemoveAds(0)) and not stillShowWhenRmAd, or with the placement's rule (getCfAdsPlacement(name,
    // dfShow)) at flag 0, the slot is hidden (its game object deactivated) and `cb` is not called.
    // Otherwise the AdMob adapter shows it and answers `cb`; without that adapter (absent or disabled),
    // or with the region switched off, `cb` gets one AD_LOAD_FAIL at once.
    void showNative(std::string placement, AdsNativeObject* obAds, bool isRefresh, bool stillShowWhenRmAd,
                    AdCallBack cb, int dfShow);
    // Preloads a native ad for the placement ("nt_" put in front when missing) on the AdMob adapter,
    // without a slot or callback; nothing with ads removed and not stillShowWhenRmAd, or without the
    // adapter, or with the region switched off.
    void loadNative(std::string placement, bool stillShowWhenRmAd);
    // The spare ad for the placement's next show: loadNative(placement + "_more", ...).
    void loadNative4NextShow(std::string placement, bool stillShowWhenRmAd);
    // Hands the slot's ad back to the AdMob adapter for reuse; a null slot or no adapter: nothing.
    void freeNative(AdsNativeObject* ad);

    // One show request and the ads it put on screen (an interstitial or rewarded ad, and the second-line
    // ad that may accompany or follow it). The adapters' callbacks hold the sequence they belong to, so a
    // later request never takes over its callback.
    struct ShowSequence;
    // One preload walk over a format's lists; a newer walk of the format supersedes it.
    struct LoadWalk;

private:
    // The adapter registered under `key` (enabled or not); null when none is or it was destroyed.
    AdsBase* registeredAds(int key) const;
    // True, with the line "<prefix> helper <operation> no ads network", when no registered adapter is
    // alive and enabled: a request then has nothing to walk and is refused at once.
    bool noAdsNetwork(const std::string& prefix, const char* operation) const;
    // The AdMob adapter of the native list (built when empty) when it is alive and enabled; else null.
    AdsBase* nativeAds();

    // Device ms (the device plugin's clock; the engine's clock when the plugin cannot answer).
    static int64_t now();
    // The showing guard of a show request: true (refused) while an ad is taken as showing for less than
    // 30,000 ms; an older one is released once. `prefix` starts the log lines, `operation` names the request.
    bool guardRefuses(const std::string& prefix, const char* operation);
    bool isRemovedForFull();
    // The level step for `level` whose circle list is not empty, or null.
    const StepLevelShowfull* levelStep(int level) const;
    // The circle and repeat lists an interstitial walk for `level` uses; `resetRange` applies the range
    // reset of the round-robin position.
    void fullLists(int level, bool resetRange, const std::vector<int32_t>*& circle, const std::vector<int32_t>*& re);
    // Whether the adapter of an interstitial-list key holds that key's format loaded for the placement.
    static bool fullKeyLoaded(int key, AdsBase& ads, const std::string& placement);
    // Circle list rotated to start at `idx`, then the repeat list.
    static std::vector<int32_t> rotatedOrder(const std::vector<int32_t>& circle, const std::vector<int32_t>& re,
                                             int32_t idx);
    // The networks an interstitial show tries, in order: the replacement list of typeShowImg 1 to 5, else
    // the rotated circle list and the repeat list; `circleCount` gets the rotated circle part's size.
    std::vector<int32_t> fullShowOrder(int typeShowImg, int level, size_t& circleCount, bool resetRange);
    std::string fullWillShow(const std::string& placement, int level);

    bool showFullCircle(const std::shared_ptr<ShowSequence>& seq, int typeShowImg, bool delayed);
    void onFullState(const std::shared_ptr<ShowSequence>& seq, AD_State state);
    void whenShowFullOk(bool isShowLoad, bool isShoww2, int code, bool isSetTimeFull, bool isFullImgReTime);
    void waitCheckCbFullErr(const std::shared_ptr<ShowSequence>& seq, bool secondAd);

    // The second line inside a sequence; true when a second ad was shown (the sequence then counts it).
    bool showFull2For(const std::shared_ptr<ShowSequence>& seq, std::string placement, int level, bool isHideBtClose,
                      bool isFull, int typeShowOnPlaying, bool isShowLoad, bool ischecknumover, int timeDelay,
                      const std::string& netFG, bool isautoClosentfullwhenClick);
    bool showFull2Circle(const std::shared_ptr<ShowSequence>& seq, const std::string& placement, bool isFull,
                         bool isShowLoad, int timeDelay, const std::string& nameFullGift, bool isHideBtClose,
                         bool isautoClosentfullwhenClick);
    void onFull2State(const std::shared_ptr<ShowSequence>& seq, bool isFull, AD_State state);

    bool highPriorityGift(const std::string& placement);
    bool showGiftCircle(const std::shared_ptr<ShowSequence>& seq, float timeDelay);
    void onGiftState(const std::shared_ptr<ShowSequence>& seq, AD_State state);
    void waitCheckCbGiftErr(const std::shared_ptr<ShowSequence>& seq);

    // One step of a preload walk: the next key with an adapter that takes the request is asked, and its
    // answer ends the walk (loaded) or takes the next step; the walk's end answers AD_LOAD_FAIL. A walk
    // no longer in its slot (superseded) does nothing, and late answers to it are ignored.
    void stepWalk(const std::shared_ptr<LoadWalk>& walk);
    // Answers the superseded walk's caller AD_LOAD_FAIL and forgets it.
    static void supersede(std::shared_ptr<LoadWalk>& walk);
    // Prunes a format's lists (see initListFull) and logs them.
    void pruneLists(std::vector<int32_t>& circle, std::vector<int32_t>& re, const std::vector<int32_t>& pseudoKeys,
                    bool refill) const;
    void loadStartRoutine();

    // Banner internals (AdsHelperBanner.cpp).
    // Banners are refused: region switched off, ads removed, the no-ads window, or banners disabled.
    bool bannersOff();
    void hideBgBanner();
    void fitBgBanner(AD_BANNER_POS location, int width);
    int32_t normalLevel(int lvShow) const;
    void startBannerWalk(bool forLoad);
    // The next entry of the walk (advancing its cursors), or false when the walk is over.
    bool nextBannerEntry(bool forLoad, engine::Weak<AdsBase>& entry);
    void logBannerWalkError(const std::string& placement, const char* operation);
    // Hides the banner an adapter answered for when it is no longer wanted (see showBNCircle).
    void hideLateBanner(AdsBase* ads, bool bannerNative, int32_t key);
    void showBNCircle(std::string placement, int maxH);
    void loadBnCircle(std::string placement);
    AdsBase* admobBanner() const;
    void reloadBannerRoutine();
    // The walk each show and preload callback belongs to; a new request or a hide starts a new one.
    // The banner walks (shows and preloads share the cursors) and the collapsible requests.
    uint64_t bnWalk_ = 0, bnClWalk_ = 0;
    bool clWanted_ = false;    // a collapsible banner is wanted on screen
    bool clOnScreen_ = false;  // the collapsible banner of the request is on screen
    bool clFailed_ = false;    // its load failed (the first failure brings the plain banner)
    bool isShowRect_ = false;  // a rectangle banner is wanted on screen

    std::shared_ptr<ShowSequence> fullShow_;   // the pending interstitial request
    std::shared_ptr<ShowSequence> giftShow_;   // the pending rewarded request
    std::shared_ptr<ShowSequence> full2Show_;  // the pending request of the last second-line ad
    std::shared_ptr<LoadWalk> fullLoad_, full2Load_, giftLoad_;
    // Which special step lists are in force (interstitial, rewarded).
    bool specFullApplied_ = false, specGiftApplied_ = false;
};

}  // namespace mygame::sdk
