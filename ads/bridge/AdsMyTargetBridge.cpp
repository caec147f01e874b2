#include "ads/bridge/AdsMyTargetBridge.h"

#include "platform/engine/GameObject.h"
#include "sdk/core/AdsProcessCB.h"

// A first form of the bridge: it registers and forwards its commands to adsMyTargetIF, which nothing
// sets yet (no controller proxy is made), and hands each report to the main thread.

namespace mygame::sdk {

namespace {

AdsMyTargetBridge* gInstance = nullptr;

template <typename E, typename... A>
void handOver(E& event, A... args) {
    if (event.empty()) return;
    AdsProcessCB::Instance().Enqueue([&event, args...] { event.raise(args...); });
}

}  // namespace

AdsMyTargetBridge* AdsMyTargetBridge::Instance() { return gInstance; }

void AdsMyTargetBridge::awake() {
    if (gInstance) return;
    gInstance = this;
    gameObject().setName(ObjectName);
}

void AdsMyTargetBridge::onDestroy() {
    if (gInstance == this) gInstance = nullptr;
}

void AdsMyTargetBridge::Initialize() { if (adsMyTargetIF) adsMyTargetIF->Initialize(); }
void AdsMyTargetBridge::addTestDevice(const std::string& deviceId) { if (adsMyTargetIF) adsMyTargetIF->addTestDevice(deviceId); }
void AdsMyTargetBridge::setTestMode(bool isTestMode) { if (adsMyTargetIF) adsMyTargetIF->setTestMode(isTestMode); }
void AdsMyTargetBridge::setBannerPos(int pos, int width, float dxCenter) { if (adsMyTargetIF) adsMyTargetIF->setBannerPos(pos, width, dxCenter); }
void AdsMyTargetBridge::showBanner(const std::string& adsId, int pos, int width, int orien, bool iPad, float dxCenter) {
    if (adsMyTargetIF) adsMyTargetIF->showBanner(adsId, pos, width, orien, iPad, dxCenter);
}
void AdsMyTargetBridge::hideBanner() { if (adsMyTargetIF) adsMyTargetIF->hideBanner(); }
void AdsMyTargetBridge::clearCurrFull() { if (adsMyTargetIF) adsMyTargetIF->clearCurrFull(); }
void AdsMyTargetBridge::loadFull(const std::string& adsId) { if (adsMyTargetIF) adsMyTargetIF->loadFull(adsId); }
bool AdsMyTargetBridge::showFull() { return adsMyTargetIF ? adsMyTargetIF->showFull() : false; }
void AdsMyTargetBridge::clearCurrGift() { if (adsMyTargetIF) adsMyTargetIF->clearCurrGift(); }
void AdsMyTargetBridge::loadGift(const std::string& adsId) { if (adsMyTargetIF) adsMyTargetIF->loadGift(adsId); }
bool AdsMyTargetBridge::showGift() { return adsMyTargetIF ? adsMyTargetIF->showGift() : false; }

void AdsMyTargetBridge::onBannerLoaded() { handOver(onBNLoaded()); }
void AdsMyTargetBridge::onBannerLoadFail(const std::string& err) { handOver(onBNLoadFail(), err); }
void AdsMyTargetBridge::onBannerClose() { handOver(onBNClose()); }
void AdsMyTargetBridge::onBannerOpen() { handOver(onBNOpen()); }
void AdsMyTargetBridge::onBannerClick() { handOver(onBNClick()); }
void AdsMyTargetBridge::onBannerImpression() { handOver(onBNImpression()); }
void AdsMyTargetBridge::onBannerPaid(int32_t p, const std::string& c, int64_t v) { handOver(onBNPaid(), p, c, v); }
void AdsMyTargetBridge::onFullLoaded() { handOver(onInterstitialLoaded()); }
void AdsMyTargetBridge::onFullLoadFail(const std::string& err) { handOver(onInterstitialLoadFail(), err); }
void AdsMyTargetBridge::onFullFailedToShow(const std::string& err) { handOver(onInterstitialFailedToShow(), err); }
void AdsMyTargetBridge::onFullShowed() { handOver(onInterstitialShowed()); }
void AdsMyTargetBridge::onFullDismissed() { handOver(onInterstitialDismissed()); }
void AdsMyTargetBridge::onFullImpresstion() { handOver(onInterstitialImpresstion()); }
void AdsMyTargetBridge::onFullPaid(int32_t p, const std::string& c, int64_t v) { handOver(onInterstitialPaid(), p, c, v); }
void AdsMyTargetBridge::onGiftLoaded() { handOver(onRewardLoaded()); }
void AdsMyTargetBridge::onGiftLoadFail(const std::string& err) { handOver(onRewardLoadFail(), err); }
void AdsMyTargetBridge::onGiftFailedToShow(const std::string& err) { handOver(onRewardFailedToShow(), err); }
void AdsMyTargetBridge::onGiftShowed() { handOver(onRewardShowed()); }
void AdsMyTargetBridge::onGiftDismissed() { handOver(onRewardDismissed()); }
void AdsMyTargetBridge::onGiftImpresstion() { handOver(onRewardImpresstion()); }
void AdsMyTargetBridge::onGiftReward() { handOver(onRewardReward()); }
void AdsMyTargetBridge::onGiftPaid(int32_t p, const std::string& c, int64_t v) { handOver(onRewardPaid(), p, c, v); }

#define NET_EVENT(Type, name) \
    Type& AdsMyTargetBridge::name() {  \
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
