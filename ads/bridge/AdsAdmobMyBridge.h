/*
 * Gives game code one place to order AdMob ads and to hear what became of them, for ten formats
 * from banners to rewarded ads. An order goes down through adsAdmobIF, and at most a show's bool
 * comes straight back; the outcome travels the other way, from the controller to the raise method
 * of that format and on to the static event. The events belong to the line and not to the
 * component, so handlers can subscribe before a bridge awakes and stay subscribed when it is
 * replaced. Subscribe before calling a load, since a report that finds no handlers is dropped.
 */
#pragma once
// The event bridge of the main AdMob line: a scene component placed once in the first scene.
//
// The first bridge created while none is registered becomes Instance(), renames its object
// "AdsAdmobMyBridge" and creates its controller proxy (AdsAdmobMyAndroid), which lives until the engine
// ends, also when the bridge is destroyed (a later bridge then registers and makes its own). A duplicate
// keeps its name, creates no proxy, and refuses its commands.
//
// Commands (main thread, on Instance()) forward to the proxy, adding the tablet flag
// (SdkUtil::isiPad(), computed at every call) and the fixed zeros the controller needs. A failure the
// controller raises is logged with the command's name and answered as a refusal: false for a show, the
// load-failure event for a load.
//
// Events: 81 static events, owned by the running engine (AdmobBridgeLine), reached through the static
// accessors below on the main thread. Click events run at once on the controller's thread; every other
// event runs on the main thread through AdsProcessCB, queued only while it has handlers. The four
// FinishShow events are never raised.
//
// The raise methods are what the controller's callbacks become; they touch no state of the bridge
// object, so a report that arrives while the bridge is being destroyed reaches the events safely.
#include <cstdint>
#include <memory>
#include <string>

#include "ads/bridge/AdmobBridgeLine.h"
#include "ads/bridge/AdmobEventTable.h"
#include "ads/bridge/AdsAdmobMyIF.h"
#include "platform/engine/Component.h"

namespace mygame::sdk {

// Keeps no record of ads: its one data member is the proxy pointer, so what is loaded or showing
// is known to the controller alone. Code that needs such a state has to follow the events and keep
// it itself.
class AdsAdmobMyBridge : public engine::Component {
public:
    static constexpr const char* ObjectName = "AdsAdmobMyBridge";

    // The registered bridge, or null. Any thread.
    static AdsAdmobMyBridge* Instance();
    // The line's state in the running engine; null without one. Any thread.
    static std::shared_ptr<AdmobBridgeLine> line();

    // The proxy this bridge created; null on a duplicate.
    AdsAdmobMyIF* adsAdmobIF = nullptr;

    // Commands depend on this having run, because it sets adsAdmobIF and until then there is no
    // proxy to forward to. The event accessors do not wait for it, since they read the engine's
    // line.
    void awake() override;
    // Gives up the registration, so Instance() is null until another bridge awakes. A duplicate
    // that awoke earlier does not step in, as registering happens at creation. An ad still on
    // screen can go on reporting, because its proxy is not destroyed here.
    void onDestroy() override;

