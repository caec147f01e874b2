#pragma once
// The AdMob adapter: every AdMob format over the host's Java AdMob controller, reached through the main
// bridge (AdsAdmobMyBridge), whose events carry the controller's reports back on the main thread.
//
// Set-up (AdsAdmobMy.cpp): the first InitAds of the process builds the eleven placement tables from the
// configuration's placement lists (with id replacement) and the built-in lists (without), and later
// fresh remote configurations rebuild only the tables whose lists name something new. Interstitials
// (AdsAdmobMyFull.cpp) and rewarded ads (AdsAdmobMyGift.cpp) walk their placement's waterfall one unit
// per attempt, highest floor first, and report every state once, in order, to the caller's callback.
// App-open ads (AdsAdmobMyOpen.cpp) and the native and multi-native full-screen ads
// (AdsAdmobMyNativeFull.cpp) walk and report the same way on their own tables. The normal banner and the
// banner-native (AdsAdmobMyBanner.cpp) share one banner walk; the collapsible and rectangle banners share
// another, beside the native collapsible and the banner clocks (AdsAdmobMyCollapse.cpp). The in-scene
// natives (AdsAdmobMyNative.cpp) load through the mobile ads SDK itself, not the controller.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "ads/bridge/AdmobEventTable.h"
#include "ads/orchestration/AdsBase.h"
#include "platform/engine/Routine.h"

namespace vendor::mobileads {
class AdLoader;
class NativeAd;
struct AdValue;
}  // namespace vendor::mobileads

namespace mygame::sdk {

class AdsAdmobMyBridge;
class ObjectAdsCf;
// Records of the in-scene natives, built with those formats.
class AdsNativeAdmob;
class AdsNativeMemAdmob;
struct Object4LoadNative;

class AdsAdmobMy : public AdsBase {
public:
    AdsAdmobMy();
    ~AdsAdmobMy() override;

    // ---- Set-up ----
    std::string getname() const override { return "adsmobMy"; }
    void AdsAwake() override;
    // Once per process: the controller's log switch, the eleven tables, the network names. Later calls
    // only enable the adapter.
    void InitAds() override;
    // After a fresh remote configuration: rebuilds the tables whose remote list names a placement or a
    // unit the table lacks (read with the filter the build uses), and the in-scene native table.
    void checkFloorInitRemote() override;

    // Settings passed to the controller; nothing is stored.
    void setTypeBnnt(int32_t flagShowBnntMedia);
    void setCfNtClFbExcluse(std::string_view scf);
    void setCfNtFull(std::string_view scfntfullClick);
    void setCfNtFullFbExcluse(std::string_view scf);

    // ---- Normal banner and banner-native (AdsAdmobMyBanner.cpp) ----
    void tryLoadBanner(AdPlacementBanner* adpl) override;
    void loadBanner(std::string placement, AdCallBack cb) override;
    bool showBanner(std::string placement, int pos, int width, int maxH, AdCallBack cb, float dxCenter,
                    bool highP) override;
    void hideBanner() override;
    void destroyBanner() override;
    void tryLoadBnNt(AdPlacementNative* adpl) override;
    bool showBnNt(std::string placement, int pos, int width, int maxH, AdCallBack cb, float dxCenter) override;
    void loadBnNt(std::string placement, AdCallBack cb) override;
    void hideBnNt() override;
    void destroyBnNt() override;
    // The normal banner's reload: marks the record loading at once, tries its top unit 0.1 s later.
    engine::Routine waitLoadNextBanner(AdPlacementBanner* adpl);

    // ---- Collapsible and rectangle banners, native collapsible, banner clocks (AdsAdmobMyCollapse.cpp) ----
    void tryLoadCollapseBanner(AdPlacementBanner* adpl) override;
    void loadCollapseBanner(std::string placement, AdCallBack cb) override;
    bool showCollapseBanner(std::string placement, int pos, int width, int maxH, float dxCenter,
                            AdCallBack cb) override;
    void hideCollapseBanner() override;
    void destroyCollapseBanner() override;
    void tryLoadRectBanner(AdPlacementBanner* adpl) override;
    void loadRectBanner(std::string placement, AdCallBack cb) override;
    bool showRectBanner(std::string placement, int pos, float width, int maxH, float dxCenter, float dyVertical,
                        AdCallBack cb) override;
    void hideRectBanner() override;
    void destroyRectBanner() override;
    void tryLoadNtCl(AdPlacementNative* adpl, AdCallBack cb) override;
    void loadNtCl(std::string placement, AdCallBack cb) override;
    bool showNtCl(std::string placement, int pos, int width, float dxCenter, bool isHideBtClose,
                  AdCallBack cb) override;
    void hideNtCl() override;
    engine::Routine waitLoadNextBannerCl(AdPlacementBanner* adpl);
    engine::Routine waitLoadNextBannerRect(AdPlacementBanner* adpl);

