#pragma once
// The low-floor AdMob interstitial line: a second AdMob adapter (network key 10) that serves
// interstitials only, from its own list of low-floor ad units, through the low-floor bridge
// (AdsAdmobMyLowBridge, a second object of the AdMob Java controller). Every other format answers as
// unavailable.
//
// Its one table, dicPLFull, is built from the stored list "mem_ad_placement_low" once per engine (the
// process of this system) when the first such component first runs, and extended by every list passed
// to initIdLow; the built-in "full_default" entry is applied after every list, and "full_2_default"
// follows "full_default" as its twin.
//
// A load walks the placement's waterfall, highest floor first, one unit per attempt; after the last
// unit fails it tries it again 1 s later until toTryLoad rounds are used, then answers AD_LOAD_FAIL.
// Every load gets exactly one answer: a load for a record that is loading joins that load, one for a
// loaded record answers AD_LOAD_OK and one for a record on screen AD_LOAD_FAIL (both queued). A show
// answers false while one of the line's shows is under way (from an accepted or scheduled show up to its
// dismissal, failure or refusal, at most AdPlacementFull::kShowingMaxMillis); a delayed show the
// controller refuses answers AD_SHOW_FAIL. Results of shows reach the caller through AdsProcessCB.
//
// Main thread only, except the Click handler, which runs on the Java thread and does nothing.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ads/bridge/AdmobEventTable.h"
#include "ads/orchestration/AdsBase.h"

namespace mygame::sdk {

class AdsAdmobMyLow : public AdsBase {
public:
    static constexpr const char* StoredListKey = "mem_ad_placement_low";

    AdsAdmobMyLow();

    std::string getname() const override { return "adsmobMyLow"; }
    void AdsAwake() override;
    void InitAds() override;

    // Adds the entries of a placement list ("names,priority,ids" joined by "#") to the interstitial
    // table, replacing the units of placements it names, then the built-in entry, then refreshes the
    // "full_2_default" twin. An entry that cannot be read is logged and skipped; the others still apply.
    void initIdLow(std::string_view slid);

    // ---- interstitials ----
    void clearCurrFull(std::string placement) override;
    void tryLoadFull(AdPlacementFull* adpl) override;
    void loadFull(std::string placement, AdCallBack cb) override;
    bool showFull(std::string placement, bool isShow2, float timeDelay, AdCallBack cb) override;
    int getFullLoaded(std::string placement) override;

    // ---- formats this line does not serve ----
    void tryLoadBanner(AdPlacementBanner* adpl) override;
    void loadBanner(std::string placement, AdCallBack cb) override;
    bool showBanner(std::string placement, int pos, int width, int maxH, AdCallBack cb, float dxCenter,
                    bool highP) override;
    void hideBanner() override {}
    void destroyBanner() override {}
    void clearCurrGift(std::string placement) override;
    void tryloadGift(AdPlacementFull* adpl) override;
    void loadGift(std::string placement, AdCallBack cb) override;
    bool showGift(std::string placement, float timeDelay, AdCallBack cb) override;
    int getGiftLoaded(std::string placement) override { (void)placement; return 0; }

    // ---- engine hooks ----
    void start() override;
    void onDestroy() override;

private:
    // The low bridge's interstitial events.
    void OnInterstitialLoadedEvent(const std::string& placement, const std::string& adsId);
    void OnInterstitialFailedEvent(const std::string& placement, const std::string& adsId, const std::string& err);
    void OnInterstitialDisplayedEvent(const std::string& placement, const std::string& adsId);
    void OnInterstitialImpresstionEvent(const std::string& placement, const std::string& adsId);
    void onInterstitialFailedToShow(const std::string& placement, const std::string& adsId, const std::string& err);
    void OnInterstitialDismissedEvent(const std::string& placement, const std::string& adsId);
    void OnInterstitialFinishShowEvent(const std::string& placement, const std::string& adsId, const std::string& err);
    void OnInterstitialAdPaidEvent(const std::string& placement, const std::string& adsId, int32_t precisionType,
                                   const std::string& currencyCode, int64_t valueMicros);

    void subscribe();
    // An attempt that did not load (a failure event, an id that is not an AdMob unit, no bridge): the
    // walk steps to the next unit, or tries the last one again 1 s later.
    void attemptFailed(AdPlacementFull& adpl);
    // Ends the running load of `adpl` with `state` (its stored callback, taken first).
    static void endLoad(AdPlacementFull& adpl, AD_State state);
    // True while a show of this line is under way.
    bool isAnyShowing();
    // Rebuilds "full_2_default" from "full_default" (see initIdLow).
    void refreshFull2Twin(bool listsNameTwin);

    std::vector<AdmobAdEvent::Subscription> adSubs_;
    std::vector<AdmobFailEvent::Subscription> failSubs_;
    std::vector<AdmobPaidEvent::Subscription> paidSubs_;
    std::set<std::string, std::less<>> retryWaiting_;  // placements whose 1 s retry is queued
};

}  // namespace mygame::sdk