    // ---- commands (main thread) ----
    void Initialize();
    void setLog(bool isLog);
    // Six plain ints in a fixed order, the same as on AdsAdmobMyIF. Two swapped arguments compile
    // without complaint.
    void setCfNtFull(int v1, int v2, int v3, int v4, int v5, int v6);
    void setCfNtFullFbExcluse(int rows, int columns, const std::string& areaExcluse);
    void setCfNtClFbExcluse(int rows, int columns, const std::string& areaExcluse);
    void setTypeBnnt(bool isShowMedia);
    void setTestDevices(const std::string& testDevices);
    // Returns nothing: the outcome is onOpenAdLoaded() or onOpenAdLoadFail(). A failure inside the
    // call itself also ends in the second event, so a caller needs one failure path and not two.
    void loadOpenAd(const std::string& placement, const std::string& adsId);
    // AdsAdmobMyIF::showOpenAd() also wants a delay, which is one of the fixed zeros filled in
    // here. A false answer need not be followed by onOpenAdFailedToShow(), so a caller has to
    // handle both the answer and the event.
    bool showOpenAd(const std::string& placement);
    // The proxy's version has one argument more: the tablet flag sits between orien and dxCenter.
    // Int, bool and float convert into one another silently, so count the arguments when either
    // signature changes.
    bool showBanner(const std::string& placement, int pos, int width, int maxH, int orien, float dxCenter);
    void loadBanner(const std::string& placement, const std::string& adsId);
    // Takes no placement, and neither does destroyBanner(), so a caller that shows banners for
    // several placements cannot single one out.
    void hideBanner();
    void destroyBanner();
    bool showBannerCl(const std::string& placement, int pos, int width, int maxH, int orien, float dxCenter);
    // The BannerCl commands have events of their own: this load reports through the onBNCl events,
    // while loadBanner() reports through the onBN events.
    void loadBannerCl(const std::string& placement, const std::string& adsId);
    void hideBannerCl();
    void destroyBannerCl();
    // Differs from the other banner shows: width is a float, there is no orien, dyVertical is a
    // second offset, and no tablet flag is added because the interface has no parameter for one.
    bool showBannerRect(const std::string& placement, int pos, float width, int maxH, float dxCenter, float dyVertical);
    void loadBannerRect(const std::string& placement, const std::string& adsId);
    void hideBannerRect();
    void destroyBannerRect();
    // Gains two arguments on the way to the proxy, the tablet flag after orien and a zero for
    // dyVertical after dxCenter. For example, orien 1, dxCenter 0.5 and trefresh 30 go down as 1,
    // flag, 0.5, 0, 30.
    bool showBnNt(const std::string& placement, int pos, int width, int maxH, int orien, float dxCenter, int trefresh);
    void loadBnNt(const std::string& placement, const std::string& adsId);
    void hideBnNt();
    void destroyBnNt();
    void loadNativeCl(const std::string& placement, const std::string& adsId, int orient);
    bool showNativeCl(const std::string& placement, int pos, int width, float dxCenter, bool isHideBtClose,
                      bool isLouWhenick);
    // This format has no destroy command beside it, unlike the banner formats.
    void hideNativeCl();
    void loadNativeFull(const std::string& placement, const std::string& adsId, int orient);
    // The delay is the caller's here, whereas showFull() and showOpenAd() offer none. The two ints
    // stand side by side, timeShowBtClose first and timeDelay second, so a swap goes unnoticed by
    // the compiler.
    bool showNativeFull(const std::string& placement, bool isNham, int timeShowBtClose, int timeDelay,
                        bool isAutoCloseWhenClick);
    // The bridge does not remember allIn1, so showMultiNtFull() has to be given it again.
    void loadMultiNtFull(const std::string& placement, const std::string& adsId, bool allIn1);
    bool showMultiNtFull(const std::string& placement, bool allIn1, int timeClose, bool isAutoCloseWhenClick);
    // Has no answer and no event of its own, so a caller is not told whether there was an ad to
    // clear.
    void clearCurrFull(const std::string& placement);
    void loadFull(const std::string& placement, const std::string& adsId);
    // True says that the ad is showing, not that it has finished. The end comes later through
    // onInterstitialDismissed() or onInterstitialFailedToShow().
    bool showFull(const std::string& placement);
    void clearCurrGift(const std::string& placement);
    void loadGift(const std::string& placement, const std::string& adsId);
    bool showGift(const std::string& placement);

    // ---- raise methods (any thread) ----
    void onOpenLoaded(const std::string& placement, const std::string& adsId);
    // The reason arrives as text alone, with no numeric code beside it, so a handler that wants to
    // tell causes apart has only the wording to go by.
    void onOpenLoadFail(const std::string& placement, const std::string& adsId, const std::string& err);
    void onOpenFailedToShow(const std::string& placement, const std::string& adsId, const std::string& err);
    void onOpenShowed(const std::string& placement, const std::string& adsId);
    // Handlers run before this returns, so a slow one holds up the controller's callback. A click
    // can also overtake a Showed report of the same ad that is still waiting in the main thread's
    // queue.
    void onOpenClick(const std::string& placement, const std::string& adsId);
    void onOpenImpresstion(const std::string& placement, const std::string& adsId);
    void onOpenDismissed(const std::string& placement, const std::string& adsId);
    // valueMicros counts millionths of one unit of currencyCode, as AdMob reports revenue: 2500
    // with USD is 0.0025 dollars. The 64-bit type matters for sums, since a signed 32-bit count
    // would end near 2147 units.
    void onOpenPaid(const std::string& placement, const std::string& adsId, int32_t precisionType, const std::string& currencyCode, int64_t valueMicros);

    void onBannerLoaded(const std::string& placement, const std::string& adsId);
    void onBannerLoadFail(const std::string& placement, const std::string& adsId, const std::string& err);
    // Open and Close are the banner words for what the full-screen formats call Showed and
    // Dismissed. On the low-floor line both pairs use the same slots of the event table.
    void onBannerOpen(const std::string& placement, const std::string& adsId);
    void onBannerClick(const std::string& placement, const std::string& adsId);
    void onBannerImpression(const std::string& placement, const std::string& adsId);
    void onBannerClose(const std::string& placement, const std::string& adsId);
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

