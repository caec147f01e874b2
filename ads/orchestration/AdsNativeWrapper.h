#pragma once
// A native-ad slot: the component a screen places where a native ad is to appear. It owns one view
// (AdsNativeObject, a direct child of the slot's object) and asks the ad manager to show a native ad of
// its placement there; until a network ad has been shown it fills the view with one of the maker's own
// games picked by the remote-configuration service. It refreshes its content on a timer of scaled time
// and again when it is re-enabled after a while.
//
// Slots that lie on top of each other are grouped into click layers (LayerNativeOb, one stack per
// process, kept by the engine): only the views of the topmost layer take clicks.
//
// A slot being destroyed (or gone) ignores every late answer: the ad manager's callback, queued requests,
// promo pictures and the direct load route's events, so no content reaches a dead view. Without an ad
// manager (it is dropped in some countries) the slot still shows promoted games and never fails.
// Main thread only; the direct load route's SDK events are handed to the main thread.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/orchestration/AdECPMs.h"
#include "ads/orchestration/LayerNativeOb.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Texture.h"
#include "sdk/core/AdCallBack.h"

namespace vendor::mobileads {
class AdLoader;
class NativeAd;
struct AdValue;
}  // namespace vendor::mobileads

namespace mygame::sdk {

class AdsAdmobMy;
class AdsNativeAdmob;
class AdsNativeObject;
class PromoGameOb;

// The placements a slot may have; the member's name is the placement key.
enum class E_PlacementNative : int32_t {
    nt_default = 0,
    nt_choise_langage = 1,
    nt_splash = 2,
    nt_main = 3,
    nt_shop = 4,
    nt_loading = 5,
    nt_win = 6,
    nt_lose = 7,
    nt_setting = 8,
    nt_profile = 9,
    nt_other1 = 10,
    nt_other2 = 11,
    nt_other3 = 12,
};
// The placement key of a member ("nt_main"); "nt_default" for a value outside the list.
std::string placementName(E_PlacementNative placement);

// Which promo picture a slot uses: the tall one or the wide one.
enum class MyAdNativeOrient : int32_t { Vertical = 0, Horizontal = 1 };

class AdsNativeWrapper : public engine::Component {
public:
    // ---- Editor fields ----
    E_PlacementNative placement = E_PlacementNative::nt_default;
    int32_t defaultShow = 1;            // show flag of a rule the ad manager creates for the placement
    MyAdNativeOrient AdOrientation = MyAdNativeOrient::Horizontal;
    int32_t layerObject = -1;           // > 0: slots with this id share a layer; else a layer of its own
    int32_t timeRefresh = 45;           // seconds; raised to 20 when below
    int32_t timeRefreshWhenEnable = 60; // seconds; raised to 15 when 14 or less
    int32_t timeDelayShow = 0;          // seconds from the start to the first request; <= 0: at once
    bool stillShowWhenRmAd = true;      // keep showing after the user removed ads
    engine::Weak<AdsNativeObject> adNativeObject;  // the view; a direct child's view when not set

    // ---- Run-time state ----
    int64_t tLoadAd = 0;                // Unix ms of the last content change or refresh start
    engine::Weak<AdsAdmobMy> adManager; // the AdMob adapter, for the direct load route
    bool isLoading = false;             // the direct load route is running
    bool isLoaed = false;               // a network ad has been shown in this slot
    AdECPMs adEcmpLoad;                 // the direct load route's waterfall
    double tCount4CheckRefresh = 0.0;   // accumulator of the once-a-second refresh check
    std::shared_ptr<PromoGameOb> myGamePromo;
    bool isStart = false;
    bool isShowMyGame = false;          // the view shows the promoted game
    bool isDestroyed = false;
    // Promo push gate: 1 a promo was asked for while waiting for the first network ad, -1 a network ad
    // arrived (later promo pictures are dropped), 0 a promo picture load was started.
    int32_t statusAllowPushMoromo = 0;
    std::shared_ptr<const engine::Texture2D> ttTmpContent;  // promo content held while its icon loads

    // The click-layer stack of the running engine, bottom first, and the layers with a positive id.
    static std::vector<std::shared_ptr<LayerNativeOb>>& listLayerNative();
    static std::map<int32_t, std::shared_ptr<LayerNativeOb>>& dicLayerNative();

    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;

    // Joins (or pushes) the slot's click layer, then applies clicks to every layer.
    void checkAddLayer();
    // Leaves the slot's layer (removing it when empty), then applies clicks; isDestroy is only logged.
    void checkRemoveLayer(bool isDestroy);

    // Requests a network ad of the placement through the ad manager (the promoted game while waiting).
    void getAd();
    // Picks a promoted game for the slot and loads it.
    void getPromo();
    void loadAndShowPromo();
    void pushPromoGame(std::shared_ptr<PromoGameOb> game, std::shared_ptr<const engine::Texture2D> ttIcon,
                       std::shared_ptr<const engine::Texture2D> ttContent);
    // Visibility: the view is shown exactly when it holds a network ad or a promoted game.
    void showAds();
    // The ad manager's answer to a request.
    void onAdResult(AD_State state);

    // The direct load route: the mobile ads SDK asked straight down the placement's waterfall.
    void loadAd();
    void tryLoadNative(int idxId);

    std::string placementKey() const { return placementName(placement); }

private:
    struct DirectLoad;
    void checkShowStart();
    void takeAdManager();
    void refresh();
    bool gone() const;
    // The rule of the placement when it says "do not show" (flag 0).
    bool ruleSaysNotShown() const;
    void hideView();
    void onPromoContent(std::shared_ptr<PromoGameOb> game, std::shared_ptr<const engine::Texture2D> content);
    void applyClicks();
    // Direct route handlers, on the main thread.
    void onDirectLoaded(int idxId, const std::string& unitId, std::shared_ptr<vendor::mobileads::NativeAd> ad);
    void onDirectFailed(int idxId, const std::string& message);
    void onDirectPaid(const std::string& unitId, const vendor::mobileads::AdValue& value);

    std::shared_ptr<DirectLoad> direct_;            // the direct route's loader in flight
    std::weak_ptr<AdsNativeAdmob> directRecord_;    // the record the direct route bound to the view
};

}  // namespace mygame::sdk