    // ---- In-scene natives (AdsAdmobMyNative.cpp) ----
    void tryLoadNative(AdPlacementNative* adpl, int idxId, AdsNativeObject* ad, AdCallBack cb) override;
    void loadNative(std::string placement, AdsNativeObject* ad, AdCallBack cb) override;
    bool showNative(std::string placement, AdsNativeObject* ad, bool isRefresh, AdCallBack cb) override;
    void freeNative(AdsNativeObject* ad) override;
    void freeAllNative() override;

    // ---- Interstitials ----
    void clearCurrFull(std::string placement) override;
    void tryLoadFull(AdPlacementFull* adpl) override;
    void loadFull(std::string placement, AdCallBack cb) override;
    bool showFull(std::string placement, bool isShow2, float timeDelay, AdCallBack cb) override;
    int getFullLoaded(std::string placement) override;

    // ---- Rewarded ads ----
    void clearCurrGift(std::string placement) override;
    void tryloadGift(AdPlacementFull* adpl) override;
    void loadGift(std::string placement, AdCallBack cb) override;
    bool showGift(std::string placement, float timeDelay, AdCallBack cb) override;
    int getGiftLoaded(std::string placement) override;

    // ---- App-open ads ----
    void tryLoadOpenAd(AdPlacementFull* adpl) override;
    void loadOpenAd(std::string placement, AdCallBack cb) override;
    // With isDelay the record is held and the show sent 0.1 s later behind the wait overlay.
    bool showOpenAd(std::string placement, bool isShow2, bool isDelay, AdCallBack cb) override;
    int getOpenAdLoaded(std::string placement) override;  // 1 or 0, never 2

    // ---- Native and multi-native full-screen ads ----
    void tryLoadNativeFull(AdPlacementFull* adpl) override;
    void loadNativeFull(std::string placement, AdCallBack cb) override;
    // timeClose and timeDelay (the close button's timings) go to the controller unchanged.
    bool showNativeFull(std::string placement, bool isHideBtClose, bool isShow2, int timeClose, int timeDelay,
                        bool isAutoCloseWhenClick, AdCallBack cb) override;
    int getNativeFullLoaded(std::string placement) override;  // 1 or 0
    void tryLoadMultiNtFull(AdPlacementFull* adpl) override;
    // allIn1 is kept on the record and sent with every attempt of this load.
    void loadMultiNtFull(std::string placement, bool allIn1, AdCallBack cb) override;
    bool showMultiNtFull(std::string placement, bool allIn1, int timeClose, bool isAutoCloseWhenClick,
                         AdCallBack cb) override;
    int getMultiNtFullLoaded(std::string placement) override;  // 1 or 0

    // ---- Fields ----
    // New-ids flags: a fresh remote list changed the format's table; a running walk restarts at its
    // highest floor at its next failure.
    bool openadisnew = true, bnnmisnew = true, bnntisnew = true, bnntclisnew = true, bnclisnew = true,
         bnrectisnew = true, nativefullisnew = true, multintfullisnew = true, fullisnew = true, giftisnew = true;
    // Banner timers and state (banner formats).
    float tShowBannerNm = -1.0f, tShowBannerCl = -1.0f, tShowBannerRect = -1.0f, tChangeCl2Nm = -1.0f;
    int64_t timeShowBanner = 0;
    float bnDxCenter = 0.0f, bnClDxCenter = 0.0f, bnRectDxCenter = 0.0f, bnRectDyVertical = 0.0f;
    bool isShowHighPriorityBanner = false, isBannerHigh = false, isShowingCollapse = false;
    int32_t flagChangecl2Nm = 0, statusShowCl = 0, StatusClViewShow = 0;
    // In-scene natives (AdsAdmobMyNative.cpp), loaded through the mobile ads SDK itself, not the
    // controller: the views waiting for a load, by loader id; the records bound to views; the records views
    // released (at most 3); the loaded records nobody waited for, by placement (at most 3 each).
    std::map<int64_t, std::shared_ptr<Object4LoadNative>> dicAdsNative;
    std::vector<std::shared_ptr<AdsNativeAdmob>> listAdNativeUse, listAdNativeFree;
    std::map<std::string, std::shared_ptr<AdsNativeMemAdmob>, std::less<>> dicMemNew;

