#pragma once
// The command interface of the MAX controller proxy: what AdsMaxMyBridge asks of the host's Java MAX
// controller, which serves the app-open ad and the native full-screen ad. Main thread; a show answers
// what the controller answers.
#include <string>

namespace mygame::sdk {

class AdsMaxMyIF {
public:
    virtual ~AdsMaxMyIF() = default;

    virtual void Initialize() = 0;
    virtual void loadOpenAd(const std::string& placement, const std::string& adsId) = 0;
    virtual bool showOpenAd(const std::string& placement, int timeDelay) = 0;
    virtual void setCfNtFull(int v1, int v2, int v3, int v4, int v5, int v6) = 0;
    virtual void loadNativeFull(const std::string& placement, const std::string& adsId, int orient) = 0;
    virtual bool showNativeFull(const std::string& placement, int timeShowBtClose, int timeDelay,
                                bool isAutoCloseWhenClick) = 0;
};

}  // namespace mygame::sdk
