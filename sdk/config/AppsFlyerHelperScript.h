#pragma once
// The attribution front: starts the attribution service and turns its conversion data into the
// session's media source and media campaign, which the ad configuration depends on. It also reports
// purchase events and relays purchase-validation answers.
//
// Placed once in the first scene; the service calls it back through native messages to its object
// ("onConversionDataSuccess", "onConversionDataFail", "onAppOpenAttribution",
// "onAppOpenAttributionFailure", "didReceivePurchaseRevenueValidationInfo"), so every callback runs on
// the main thread. The developer key and the app id are settings (kDevKeySetting, kAppIdSetting) whose
// defaults are the values set on the component in the scene; the key is never logged.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/sdks/attribution/Attribution.h"

namespace mygame::sdk {

enum class MediaSourceType : int32_t {
    googleadwords_int = 0,
    mintegral_int = 1,
    applovin_int = 2,
    Facebook_Ads = 3,
    EngineMakerNetwork = 4,  // the ad network run by the engine's maker
    af_cross_promotion = 5,
    ironsource_int = 6,
    bytedanceglobal_int = 7,
    restricted = 8,
    Apple_Search_Ads = 9,
    UnKnown = 10,
};

// The member's name ("ironsource_int", "UnKnown"); "UnKnown" for a value that names no member.
const char* toString(MediaSourceType type);

class AppsFlyerHelperScript : public engine::Component {
public:
    static constexpr const char* kDevKeySetting = "cf_af_devkey";
    static constexpr const char* kAppIdSetting = "cf_af_appid";

    // The first front created; null when there is none.
    static AppsFlyerHelperScript* Instance();

    // ---- Set in the scene ----
    std::string devKey;  // default of kDevKeySetting
    std::string appID;   // default of kAppIdSetting
    std::string UWPAppID;
    bool isDebug = false;
    bool getConversionData = true;
    // How many conversion payloads are still forwarded to the backend log.
    int32_t isLogCon = 0;
    // The service host: an empty prefix and the service's standard host name unless configured.
    std::string hostPrefix;
    std::string hostName;
    // The service's media-source id of the ad network run by the engine's maker (media type 4). Empty:
    // not configured, so no source is taken for it.
    std::string engineMakerMediaSource;

    // True once conversion data has arrived.
    bool isGetData = false;

    // The media type a media source's name gives, by its ending.
    MediaSourceType mediaTypeOf(std::string_view mediaSource) const;

    void awake() override;
    void start() override;

    // ---- Callbacks of the service (texts) ----
    void onConversionDataSuccess(const std::string& conversionData);
    void onConversionDataFail(const std::string& error);
    void onAppOpenAttribution(const std::string& attributionData);
    void onAppOpenAttributionFailure(const std::string& error);
    void didReceivePurchaseRevenueValidationInfo(const std::string& validationInfo);

    // Keeps the purchase-validation listener.
    void setIapConnectorCB(std::function<void(bool)> cb) { _callback = std::move(cb); }

    // The conversion payload as the JSON text forwarded to the backend log: every entry as a text member
    // (null stays null), escaped.
    static std::string conversionLogBody(const vendor::attribution::ConversionMap& data);

    static void logPurchase(const std::string& sku, const std::string& value, const std::string& currency);
    static void logEvent(const std::string& eventName,
                         const std::optional<std::map<std::string, std::string>>& dicPrams = std::nullopt);

private:
    std::function<void(bool)> _callback;
    bool isInstance_ = false;
};

}  // namespace mygame::sdk
