#pragma once
// The command interface of a myTarget or Yandex bridge (`IF`: AdsMyTargetIF, AdsMyYandexIF) over the
// controller of a NetBridgeProxy. Each command is one Java call by method name, with these Java types:
//
//   Initialize()                                                   setTestMode(boolean)
//   addTestDevice(String)                                          setBannerPos(int, int, float)
//   showBanner(String, int, int, int, boolean, float)              hideBanner()
//   clearCurrFull()   loadFull(String)   showFull() -> boolean
//   clearCurrGift()   loadGift(String)   showGift() -> boolean
//
// and, outside the interface, setLog(boolean), which the controllers take as "Initialize" with one
// boolean. The two show answers are the controller's.
#include <cstdint>
#include <string>

#include "ads/bridge/NetBridgeProxy.h"

namespace mygame::plugin::Android {

template <typename IF>
class NetBridgeProxyFor : public NetBridgeProxy, public IF {
public:
    void Initialize() override { send("Initialize"); }
    void addTestDevice(const std::string& deviceId) override { send("addTestDevice", deviceId); }
    void setTestMode(bool isTestMode) override { send("setTestMode", isTestMode); }
    void setBannerPos(int pos, int width, float dxCenter) override {
        send("setBannerPos", int32_t{pos}, int32_t{width}, dxCenter);
    }
    void showBanner(const std::string& adsId, int pos, int width, int orien, bool iPad, float dxCenter) override {
        send("showBanner", adsId, int32_t{pos}, int32_t{width}, int32_t{orien}, iPad, dxCenter);
    }
    void hideBanner() override { send("hideBanner"); }
    void clearCurrFull() override { send("clearCurrFull"); }
    void loadFull(const std::string& adsId) override { send("loadFull", adsId); }
    bool showFull() override { return send<bool>("showFull"); }
    void clearCurrGift() override { send("clearCurrGift"); }
    void loadGift(const std::string& adsId) override { send("loadGift", adsId); }
    bool showGift() override { return send<bool>("showGift"); }

    // The log switch: the start command's name with one boolean.
    void setLog(bool isLog) { send("Initialize", isLog); }

protected:
    using NetBridgeProxy::NetBridgeProxy;
};

}  // namespace mygame::plugin::Android
