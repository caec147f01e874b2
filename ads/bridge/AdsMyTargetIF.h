#pragma once
// The command interface of the myTarget controller proxy: what the bridge asks of the Java controller.
// Every operation is called on the main thread; a show answers what the controller answers.
#include <string>

namespace mygame::sdk {

class AdsMyTargetIF {
public:
    virtual ~AdsMyTargetIF() = default;

    virtual void Initialize() = 0;
    virtual void addTestDevice(const std::string& deviceId) = 0;
    virtual void setTestMode(bool isTestMode) = 0;
    virtual void setBannerPos(int pos, int width, float dxCenter) = 0;
    virtual void showBanner(const std::string& adsId, int pos, int width, int orien, bool iPad, float dxCenter) = 0;
    virtual void hideBanner() = 0;
    virtual void clearCurrFull() = 0;
    virtual void loadFull(const std::string& adsId) = 0;
    virtual bool showFull() = 0;
    virtual void clearCurrGift() = 0;
    virtual void loadGift(const std::string& adsId) = 0;
    virtual bool showGift() = 0;
};

}  // namespace mygame::sdk