    // The short names of the raise methods become longer ones on the event side: BNNT is BNNative,
    // NtCl is NativeCl, NtFull is NativeFull and MNtFull is MultiNtFull.
    void onBNNTLoaded(const std::string& placement, const std::string& adsId);
    void onBNNTLoadFail(const std::string& placement, const std::string& adsId, const std::string& err);
    void onBNNTOpen(const std::string& placement, const std::string& adsId);
    void onBNNTClick(const std::string& placement, const std::string& adsId);
    void onBNNTImpression(const std::string& placement, const std::string& adsId);
    void onBNNTClose(const std::string& placement, const std::string& adsId);
    void onBNNTPaid(const std::string& placement, const std::string& adsId, int32_t precisionType, const std::string& currencyCode, int64_t valueMicros);

    void onNtClLoaded(const std::string& placement, const std::string& adsId);
    void onNtClLoadFail(const std::string& placement, const std::string& adsId, const std::string& err);
    void onNtClFailedToShow(const std::string& placement, const std::string& adsId, const std::string& err);
    void onNtClShowed(const std::string& placement, const std::string& adsId);
    void onNtClClick(const std::string& placement, const std::string& adsId);
    void onNtClImpresstion(const std::string& placement, const std::string& adsId);
    void onNtClDismissed(const std::string& placement, const std::string& adsId);
    void onNtClPaid(const std::string& placement, const std::string& adsId, int32_t precisionType, const std::string& currencyCode, int64_t valueMicros);

    void onNtFullLoaded(const std::string& placement, const std::string& adsId);
    void onNtFullLoadFail(const std::string& placement, const std::string& adsId, const std::string& err);
    void onNtFullFailedToShow(const std::string& placement, const std::string& adsId, const std::string& err);
    void onNtFullShowed(const std::string& placement, const std::string& adsId);
    void onNtFullClick(const std::string& placement, const std::string& adsId);
    void onNtFullImpresstion(const std::string& placement, const std::string& adsId);
    void onNtFullDismissed(const std::string& placement, const std::string& adsId);
    void onNtFullPaid(const std::string& placement, const std::string& adsId, int32_t precisionType, const std::string& currencyCode, int64_t valueMicros);

    void onMNtFullLoaded(const std::string& placement, const std::string& adsId);
    void onMNtFullLoadFail(const std::string& placement, const std::string& adsId, const std::string& err);
    void onMNtFullFailedToShow(const std::string& placement, const std::string& adsId, const std::string& err);
    void onMNtFullShowed(const std::string& placement, const std::string& adsId);
    void onMNtFullClick(const std::string& placement, const std::string& adsId);
    void onMNtFullImpresstion(const std::string& placement, const std::string& adsId);
    void onMNtFullDismissed(const std::string& placement, const std::string& adsId);
    void onMNtFullPaid(const std::string& placement, const std::string& adsId, int32_t precisionType, const std::string& currencyCode, int64_t valueMicros);

    void onFullLoaded(const std::string& placement, const std::string& adsId);
    void onFullLoadFail(const std::string& placement, const std::string& adsId, const std::string& err);
    void onFullFailedToShow(const std::string& placement, const std::string& adsId, const std::string& err);
    void onFullShowed(const std::string& placement, const std::string& adsId);
    void onFullClick(const std::string& placement, const std::string& adsId);
    void onFullImpresstion(const std::string& placement, const std::string& adsId);
    void onFullDismissed(const std::string& placement, const std::string& adsId);
    void onFullPaid(const std::string& placement, const std::string& adsId, int32_t precisionType, const std::string& currencyCode, int64_t valueMicros);

    void onGiftLoaded(const std::string& placement, const std::string& adsId);
    void onGiftLoadFail(const std::string& placement, const std::string& adsId, const std::string& err);
    void onGiftFailedToShow(const std::string& placement, const std::string& adsId, const std::string& err);
    void onGiftShowed(const std::string& placement, const std::string& adsId);
    void onGiftClick(const std::string& placement, const std::string& adsId);
    void onGiftImpresstion(const std::string& placement, const std::string& adsId);
    void onGiftDismissed(const std::string& placement, const std::string& adsId);
    // Carries just the placement and the ad id, with no amount or item, so the game has to decide
    // from the placement what to grant.
    void onGiftReward(const std::string& placement, const std::string& adsId);
    void onGiftPaid(const std::string& placement, const std::string& adsId, int32_t precisionType, const std::string& currencyCode, int64_t valueMicros);

