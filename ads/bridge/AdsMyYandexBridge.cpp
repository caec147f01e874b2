#include "ads/bridge/AdsMyYandexBridge.h"

#include "platform/engine/GameObject.h"
#include "sdk/core/AdsProcessCB.h"

// A first form of the bridge: it registers and forwards its commands to adsMyYandexIF, which nothing
// sets yet (no controller proxy is made), and hands each report to the main thread.

namespace mygame::sdk {

namespace {

AdsMyYandexBridge* gInstance = nullptr;

template <typename E, typename... A>
void handOver(E& event, A... args) {
    if (event.empty()) return;
    AdsProcessCB::Instance().Enqueue([&event, args...] { event.raise(args...); });
}

}  // namespace

AdsMyYandexBridge* AdsMyYandexBridge::Instance() { return gInstance; }

void AdsMyYandexBridge::awake() {
    if (gInstance) return;
    gInstance = this;
    gameObject().setName(ObjectName);
}

void AdsMyYandexBridge::onDestroy() {
    if (gInstance == this) gInstance = nullptr;
}

void AdsMyYandexBridge::Initialize() { if (adsMyYandexIF) adsMyYandexIF->Initialize(); }
void AdsMyYandexBridge::addTestDevice(const std::string& deviceId) { if (adsMyYandexIF) adsMyYandexIF->addTestDevice(deviceId); }
void AdsMyYandexBridge::setTestMode(bool isTestMode) { if (adsMyYandexIF) adsMyYandexIF->setTestMode(isTestMode); }
void AdsMyYandexBridge::setBannerPos(int pos, int width, float dxCenter) { if (adsMyYandexIF) adsMyYandexIF->setBannerPos(pos, width, dxCenter); }
void AdsMyYandexBridge::showBanner(const std::string& adsId, int pos, int width, int orien, bool iPad, float dxCenter) {
    if (adsMyYandexIF) adsMyYandexIF->showBanner(adsId, pos, width, orien, iPad, dxCenter);
}
void AdsMyYandexBridge::hideBanner() { if (adsMyYandexIF) adsMyYandexIF->hideBanner(); }
void AdsMyYandexBridge::clearCurrFull() { if (adsMyYandexIF) adsMyYandexIF->clearCurrFull(); }
void AdsMyYandexBridge::loadFull(const std::string& adsId) { if (adsMyYandexIF) adsMyYandexIF->loadFull(adsId); }
bool AdsMyYandexBridge::showFull() { return adsMyYandexIF ? adsMyYandexIF->showFull() : false; }
void AdsMyYandexBridge::clearCurrGift() { if (adsMyYandexIF) adsMyYandexIF->clearCurrGift(); }
void AdsMyYandexBridge::loadGift(const std::string& adsId) { if (adsMyYandexIF) adsMyYandexIF->loadGift(adsId); }
bool AdsMyYandexBridge::showGift() { return adsMyYandexIF ? adsMyYandexIF->showGift() : false; }

void AdsMyYandexBridge::onBannerLoaded() { handOver(onBNLoaded()); }
void AdsMyYandexBridge::onBannerLoadFail(const std::string& err) { handOver(onBNLoadFail(), err); }
void AdsMyYandexBridge::onBannerClose() { handOver(onBNClose()); }
void AdsMyYandexBridge::onBannerOpen() { handOver(onBNOpen()); }
void AdsMyYandexBridge::onBannerClick() { handOver(onBNClick()); }
void AdsMyYandexBridge::onBannerImpression() { handOver(onBNImpression()); }
void AdsMyYandexBridge::onBannerPaid(int32_t p, const std::string& c, int64_t v) { handOver(onBNPaid(), p, c, v); }
void AdsMyYandexBridge::onFullLoaded() { handOver(onInterstitialLoaded()); }
void AdsMyYandexBridge::onFullLoadFail(const std::string& err) { handOver(onInterstitialLoadFail(), err); }
void AdsMyYandexBridge::onFullFailedToShow(const std::string& err) { handOver(onInterstitialFailedToShow(), err); }
void AdsMyYandexBridge::onFullShowed() { handOver(onInterstitialShowed()); }
void AdsMyYandexBridge::onFullDismissed() { handOver(onInterstitialDismissed()); }
void AdsMyYandexBridge::onFullImpresstion() { handOver(onInterstitialImpresstion()); }
void AdsMyYandexBridge::onFullPaid(int32_t p, const std::string& c, int64_t v) { handOver(onInterstitialPaid(), p, c, v); }
void AdsMyYandexBridge::onGiftLoaded() { handOver(onRewardLoaded()); }
void AdsMyYandexBridge::onGiftLoadFail(const std::string& err) { handOver(onRewardLoadFail(), err); }
void AdsMyYandexBridge::onGiftFailedToShow(const std::string& err) { handOver(onRewardFailedToShow(), err); }
void AdsMyYandexBridge::onGiftShowed() { handOver(onRewardShowed()); }
void AdsMyYandexBridge::onGiftDismissed() { handOver(onRewardDismissed()); }
void AdsMyYandexBridge::onGiftImpresstion() { handOver(onRewardImpresstion()); }
void AdsMyYandexBridge::onGiftReward() { handOver(onRewardReward()); }
void AdsMyYandexBridge::onGiftPaid(int32_t p, const std::string& c, int64_t v) { handOver(onRewardPaid(), p, c, v); }

#define NET_EVENT(Type, name) \
    Type& AdsMyYandexBridge::name() {  \
        static Type event;             \
        return event;                  \
    }
NET_EVENT(NetAdEvent, onBNLoaded)
NET_EVENT(NetFailEvent, onBNLoadFail)
NET_EVENT(NetAdEvent, onBNClose)
NET_EVENT(NetAdEvent, onBNOpen)
NET_EVENT(NetAdEvent, onBNClick)
NET_EVENT(NetAdEvent, onBNImpression)
NET_EVENT(NetPaidEvent, onBNPaid)
NET_EVENT(NetAdEvent, onInterstitialLoaded)
NET_EVENT(NetFailEvent, onInterstitialLoadFail)
NET_EVENT(NetFailEvent, onInterstitialFailedToShow)
NET_EVENT(NetAdEvent, onInterstitialShowed)
NET_EVENT(NetAdEvent, onInterstitialDismissed)
NET_EVENT(NetAdEvent, onInterstitialImpresstion)
NET_EVENT(NetPaidEvent, onInterstitialPaid)
NET_EVENT(NetAdEvent, onRewardLoaded)
NET_EVENT(NetFailEvent, onRewardLoadFail)
NET_EVENT(NetFailEvent, onRewardFailedToShow)
NET_EVENT(NetAdEvent, onRewardShowed)
NET_EVENT(NetAdEvent, onRewardDismissed)
NET_EVENT(NetAdEvent, onRewardImpresstion)
NET_EVENT(NetAdEvent, onRewardReward)
NET_EVENT(NetPaidEvent, onRewardPaid)
#undef NET_EVENT

}  // namespace mygame::sdk