    bool isGiftHigh = false;  // shown in the rewarded attempt's log line; cleared at every attempt

    // The built-in placement lists ("names,-1,ids" entries joined by "#"), build configuration.
    struct BuiltInLists {
        static const char* const openAd;
        static const char* const banner;
        static const char* const bnNt;
        static const char* const nativeCl;
        static const char* const collapse;
        static const char* const rect;
        static const char* const native;
        static const char* const ntFull;
        static const char* const multiNtFull;
        static const char* const full;
        static const char* const gift;
    };

protected:
    void start() override;
    void onDestroy() override;
    // The banner clocks: reloads of banners left on screen, the collapsible's switch to the normal banner.
    void update() override;

private:
    // One full-screen line (interstitial, rewarded, app-open, native or multi-native full screen): its
    // table, its new-ids flag, its log words, its bridge commands and events, and its revenue report.
    struct FullLine {
        const char* word;        // "ads full " / "ads gift " / "ads full openad "
        const char* net;         // " admobmy " / " nt admobmy " / " mnt admobmy "
        const char* loadName;    // "loadFull" / "loadGift" / ...
        const char* tryName;     // "tryLoadFull" / "tryloadGift" / ...
        const char* loadedName;  // the load handlers' log words
        const char* failedName;
        const char* showName;   // "showFull" / "showGift" / ...
        const char* readyName;  // "getFullLoaded" / ...
        AdPlacementTable<AdPlacementFull> AdsBase::*table;
        bool AdsAdmobMy::*isNew;
        void (*load)(AdsAdmobMy&, AdsAdmobMyBridge&, const AdPlacementFull& record, const std::string& adsId);
        // The show without options; null where the format's show passes options of its own.
        bool (*show)(AdsAdmobMyBridge&, const std::string& placement);
        bool isGift;
        bool highAnswer;  // readiness answers 2 for an ad from a high-priority unit
        // The bridge's events of the format; finishShow is null where the format has none.
        AdmobAdEvent& (*loaded)();
        AdmobFailEvent& (*loadFail)();
        AdmobAdEvent& (*showed)();
        AdmobAdEvent& (*impression)();
        AdmobAdEvent& (*click)();
        AdmobFailEvent& (*failedToShow)();
        AdmobAdEvent& (*dismissed)();
        AdmobFailEvent& (*finishShow)();
        AdmobPaidEvent& (*paid)();
        // Revenue: the format's code, the second-show flag that keeps its impression out of the counters
        // (null: always counted) and its two format counters after "show_ads_total_imp".
        int32_t typeAds;
        bool AdsBase::*isSecond;
        const char* impCounter;
        const char* impCounter0;
        // The analytics event of a click, and the one for a click on a second show (null: no event).
        const char* clickEvent;
        const char* clickEvent2;
    };
    static const FullLine kFull;
    static const FullLine kGift;
    static const FullLine kOpen;
    static const FullLine kNtFull;
    static const FullLine kMultiNtFull;

    // What a click handler on a controller thread reaches the adapter through: the adapter closes it,
    // under its lock, when it goes, so a running click is waited for and a later one finds nothing.
    struct ClickGate {
        std::mutex mutex;
        AdsAdmobMy* adapter = nullptr;
    };
    static void clicked(const std::weak_ptr<ClickGate>& gate, const FullLine& line, const std::string& placement);
    void closeClickGate();

    // Set-up of one table: the remote list with id replacement, the built-in list without, then `tail`.
    // An entry with a bad priority is logged and skipped; the others still go in.
    template <class T, class Tail>
    void initTable(AdPlacementTable<T>& table, const char* opening, const std::string& remote, const char* builtIn,
                   const char* errPrefix, Tail tail);
    void initOpenAd();
    void initBannerNm();
    void initBnNt();
    void initNativeCl();
    void initBannerCl();
    void initBannerRect();
    void initNative();
    void initNativeFull();
    void initMultiNtFull();
    void initFull() override;
    void initGift() override;
    // The configuration in force (the ad manager's), or null.
    ObjectAdsCf* config() const;
    std::string remoteList(std::string ObjectAdsCf::*field) const;
    void subscribeOnce();

