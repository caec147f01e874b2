#pragma once
// The adapter shared by the networks whose Java controller serves one banner, one interstitial and one
// rewarded ad at a time and whose waterfalls are floor lists of the ad configuration (myTarget, Yandex).
//
// Each format has exactly one placement ("bn_default", "full_default", "gift_default") rebuilt from its
// floor list (ids joined by ";", highest floor first; a text of 2 characters or fewer is replaced, in the
// configuration too, by the configuration's own default list). A load walks the waterfall one id per
// attempt; an interstitial or rewarded walk tries its last id once more 1 s later (toTryLoad rounds),
// then answers AD_LOAD_FAIL; an empty waterfall answers AD_LOAD_FAIL at once. A load asked while the
// record is loading (the retry wait included) joins that load. Every banner AD_LOAD_FAIL also tells the
// ad manager (onBannerLoadFail). A rebuild during a load or a show carries the waiting callbacks, the
// walk and the show over to the new record, so no callback is lost.
//
// The network's differences (names, bridge, floor-list fields, log lines, whether an accepted show
// clears the loaded flag) are a FloorListNetwork descriptor. Main thread only: the bridges raise their
// events through AdsProcessCB.
#include <cstdint>
#include <string>
#include <vector>

#include "ads/bridge/NetBridgeEvents.h"
#include "ads/orchestration/AdsBase.h"

namespace mygame::sdk {

class ObjectAdsCf;

// The commands and events of one network's bridge. Each command goes to the bridge in charge at the
// moment of the call and does nothing (a show answers false) when there is none.
struct FloorListBridge {
    bool (*present)();
    void (*Initialize)();
    void (*showBanner)(const std::string& adsId, int pos, int width, int orien, bool iPad, float dxCenter);
    void (*setBannerPos)(int pos, int width, float dxCenter);
    void (*hideBanner)();
    void (*loadFull)(const std::string& adsId);
    bool (*showFull)();
    void (*clearCurrFull)();
    void (*loadGift)(const std::string& adsId);
    bool (*showGift)();
    void (*clearCurrGift)();

    NetAdEvent& (*onBNLoaded)();
    NetFailEvent& (*onBNLoadFail)();
    NetPaidEvent& (*onBNPaid)();
    NetAdEvent& (*onInterstitialLoaded)();
    NetFailEvent& (*onInterstitialLoadFail)();
    NetAdEvent& (*onInterstitialShowed)();
    NetFailEvent& (*onInterstitialFailedToShow)();
    NetAdEvent& (*onInterstitialDismissed)();
    NetPaidEvent& (*onInterstitialPaid)();
    NetAdEvent& (*onRewardLoaded)();
    NetFailEvent& (*onRewardLoadFail)();
    NetFailEvent& (*onRewardFailedToShow)();
    NetAdEvent& (*onRewardShowed)();
    NetAdEvent& (*onRewardDismissed)();
    NetAdEvent& (*onRewardReward)();
    NetPaidEvent& (*onRewardPaid)();
};

// The bridge table of a bridge class with the myTarget/Yandex command set and events.
template <class B>
constexpr FloorListBridge floorListBridgeOf() {
    return FloorListBridge{
        [] { return B::Instance() != nullptr; },
        [] { if (B* b = B::Instance()) b->Initialize(); },
        [](const std::string& adsId, int pos, int width, int orien, bool iPad, float dxCenter) {
            if (B* b = B::Instance()) b->showBanner(adsId, pos, width, orien, iPad, dxCenter);
        },
        [](int pos, int width, float dxCenter) { if (B* b = B::Instance()) b->setBannerPos(pos, width, dxCenter); },
        [] { if (B* b = B::Instance()) b->hideBanner(); },
        [](const std::string& adsId) { if (B* b = B::Instance()) b->loadFull(adsId); },
        [] { B* b = B::Instance(); return b ? b->showFull() : false; },
        [] { if (B* b = B::Instance()) b->clearCurrFull(); },
        [](const std::string& adsId) { if (B* b = B::Instance()) b->loadGift(adsId); },
        [] { B* b = B::Instance(); return b ? b->showGift() : false; },
        [] { if (B* b = B::Instance()) b->clearCurrGift(); },
        &B::onBNLoaded,
        &B::onBNLoadFail,
        &B::onBNPaid,
        &B::onInterstitialLoaded,
        &B::onInterstitialLoadFail,
        &B::onInterstitialShowed,
        &B::onInterstitialFailedToShow,
        &B::onInterstitialDismissed,
        &B::onInterstitialPaid,
        &B::onRewardLoaded,
        &B::onRewardLoadFail,
        &B::onRewardFailedToShow,
        &B::onRewardShowed,
        &B::onRewardDismissed,
        &B::onRewardReward,
        &B::onRewardPaid,
    };
}

// What differs between the networks served by FloorListAdapter.
struct FloorListNetwork {
    int32_t key;               // registry key and adsType
    const char* name;          // getname()
    const char* adNetwork;     // fullAdNetwork and giftAdNetwork
    const char* word;          // the network word of the log lines
    // The floor lists of the configuration in force.
    std::string ObjectAdsCf::*bannerFloors;
    std::string ObjectAdsCf::*fullFloors;
    std::string ObjectAdsCf::*giftFloors;
    // The platform-log prefixes of a failed floor-list set-up (followed by the error text).
    const char* initBannerEx;
    const char* initFullEx;
    const char* initGiftEx;
    // An accepted interstitial or rewarded show clears the loaded flag at once (the placement reads as
    // not loaded, and a load during the show starts a new walk).
    bool showClearsLoaded;
    // The log lines of the Yandex adapter where they differ from the myTarget ones.
    bool yandexLines;
    FloorListBridge bridge;
};

class FloorListAdapter : public AdsBase {
public:
    ~FloorListAdapter() override;

