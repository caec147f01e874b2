#pragma once
// The ad manager: the single ad entry point of the game, the SDK and the adapters' callbacks.
//
// So far it holds the per-placement show rules and the members the adapter base reads. It starts no
// ad network, so its preloads refuse the way an uninitialised manager does.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "sdk/core/AdCallBack.h"
#include "ads/orchestration/AdCfPlacement.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace mygame::sdk {

class AdsBase;

class AdsHelper : public engine::Component {
public:
    // The first live instance; null when there is none. Main thread.
    static AdsHelper* Instance();

    void awake() override;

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
    // The low-floor AdMob interstitial line; none here.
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
};

}  // namespace mygame::sdk