    // ---- The full-screen walk, shared by interstitials and rewarded ads ----
    // `starting` runs on the record just before the first attempt of a load that starts a walk.
    void beginLoad(const FullLine& line, std::string placement, AdPlacementFull* adpl, AdCallBack cb,
                   const std::function<void(AdPlacementFull&)>& starting = {});
    void attempt(const FullLine& line, AdPlacementFull* adpl);
    // The current unit did not load: the next unit, a restart at the top, or the retry after 1 s.
    void failedAttempt(const FullLine& line, AdPlacementFull* adpl);
    // Ends the running load: its callback, then the callbacks that joined it, in order.
    void finishLoad(AdPlacementFull* adpl, AD_State state);
    int loadedAnswer(AdPlacementFull* adpl, const FullLine& line, const std::string& placement);
    // Whether `adpl` may be shown now: units, a loaded ad, not showing; logs the refusal.
    bool showable(const FullLine& line, const std::string& placement, AdPlacementFull* adpl);
    // Hands the show to the controller now or after timeDelay seconds (behind the wait overlay with
    // `overlay`); `send` is the format's show command, line.show when empty.
    bool show(const FullLine& line, AdPlacementFull* adpl, float timeDelay, AdCallBack cb,
              std::function<bool(AdsAdmobMyBridge&)> send = {}, bool overlay = false);
    AdPlacementTable<AdPlacementFull>& tableOf(const FullLine& line);

    void onLoaded(const FullLine& line, const std::string& placement);
    void onLoadFailed(const FullLine& line, const std::string& placement, const std::string& err);
    void onShowed(const FullLine& line, const std::string& placement);
    void onFailedToShow(const FullLine& line, const std::string& placement, const std::string& err);
    void onDismissed(const FullLine& line, const std::string& placement);
    void onPaid(const FullLine& line, const std::string& adsId, int32_t precisionType, const std::string& currencyCode,
                int64_t valueMicros);
    void onRewarded();

    // Queues `state` for `cb` on the main-thread queue (nothing for an empty callback).
    static void queueState(const AdCallBack& cb, AD_State state);
    static AdsAdmobMyBridge* bridge();

    std::shared_ptr<ClickGate> clickGate_;
    bool subscribed_ = false;
    std::vector<std::shared_ptr<void>> subscriptions_;
    // Load callbacks of every format: one kept on a record whose cbLoad already holds another waits
    // behind it, and each is answered exactly once, in order, when the record's load ends.
    void keepLoadCb(AdPlacementBase* record, AdCallBack cb);
    // The unit to try after a failed one: the next, or the highest floor once when the format's new-ids
    // flag `isNew` is set (the flag is cleared).
    int32_t nextUnit(bool AdsAdmobMy::*isNew, int32_t current);
    // The first impression after new units came clears the record's loaded mark, once per record, so
    // the next load picks them up.
    void checkNewUnitsOnce(bool AdsAdmobMy::*isNew, AdPlacementBase& record);
    void answerLoadCbs(AdPlacementBase* record, AD_State state);
    // The callbacks waiting for `record`'s load, taken off it in the order they are answered.
    std::vector<AdCallBack> takeLoadCbs(AdPlacementBase* record);
    // A click on a controller thread: `work` runs on the main thread, through the gate, while the adapter lives.
    static void throughGate(const std::weak_ptr<ClickGate>& gate, std::function<void(AdsAdmobMy&)> work);
    // Keeps a bridge subscription until the adapter goes.
    template <class Subscription>
    void keep(Subscription subscription) {
        subscriptions_.push_back(std::make_shared<Subscription>(std::move(subscription)));
    }
    // Loads that arrived while their record was loading: answered right after the running load.
    std::map<const AdPlacementBase*, std::vector<AdCallBack>> joined_;
    // A number per started walk, so a retry queued by an earlier walk never continues a later one.
    std::map<const AdPlacementFull*, uint64_t> walk_;
    uint64_t nextWalk_ = 0;

