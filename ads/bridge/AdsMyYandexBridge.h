#pragma once
// The event bridge of the Yandex controller: a scene component placed once in the first scene.
//
// The first bridge created while none is live becomes Instance(), renames its object
// "AdsMyYandexBridge" and creates its controller proxy. A duplicate keeps its name, creates no proxy and
// is never used. Commands (main thread) forward to adsMyYandexIF; without one they do nothing and the
// shows answer false.
//
// Events: 22 static events reached through the accessors below. The handler methods (onBannerLoaded, ...)
// are what the controller's callbacks become: callable on any thread, each hands its report to the main
// thread through AdsProcessCB when its event has subscribers at that moment, and drops it otherwise.
#include <cstdint>
#include <string>

#include "ads/bridge/AdsMyYandexIF.h"
#include "ads/bridge/NetBridgeEvents.h"
#include "platform/engine/Component.h"

namespace mygame::sdk {

class AdsMyYandexBridge : public engine::Component {
public:
    static constexpr const char* ObjectName = "AdsMyYandexBridge";

    // The live bridge in charge, or null. Any thread.
    static AdsMyYandexBridge* Instance();

    // The command target: the proxy this bridge created; null on a duplicate or when it could not be made.
    AdsMyYandexIF* adsMyYandexIF = nullptr;

    void awake() override;
    void onDestroy() override;

    // ---- commands (main thread) ----
    void Initialize();
    void addTestDevice(const std::string& deviceId);
    void setTestMode(bool isTestMode);
    void setBannerPos(int pos, int width, float dxCenter);
    void showBanner(const std::string& adsId, int pos, int width, int orien, bool iPad, float dxCenter);
    void hideBanner();
    void clearCurrFull();
    void loadFull(const std::string& adsId);
    bool showFull();
    void clearCurrGift();
    void loadGift(const std::string& adsId);
    bool showGift();

    // ---- handlers of the controller's callbacks (any thread) ----
    void onBannerLoaded();
    void onBannerLoadFail(const std::string& err);
    void onBannerClose();
    void onBannerOpen();
    void onBannerClick();
    void onBannerImpression();
    void onBannerPaid(int32_t precisionType, const std::string& currencyCode, int64_t valueMicros);
    void onFullLoaded();
    void onFullLoadFail(const std::string& err);
    void onFullFailedToShow(const std::string& err);
    void onFullShowed();
    void onFullDismissed();
    void onFullImpresstion();
    void onFullPaid(int32_t precisionType, const std::string& currencyCode, int64_t valueMicros);
    void onGiftLoaded();
    void onGiftLoadFail(const std::string& err);
    void onGiftFailedToShow(const std::string& err);
    void onGiftShowed();
    void onGiftDismissed();
    void onGiftImpresstion();
    void onGiftReward();
    void onGiftPaid(int32_t precisionType, const std::string& currencyCode, int64_t valueMicros);

    // ---- events (subscribe on any thread and keep the Subscription; raised on the main thread) ----
    static NetAdEvent& onBNLoaded();
    static NetFailEvent& onBNLoadFail();
    static NetAdEvent& onBNClose();
    static NetAdEvent& onBNOpen();
    static NetAdEvent& onBNClick();
    static NetAdEvent& onBNImpression();
    static NetPaidEvent& onBNPaid();
    static NetAdEvent& onInterstitialLoaded();
    static NetFailEvent& onInterstitialLoadFail();
    static NetFailEvent& onInterstitialFailedToShow();
    static NetAdEvent& onInterstitialShowed();
    static NetAdEvent& onInterstitialDismissed();
    static NetAdEvent& onInterstitialImpresstion();
    static NetPaidEvent& onInterstitialPaid();
    static NetAdEvent& onRewardLoaded();
    static NetFailEvent& onRewardLoadFail();
    static NetFailEvent& onRewardFailedToShow();
    static NetAdEvent& onRewardShowed();
    static NetAdEvent& onRewardDismissed();
    static NetAdEvent& onRewardImpresstion();
    static NetAdEvent& onRewardReward();
    static NetPaidEvent& onRewardPaid();
};

}  // namespace mygame::sdk
