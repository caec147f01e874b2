/*
 * Declares the low-floor line's meeting point between game code and the AdMob controller. Commands
 * go down through the proxy held in adsAdmobIF; what happens to an ad comes back through the raise
 * methods, which may run on any thread, and reaches subscribers on the main thread through the
 * static events. The placement string ties the steps together: a load names a placement and an ad
 * id, a later show names the placement alone, and each report carries both. Commands need a live
 * component, while events can be subscribed to without one.
 */
#pragma once
// The event bridge of the low-floor AdMob line: a scene component placed once in the first scene, the
// second, independent user of the AdMob controller. It registers, renames its object
// "AdsAdmobMyLowBridge" and creates its proxy (AdsAdmobMyLowAndroid) as AdsAdmobMyBridge does, and
// delivers its 56 events the same way (see AdsAdmobMyBridge.h); nothing is shared with the main line.
// Its commands are narrower: the banner shows answer nothing, showFull sends the caller's delay, and
// the multi-native commands are empty. The NativeCl events and the two FinishShow events are never
// raised.
#include <cstdint>
#include <memory>
#include <string>

#include "ads/bridge/AdmobBridgeLine.h"
#include "ads/bridge/AdmobEventTable.h"
#include "ads/bridge/AdsAdmobMyIF.h"
#include "platform/engine/Component.h"

namespace mygame::sdk {

// Commands and raise methods belong to an instance, events to the class. A caller that gets its
// object from Instance() must check for null before sending a command, while a subscriber needs no
// such check.
class AdsAdmobMyLowBridge : public engine::Component {
public:
    // The scene object carries this exact name, so it must differ from the main line's object name
    // for the two bridges to stay apart.
    static constexpr const char* ObjectName = "AdsAdmobMyLowBridge";

    // The registered bridge, or null. Any thread.
    static AdsAdmobMyLowBridge* Instance();
    // The line's state in the running engine; null without one. Any thread.
    static std::shared_ptr<AdmobBridgeLine> line();

    // The proxy this bridge created; null on a duplicate.
    AdsAdmobMyIF* adsAdmobIF = nullptr;

    // A second copy of the component ends up without a proxy, so code that uses adsAdmobIF
    // directly must allow for null even on an object that is alive.
    void awake() override;
    void onDestroy() override;

    // ---- commands (main thread) ----
    void Initialize();
    void setLog(bool isLog);
    // The result is void, so a caller learns the outcome from the banner events, not from the
    // call. Mind the argument order: orien comes before dxCenter here, and showBannerRect has no
    // orien.
    void showBanner(const std::string& placement, int pos, int width, int maxH, int orien, float dxCenter);
    void showBannerCl(const std::string& placement, int pos, int width, int maxH, int orien, float dxCenter);
    // Takes six arguments like showBanner, but the last two differ, and numbers convert silently.
    // A call written for showBanner that ends in 50, 0, 0.5f compiles here and is read as maxH 50,
    // dxCenter 0 and dyVertical 0.5. Width is a float here and an int in the other two shows.
    void showBannerRect(const std::string& placement, int pos, float width, int maxH, float dxCenter, float dyVertical);
    // Both arguments are strings, so swapping them compiles. Placement comes first, and the show
    // that follows must use the same one.
    void loadBanner(const std::string& placement, const std::string& adsId);
    void loadBannerCl(const std::string& placement, const std::string& adsId);
    void loadBannerRect(const std::string& placement, const std::string& adsId);
    // Hide and destroy take no placement: they address the banner kind as a whole, and each of the
    // three kinds has its own pair.
    void hideBanner();
    void destroyBanner();
    void hideBannerCl();
    void destroyBannerCl();
    void hideBannerRect();
    void destroyBannerRect();
    // The orientation is given at load time; showNativeFull has no parameter for it.
    void loadNativeFull(const std::string& placement, const std::string& adsId, int orient);
    // The bool answers the call itself; the ad's later course arrives through the onNativeFull
    // events. A bool and an int convert into each other silently, so keep isNham ahead of the two
    // times: a 5 passed in its place would simply become true.
    bool showNativeFull(const std::string& placement, bool isNham, int timeShowBtClose, int timeDelay,
                        bool isAutoCloseWhenClick);
    // Empty on this line: nothing is sent.
    void loadMultiNtFull(const std::string& placement, const std::string& adsId, bool allIn1);
    // Empty on this line: nothing is sent; answers false.
    bool showMultiNtFull(const std::string& placement, bool allIn1, int timeClose, bool isAutoCloseWhenClick);
    // Clears by placement, so a caller that uses several placements must name each one it wants
    // cleared.
    void clearCurrFull(const std::string& placement);
    void clearCurrGift(const std::string& placement);
    void loadFull(const std::string& placement, const std::string& adsId);
    void loadGift(const std::string& placement, const std::string& adsId);
    // Unlike showGift, this needs a delay from the caller, and there is no default value.
    bool showFull(const std::string& placement, int timeDelay);
    bool showGift(const std::string& placement);