    // ---- Normal banner and banner-native: private (AdsAdmobMyBanner.cpp) ----
    // Subscribes the handlers of both formats' bridge events (called once, from the first frame).
    void subscribeBanners();

    // One banner line: the normal banner (AdPlacementBanner records) or the banner-native
    // (AdPlacementNative). Both run the same walk; what differs is here.
    template <class T>
    struct BannerLine {
        const char* word;      // "ads bn " / "ads bnnt "
        const char* showWord;  // the show's lines for a running load and a loaded unit: "ads bn " for both
        const char* loadName;  // "loadBanner" / "loadBnNt"
        const char* tryName;   // "tryLoadBanner" / "tryLoadBnNt"
        const char* showName;  // "showBanner" / "showBnNt"
        const char* loadedName;
        const char* failedName;
        const char* impressionName;
        const char* clickName;
        AdPlacementTable<T> AdsBase::*table;
        T* (*lookup)(AdsAdmobMy&, std::string_view placement);
        bool AdsAdmobMy::*isNew;
        void (*load)(AdsAdmobMyBridge&, const std::string& placement, const std::string& adsId);
        void (*show)(AdsAdmobMy&, AdsAdmobMyBridge&, const T& record, int width, int maxH, float dxCenter);
        bool highP;        // the show's high-priority argument counts (normal banner only)
        bool staleCheck;   // a show of a unit loaded too long ago reloads it (normal banner only)
        int32_t bnShown;   // the ad manager's bnCurrShow while this line is the banner wanted; -1: adsType
        int32_t hideKind;  // hideOtherBanner's argument; -1: adsType
        // Revenue: the code, and the two analytics events after it.
        int32_t paidCode;
        const char* paidEvent;
        const char* paidEvent0;
        bool paidLine;  // the paid event writes its own log line
        AdmobAdEvent& (*loaded)();
        AdmobFailEvent& (*loadFail)();
        AdmobAdEvent& (*impression)();
        AdmobAdEvent& (*click)();
        AdmobPaidEvent& (*paid)();
    };
    static const BannerLine<AdPlacementBanner> kBanner;
    static const BannerLine<AdPlacementNative> kBnNt;

    template <class T>
    void bannerLoad(const BannerLine<T>& line, const std::string& placement, AdCallBack cb);
    template <class T>
    void bannerAttempt(const BannerLine<T>& line, T* adpl);
    template <class T>
    bool bannerShow(const BannerLine<T>& line, const std::string& placement, int pos, int width, int maxH,
                    AdCallBack cb, float dxCenter, bool highP);
    template <class T>
    void onBannerLoaded(const BannerLine<T>& line, const std::string& placement, const std::string& adsId);
    template <class T>
    void onBannerLoadFailed(const BannerLine<T>& line, const std::string& placement, const std::string& err);
    template <class T>
    void onBannerImpression(const BannerLine<T>& line, const std::string& placement);
    template <class T>
    void onBannerPaid(const BannerLine<T>& line, const std::string& placement, const std::string& adsId,
                      int32_t precisionType, const std::string& currencyCode, int64_t valueMicros);
    template <class T>
    void subscribeBannerLine(const BannerLine<T>& line);
    // The walk a banner record is on: a failure queued by an earlier walk answers nothing of a later one.
    std::map<const AdPlacementBase*, uint64_t> bannerWalk_;

    // ---- Collapsible, rectangle and native collapsible: private (AdsAdmobMyCollapse.cpp) ----
    void subscribeCollapsibles();

    // The collapsible or the rectangle banner: what their shared walk needs of each.
    struct ClLine {
        const char* word;        // "ads bncl " / "ads rect "
        const char* loadName;    // "loadCollapseBanner" / "loadRectBanner"
        const char* tryName;     // "tryLoadCollapseBanner" / "tryLoadRectBanner"
        const char* loadedName;  // the handlers' log words
        const char* failedName;
        int lookupType;  // getPlBanner's type: 1 collapsible, 2 rectangle
        AdPlacementTable<AdPlacementBanner> AdsBase::*table;
        bool AdsAdmobMy::*isNew;
        float AdsAdmobMy::*timer;  // the format's auto-reload timer
        void (*load)(AdsAdmobMyBridge&, const std::string& placement, const std::string& adsId);
        bool isCollapse;
    };
    static const ClLine kCollapse;
    static const ClLine kRect;