    // ---- events (main thread; subscribe and keep the Subscription) ----
    static AdmobAdEvent& onOpenAdLoaded();
    // Brings the placement and ad id of the load that failed, which lets a handler match it to its
    // own request when several placements share the event.
    static AdmobFailEvent& onOpenAdLoadFail();
    static AdmobFailEvent& onOpenAdFailedToShow();
    static AdmobAdEvent& onOpenAdShowed();
    static AdmobAdEvent& onOpenAdClick();
    static AdmobAdEvent& onOpenAdImpresstion();
    static AdmobAdEvent& onOpenAdDismissed();
    static AdmobPaidEvent& onOpenAdPaid();

    static AdmobAdEvent& onBNLoaded();
    static AdmobFailEvent& onBNLoadFail();
    static AdmobAdEvent& onBNOpen();
    // Subscribing is main-thread work, but the handler itself is called on the controller's
    // thread. Data it shares with handlers of the other events needs a lock, or the work has to be
    // handed over to the main thread.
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

    static AdmobAdEvent& onBNNativeLoaded();
    static AdmobFailEvent& onBNNativeLoadFail();
    static AdmobAdEvent& onBNNativeOpen();
    static AdmobAdEvent& onBNNativeClick();
    static AdmobAdEvent& onBNNativeImpression();
    static AdmobAdEvent& onBNNativeClose();
    static AdmobPaidEvent& onBNNativePaid();

    static AdmobAdEvent& onNativeClLoaded();
    static AdmobFailEvent& onNativeClLoadFail();
    static AdmobFailEvent& onNativeClFailedToShow();
    static AdmobAdEvent& onNativeClShowed();
    static AdmobAdEvent& onNativeClClick();
    static AdmobAdEvent& onNativeClImpresstion();
    static AdmobAdEvent& onNativeClDismissed();
    static AdmobPaidEvent& onNativeClPaid();

    static AdmobAdEvent& onNativeFullLoaded();
    static AdmobFailEvent& onNativeFullLoadFail();
    static AdmobFailEvent& onNativeFullFailedToShow();
    static AdmobAdEvent& onNativeFullShowed();
    static AdmobAdEvent& onNativeFullClick();
    static AdmobAdEvent& onNativeFullImpresstion();
    static AdmobAdEvent& onNativeFullDismissed();
    // Code that waits for the end of a show has to use the Dismissed and FailedToShow events,
    // since this one stays silent.
    static AdmobFailEvent& onNativeFullFinishShow();
    static AdmobPaidEvent& onNativeFullPaid();

    static AdmobAdEvent& onMultiNtFullLoaded();
    static AdmobFailEvent& onMultiNtFullLoadFail();
    static AdmobFailEvent& onMultiNtFullFailedToShow();
    static AdmobAdEvent& onMultiNtFullShowed();
    static AdmobAdEvent& onMultiNtFullClick();
    static AdmobAdEvent& onMultiNtFullImpresstion();
    static AdmobAdEvent& onMultiNtFullDismissed();
    static AdmobFailEvent& onMultiNtFullFinishShow();
    static AdmobPaidEvent& onMultiNtFullPaid();

    // Interstitial is the event-side name for the Full commands and raise methods, and Reward
    // below is the one for Gift. A loadFull() is thus answered here.
    static AdmobAdEvent& onInterstitialLoaded();
    static AdmobFailEvent& onInterstitialLoadFail();
    static AdmobFailEvent& onInterstitialFailedToShow();
    static AdmobAdEvent& onInterstitialShowed();
    static AdmobAdEvent& onInterstitialClick();
    static AdmobAdEvent& onInterstitialImpresstion();
    static AdmobAdEvent& onInterstitialDismissed();
    static AdmobFailEvent& onInterstitialFinishShow();
    static AdmobPaidEvent& onInterstitialPaid();

    static AdmobAdEvent& onRewardLoaded();
    static AdmobFailEvent& onRewardLoadFail();
    static AdmobFailEvent& onRewardFailedToShow();
    static AdmobAdEvent& onRewardShowed();
    static AdmobAdEvent& onRewardClick();
    static AdmobAdEvent& onRewardImpresstion();
    static AdmobAdEvent& onRewardDismissed();
    static AdmobFailEvent& onRewardFinishShow();
    // The event to grant a reward on. onRewardDismissed() tells only that the ad was closed, which
    // a player can also do before earning anything.
    static AdmobAdEvent& onRewardReward();
    static AdmobPaidEvent& onRewardPaid();

private:
    // The public accessors return references into this table, so a reference is good for as long
    // as the running engine. Fetch the event anew after an engine restart.
    static AdmobEventTable& events();
};

}  // namespace mygame::sdk