    // ---- raise methods (any thread) ----
    void onBannerLoaded(const std::string& placement, const std::string& adsId);
    // The failure reports add an err text to the placement and ad id, which is why they feed
    // AdmobFailEvent rather than AdmobAdEvent.
    void onBannerLoadFail(const std::string& placement, const std::string& adsId, const std::string& err);
    void onBannerOpen(const std::string& placement, const std::string& adsId);
    void onBannerClick(const std::string& placement, const std::string& adsId);
    void onBannerImpression(const std::string& placement, const std::string& adsId);
    void onBannerClose(const std::string& placement, const std::string& adsId);
    // The amount is in millionths of a currency unit: 1250000 with "USD" means 1.25 dollars. It
    // needs 64 bits, since 32 would overflow above roughly 2147 units. Divide only when displaying
    // or reporting, and keep the currency code with the number.
    void onBannerPaid(const std::string& placement, const std::string& adsId, int32_t precisionType, const std::string& currencyCode, int64_t valueMicros);

    void onBannerClLoaded(const std::string& placement, const std::string& adsId);
    void onBannerClLoadFail(const std::string& placement, const std::string& adsId, const std::string& err);
    void onBannerClOpen(const std::string& placement, const std::string& adsId);
    void onBannerClClick(const std::string& placement, const std::string& adsId);
    void onBannerClImpression(const std::string& placement, const std::string& adsId);
    void onBannerClClose(const std::string& placement, const std::string& adsId);
    void onBannerClPaid(const std::string& placement, const std::string& adsId, int32_t precisionType, const std::string& currencyCode, int64_t valueMicros);

    void onBannerRectLoaded(const std::string& placement, const std::string& adsId);
    void onBannerRectLoadFail(const std::string& placement, const std::string& adsId, const std::string& err);
    void onBannerRectOpen(const std::string& placement, const std::string& adsId);
    void onBannerRectClick(const std::string& placement, const std::string& adsId);
    void onBannerRectImpression(const std::string& placement, const std::string& adsId);
    void onBannerRectClose(const std::string& placement, const std::string& adsId);
    void onBannerRectPaid(const std::string& placement, const std::string& adsId, int32_t precisionType, const std::string& currencyCode, int64_t valueMicros);

    // This group feeds the onNativeFull events. Loading and showing fail through separate reports,
    // so a handler can tell an ad that did not arrive from one that arrived but could not be
    // shown.
    void onNtFullLoaded(const std::string& placement, const std::string& adsId);
    void onNtFullLoadFail(const std::string& placement, const std::string& adsId, const std::string& err);
    void onNtFullFailedToShow(const std::string& placement, const std::string& adsId, const std::string& err);
    void onNtFullShowed(const std::string& placement, const std::string& adsId);
    void onNtFullClick(const std::string& placement, const std::string& adsId);
    void onNtFullImpresstion(const std::string& placement, const std::string& adsId);
    void onNtFullDismissed(const std::string& placement, const std::string& adsId);
    void onNtFullPaid(const std::string& placement, const std::string& adsId, int32_t precisionType, const std::string& currencyCode, int64_t valueMicros);

    // The "Full" reports feed the onInterstitial events; the two names mean the same ad kind.
    void onFullLoaded(const std::string& placement, const std::string& adsId);
    void onFullLoadFail(const std::string& placement, const std::string& adsId, const std::string& err);
    void onFullFailedToShow(const std::string& placement, const std::string& adsId, const std::string& err);
    void onFullShowed(const std::string& placement, const std::string& adsId);
    void onFullClick(const std::string& placement, const std::string& adsId);
    void onFullImpresstion(const std::string& placement, const std::string& adsId);
    void onFullDismissed(const std::string& placement, const std::string& adsId);
    void onFullPaid(const std::string& placement, const std::string& adsId, int32_t precisionType, const std::string& currencyCode, int64_t valueMicros);