    // A load: busy records keep the callback; an idle or loaded record starts a new pass at the top.
    void beginBannerLoad(const ClLine& line, const std::string& placement, AdCallBack cb);
    void clAttempt(const ClLine& line, AdPlacementBanner* adpl);
    // The pass ran out: its callbacks hear AD_LOAD_FAIL at the next queue pass, then the collapsible
    // falls back to the normal banner when nobody was waiting for it.
    void bannerRunOut(const ClLine& line, AdPlacementBanner* adpl);
    void collapseFallBack(AdPlacementBanner* adpl, bool hadCallback);
    // The show step once the record is found and its show fields are set; `send` sends the show command.
    bool showBannerLine(const ClLine& line, AdPlacementBanner* adpl, const std::function<void()>& send,
                        AdCallBack cb);
    void onBannerLineLoaded(const ClLine& line, const std::string& placement, const std::string& adsId);
    void onBannerLineFailed(const ClLine& line, const std::string& placement, const std::string& err);
    void onBannerLineImpression(const ClLine& line, const std::string& placement);
    void onBannerClOpen(const std::string& placement);
    void onBannerClClose(const std::string& placement);
    // Hides (or, with destroy, also unloads) every record of the line's table.
    void clearBannerLine(const ClLine& line, bool destroy);

    void onNtClLoaded(const std::string& placement);
    void onNtClFailed(const std::string& placement, const std::string& err);
    void onNtClShowed(const std::string& placement);
    void onNtClImpression(const std::string& placement);
    void onNtClFailedToShow(const std::string& placement, const std::string& err);
    void onNtClDismissed(const std::string& placement);


    // ---- In-scene natives: private (AdsAdmobMyNative.cpp) ----
    // One attempt in flight: its loader and event subscriptions, and whether it refills "nt_default_more".
    struct NativeLoad {
        std::shared_ptr<vendor::mobileads::AdLoader> loader;
        std::vector<std::shared_ptr<void>> subscriptions;
        bool refill = false;
    };
    // One attempt on unit idxId for the waiting `entry` (null: nobody waits; `cb` then hears a failure
    // to start).
    void attemptNative(AdPlacementNative* adpl, int idxId, std::shared_ptr<Object4LoadNative> entry, AdCallBack cb,
                       bool refill);
    void loadNativeFor(std::string placement, AdsNativeObject* ad, AdCallBack cb, bool refill);
    // The loader events, on the main thread (the SDK's thread hands them over).
    void HandleNativeAdLoaded(const std::string& placement, const std::string& adsId, uint64_t loader,
                              std::shared_ptr<vendor::mobileads::NativeAd> ad);
    void HandleAdFailedToLoad(const std::string& placement, int idxId, const std::string& adsId, uint64_t loader,
                              const std::string& message);
    void HandleNativeAdPaidEvent(const vendor::mobileads::AdValue& value);
    // Takes the oldest record of the first non-empty memory of `placement`, placement + "_more",
    // "nt_default_more", "nt_default"; null when all are empty.
    std::shared_ptr<AdsNativeAdmob> getNativeMem(const std::string& placement);
    // Appends `record` to its placement's memory, destroying the oldest beyond the memory's size.
    void keepInMem(std::shared_ptr<AdsNativeAdmob> record);
    void bindNative(AdsNativeObject& view, const std::shared_ptr<AdsNativeAdmob>& record);
    // Gives `record`'s ad to `view` to draw; afterwards the view's other records are released.
    void handOverNative(AdsNativeObject& view, const std::shared_ptr<AdsNativeAdmob>& record,
                        const std::string& placement, AdCallBack cb);
    // Releases every in-use record bound to `view` but `keep`: shown ones to the free pool, ones never
    // shown back to their memory.
    void releaseNatives(AdsNativeObject& view, const AdsNativeAdmob* keep);
    void trimFreeNatives();
    void endNatives();

    std::map<uint64_t, NativeLoad> nativeLoads_;
    uint64_t nativeAsked_ = 0;
    bool refillPending_ = false;                // a refill of "nt_default_more" is queued or loading
    const AdsNativeAdmob* handing_ = nullptr;  // the record being given to a view right now
};

}  // namespace mygame::sdk
