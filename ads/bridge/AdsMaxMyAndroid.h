#pragma once
// The proxy of the host's Java MAX controller: it owns the controller "mygame.plugin.myads.adsmax.AdsMaxMy",
// made with (the current activity, this proxy), sends each command as one Java call with the controller's
// Java types, and is the controller's listener "mygame.plugin.myads.adsmax.IFAdsMaxMy".
//
// Creation raises what Java raises (the controller class missing, no activity, no runtime); the
// temporary references are released either way. A Java error inside a command goes on to the caller.
//
// Callbacks (on the controller's threads) are routed by `typeAds`, 7 the app-open ad and 3 the native
// full screen (other codes are ignored), to AdsMaxMyBridge::deliver under the ticket of the bridge that
// made this proxy. onRewarded and onDesTroyAd reach nothing; a missing or non-integer `typeAds`, or
// arguments of other types, are ignored (the latter with a warning); a null String reads as "". Nothing
// a callback meets escapes to Java; an unknown method raises java.lang.NoSuchMethodError.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "ads/bridge/AdsMaxMyBridge.h"
#include "ads/bridge/AdsMaxMyIF.h"
#include "platform/android/Java.h"

namespace mygame::plugin::Android {

class AdsMaxMyAndroid final : public android::JavaProxy, public mygame::sdk::AdsMaxMyIF {
public:
    static constexpr const char* AdsMaxMyName = "mygame.plugin.myads.adsmax.AdsMaxMy";
    static constexpr const char* IFAdsMaxMyName = "mygame.plugin.myads.adsmax.IFAdsMaxMy";

    // Where a listener callback with `typeAds` goes: its event's format and kind, or none.
    static std::optional<std::pair<mygame::sdk::AdsMaxMyBridge::Format, mygame::sdk::AdsMaxMyBridge::Kind>> route(
        const std::string& method, int typeAds);

    // `ticket`: the registration of the bridge that makes this proxy; its callbacks go there only.
    explicit AdsMaxMyAndroid(uint64_t ticket);
    ~AdsMaxMyAndroid() override;

    android::JavaObject adsMaxMy;  // the controller

    void Initialize() override;
    // The controller's log switch, "Initialize" with one boolean.
    void setLog(bool isLog);
    void setTestDevices(const std::string& testDevices);
    void loadOpenAd(const std::string& placement, const std::string& adsId) override;
    bool showOpenAd(const std::string& placement, int timeDelay) override;
    void setCfNtFull(int v1, int v2, int v3, int v4, int v5, int v6) override;
    void loadNativeFull(const std::string& placement, const std::string& adsId, int orient) override;
    bool showNativeFull(const std::string& placement, int timeShowBtClose, int timeDelay,
                        bool isAutoCloseWhenClick) override;

    android::JavaValue invoke(const std::string& method, const android::JavaArgs& args) override;

private:
    void dispatch(const std::string& method, const android::JavaArgs& args) const;

    uint64_t ticket_;
};

}  // namespace mygame::plugin::Android