    std::string getname() const override { return net_.name; }
    void AdsAwake() override;
    void InitAds() override;

    // Rebuild one format's single placement from its floor list (see the header comment).
    void initBanner() override;
    void initFull() override;
    void initGift() override;

    void tryLoadBanner(AdPlacementBanner* adpl) override;
    void loadBanner(std::string placement, AdCallBack cb) override;
    // A banner that loaded before is sent again at once (AD_SHOW, true); while a load runs only the
    // position is sent (false, cb untouched); else a load starts (false).
    bool showBanner(std::string placement, int pos, int width, int maxH, AdCallBack cb, float dxCenter,
                    bool highP) override;
    void hideBanner() override;
    void destroyBanner() override;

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

    float _membnDxCenter = 0.0f;  // horizontal offset of the banner last asked for
    // The first frame's set-up ran and the handlers are subscribed (until the component is destroyed).
    bool isInit() const { return isInit_; }

protected:
    explicit FloorListAdapter(const FloorListNetwork& net);

    void start() override;
    void onDestroy() override;

private:
    // One full-screen format: interstitial or rewarded.
    struct FullLine;
    static const FullLine kFull;
    static const FullLine kGift;
    // Walk state of a full-screen format that lives beside its record, so a rebuild keeps it.
    struct FullState {
        bool retryWaiting = false;  // the 1 s retry of the last id is queued
        bool showing = false;       // a show was accepted and has not ended
        std::string loadingId;      // the id of the attempt out
    };

    void subscribe();
    const std::string& word() const { return wordText_; }
    FullState& stateOf(const FullLine& line);

    // Floor-list set-up.
    template <class T>
    void rebuild(AdPlacementTable<T>& table, const char* key, std::string& floors, const char* fallback,
                 const std::string& loadingId);

    // Banner.
    void OnBannerAdLoadedEvent();
    void OnBannerAdLoadFailedEvent(const std::string& err);
    // Answers `cb` AD_LOAD_FAIL (queued) and tells the ad manager.
    void failBannerQueued(AdCallBack cb);
    void failBannerNow(AdCallBack cb);

    // Full-screen formats.
    void loadLine(const FullLine& line, const std::string& placement, AdCallBack cb);
    void tryLoadLine(const FullLine& line, AdPlacementFull* adpl);
    int loadedLine(const FullLine& line, const std::string& placement);
    void clearLine(const FullLine& line, const std::string& placement);
    bool showLine(const FullLine& line, const std::string& placement, float timeDelay, AdCallBack cb);
    void onLineLoaded(const FullLine& line);
    void onLineLoadFailed(const FullLine& line, const std::string& err);
    void onLineDisplayed(const FullLine& line);
    void onLineFailedToShow(const FullLine& line, const std::string& err);
    void onLineDismissed(const FullLine& line);
    void onReward();

    FloorListNetwork net_;
    bool isInit_ = false;
    std::string wordText_;
    FullState fullState_;
    FullState giftState_;
    std::string bannerLoadingId_;  // the id of the banner attempt out

    std::vector<NetAdEvent::Subscription> adSubs_;
    std::vector<NetFailEvent::Subscription> failSubs_;
    std::vector<NetPaidEvent::Subscription> paidSubs_;
};

}  // namespace mygame::sdk