    // The "Gift" reports feed the onReward events.
    void onGiftLoaded(const std::string& placement, const std::string& adsId);
    void onGiftLoadFail(const std::string& placement, const std::string& adsId, const std::string& err);
    void onGiftFailedToShow(const std::string& placement, const std::string& adsId, const std::string& err);
    void onGiftShowed(const std::string& placement, const std::string& adsId);
    void onGiftClick(const std::string& placement, const std::string& adsId);
    void onGiftImpresstion(const std::string& placement, const std::string& adsId);
    void onGiftDismissed(const std::string& placement, const std::string& adsId);
    // The reward has a report of its own, apart from onGiftDismissed. Grant the prize on this one,
    // because a dismissal alone does not say that it was earned.
    void onGiftReward(const std::string& placement, const std::string& adsId);
    void onGiftPaid(const std::string& placement, const std::string& adsId, int32_t precisionType, const std::string& currencyCode, int64_t valueMicros);

    // ---- events (main thread; subscribe and keep the Subscription) ----
    static AdmobAdEvent& onBNLoaded();
    // Returns a reference to the shared event, so everyone who subscribes here uses the same one.
    // Handlers take the extra err text.
    static AdmobFailEvent& onBNLoadFail();
    static AdmobAdEvent& onBNOpen();
    static AdmobAdEvent& onBNClick();
    static AdmobAdEvent& onBNImpression();
    static AdmobAdEvent& onBNClose();
    static AdmobPaidEvent& onBNPaid();

    static AdmobAdEvent& onBNClLoaded();
    static AdmobFailEvent& onBNClLoadFail();
    static AdmobAdEvent& onBNClOpen();
    static AdmobAdEvent& onBNClClick();
    static AdmobAdEvent& onBNClImpression();
    static AdmobAdEvent& onBNClClose();
    static AdmobPaidEvent& onBNClPaid();

    static AdmobAdEvent& onBNRectLoaded();
    static AdmobFailEvent& onBNRectLoadFail();
    static AdmobAdEvent& onBNRectOpen();
    static AdmobAdEvent& onBNRectClick();
    static AdmobAdEvent& onBNRectImpression();
    static AdmobAdEvent& onBNRectClose();
    static AdmobPaidEvent& onBNRectPaid();

    static AdmobAdEvent& onNativeFullLoaded();
    static AdmobFailEvent& onNativeFullLoadFail();
    static AdmobFailEvent& onNativeFullFailedToShow();
    static AdmobAdEvent& onNativeFullShowed();
    static AdmobAdEvent& onNativeFullClick();
    static AdmobAdEvent& onNativeFullImpresstion();
    static AdmobAdEvent& onNativeFullDismissed();
    static AdmobPaidEvent& onNativeFullPaid();

    // No raise method above feeds these eight events. A handler may subscribe, but nothing may
    // depend on it being called.
    static AdmobAdEvent& onNativeClLoaded();
    static AdmobFailEvent& onNativeClLoadFail();
    static AdmobFailEvent& onNativeClFailedToShow();
    static AdmobAdEvent& onNativeClShowed();
    static AdmobAdEvent& onNativeClClick();
    static AdmobAdEvent& onNativeClImpresstion();
    static AdmobAdEvent& onNativeClDismissed();
    static AdmobPaidEvent& onNativeClPaid();

    static AdmobAdEvent& onInterstitialLoaded();
    static AdmobFailEvent& onInterstitialLoadFail();
    static AdmobFailEvent& onInterstitialFailedToShow();
    static AdmobAdEvent& onInterstitialShowed();
    static AdmobAdEvent& onInterstitialClick();
    static AdmobAdEvent& onInterstitialImpresstion();
    static AdmobAdEvent& onInterstitialDismissed();
    // Code that must run when an interstitial ends should use onInterstitialDismissed and
    // onInterstitialFailedToShow, because waiting on this event would wait forever.
    static AdmobFailEvent& onInterstitialFinishShow();
    static AdmobPaidEvent& onInterstitialPaid();

    static AdmobAdEvent& onRewardLoaded();
    static AdmobFailEvent& onRewardLoadFail();
    static AdmobFailEvent& onRewardFailedToShow();
    static AdmobAdEvent& onRewardShowed();
    static AdmobAdEvent& onRewardClick();
    static AdmobAdEvent& onRewardImpresstion();
    static AdmobAdEvent& onRewardDismissed();
    // As with the interstitial, use onRewardDismissed and onRewardFailedToShow to learn that the
    // ad has ended.
    static AdmobFailEvent& onRewardFinishShow();
    static AdmobAdEvent& onRewardReward();
    static AdmobPaidEvent& onRewardPaid();

private:
    // The one table behind the public event accessors. It is private so that outside code
    // subscribes through the named accessors.
    static AdmobEventTable& events();
};

}  // namespace mygame::sdk
