/*
 * Starts the attribution service once and turns its conversion payload into a media type, source
 * name and campaign. awake claims the first-front slot and registers the message handlers, then
 * start, on the claiming front alone, hands the service its key, app id and the name of the object
 * to call back. When onConversionDataSuccess arrives, it writes the result to the settings store
 * and to the SDKManager session if there is one, reports changed names to analytics, and lastly
 * has AdsHelper check the campaign. Purchase-validation answers take a separate path to the one
 * listener kept in _callback.
 */
#include "sdk/config/AppsFlyerHelperScript.h"

#include <cctype>
#include <optional>
#include <utility>

#include "ads/orchestration/AdsHelper.h"
#include "platform/engine/FirstInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/JsonWriter.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/sdks/attribution/Attribution.h"
#include "sdk/config/FIRhelper.h"
#include "sdk/core/JsonDecoder.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SDKManager.h"
#include "sdk/core/SdkUtil.h"
#include "sdk/services/LogEventApi.h"
#include "sdk/services/MyEventLog.h"

namespace mygame::sdk {

namespace {

using First = engine::FirstInstance<AppsFlyerHelperScript>;

// Lines of this front that begin with "mysdk" go straight to the engine's debug log, with no gate.
void info(std::string_view text) { engine::Log::debug(text); }

// An empty ending matches nothing here, although every text formally ends with it. mediaTypeOf
// relies on this: an unconfigured engineMakerMediaSource would otherwise claim every source that
// reaches its test.
bool endsWith(std::string_view text, std::string_view end) {
    return !end.empty() && text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The first `count` characters of a UTF-8 text (a character is never cut in two).
std::string firstCharacters(const std::string& text, size_t count) {
    size_t bytes = 0;
    size_t characters = 0;
    while (bytes < text.size() && characters < count) {
        // Takes the lead byte, then the continuation bytes (binary 10xxxxxx) that belong to it.
        // For "né1" and a count of 2, this consumes 1 byte for "n" and 2 for "é", so 3 bytes are
        // returned.
        ++bytes;
        while (bytes < text.size() && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) ++bytes;
        ++characters;
    }
    return text.substr(0, bytes);
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Conversion members that identify the install, its user or its device. Their values are cut to their
// first four characters in the log: enough to tell two apart, not enough to use one.
constexpr std::string_view kIdentifierKeys[] = {
    "click_id",   "clickid", "af_click_id",  "advertising_id",   "gaid", "idfa", "idfv",
    "android_id", "af_id",   "appsflyer_id", "customer_user_id",
};
constexpr size_t kLoggedIdentifierCharacters = 4;

// Compares in lower case, so "AF_ID" is recognised as well as "af_id". The whole name must match:
// a key that merely contains one of the listed names is logged in full.
bool isIdentifierKey(std::string_view key) {
    const std::string name = lower(key);
    for (std::string_view identifier : kIdentifierKeys)
        if (name == identifier) return true;
    return false;
}

// A conversion member's value as the log shows it: "null" for none, an identifier cut short.
std::string loggedValue(std::string_view key, const std::optional<std::string>& value) {
    if (!value) return "null";
    if (isIdentifierKey(key)) return firstCharacters(*value, kLoggedIdentifierCharacters);
    return *value;
}

}  // namespace

const char* toString(MediaSourceType type) {
    switch (type) {
        case MediaSourceType::googleadwords_int: return "googleadwords_int";
        case MediaSourceType::mintegral_int: return "mintegral_int";
        case MediaSourceType::applovin_int: return "applovin_int";
        case MediaSourceType::Facebook_Ads: return "Facebook_Ads";
        case MediaSourceType::EngineMakerNetwork: return "EngineMakerNetwork";
        case MediaSourceType::af_cross_promotion: return "af_cross_promotion";
        case MediaSourceType::ironsource_int: return "ironsource_int";
        case MediaSourceType::bytedanceglobal_int: return "bytedanceglobal_int";
        case MediaSourceType::restricted: return "restricted";
        case MediaSourceType::Apple_Search_Ads: return "Apple_Search_Ads";
        case MediaSourceType::UnKnown: return "UnKnown";
    }
    // Reached when the number is no member, which can happen because onConversionDataSuccess casts
    // stored integers to the enum unchecked.
    return "UnKnown";
}

AppsFlyerHelperScript* AppsFlyerHelperScript::Instance() { return First::get(); }

// Matches endings, so a prefix in front of the network's name does not matter:
// "abc_ironsource_int" gives ironsource_int. The comparison is case-sensitive, and a text with
// none of the endings, the empty one included, gives UnKnown.
MediaSourceType AppsFlyerHelperScript::mediaTypeOf(std::string_view source) const {
    // Tested in this order; "restricted" is counted with the first type.
    if (endsWith(source, "googleadwords_int")) return MediaSourceType::googleadwords_int;
    if (endsWith(source, "mintegral_int")) return MediaSourceType::mintegral_int;
    if (endsWith(source, "applovin_int")) return MediaSourceType::applovin_int;
    if (endsWith(source, "Facebook Ads")) return MediaSourceType::Facebook_Ads;
    if (endsWith(source, engineMakerMediaSource)) return MediaSourceType::EngineMakerNetwork;
    if (endsWith(source, "af_cross_promotion")) return MediaSourceType::af_cross_promotion;
    if (endsWith(source, "ironsource_int")) return MediaSourceType::ironsource_int;
    if (endsWith(source, "bytedanceglobal_int")) return MediaSourceType::bytedanceglobal_int;
    if (endsWith(source, "restricted")) return MediaSourceType::googleadwords_int;
    if (endsWith(source, "Apple Search Ads")) return MediaSourceType::Apple_Search_Ads;
    return MediaSourceType::UnKnown;
}

void AppsFlyerHelperScript::awake() {
    // Only the front that finds the slot empty sets isInstance_, the flag start checks. The
    // handlers below are registered on later fronts too.
    if (!First::get()) {
        First::claim(*this);
        isInstance_ = true;
    }
    registerMessage("onConversionDataSuccess", [this](const std::string& t) { onConversionDataSuccess(t); });
    registerMessage("onConversionDataFail", [this](const std::string& t) { onConversionDataFail(t); });
    registerMessage("onAppOpenAttribution", [this](const std::string& t) { onAppOpenAttribution(t); });
    registerMessage("onAppOpenAttributionFailure", [this](const std::string& t) { onAppOpenAttributionFailure(t); });
    registerMessage("didReceivePurchaseRevenueValidationInfo",
                    [this](const std::string& t) { didReceivePurchaseRevenueValidationInfo(t); });
}

void AppsFlyerHelperScript::start() {
    if (!isInstance_) return;  // one front starts the service
    auto service = vendor::attribution::Attribution::current();
    if (!service) {
        SdkUtil::logd("AF no attribution service");
        return;
    }
    // A value in the settings store wins over the one set in the scene, so the key and app id can
    // change without a new scene.
    PlayerPrefsBase& prefs = PlayerPrefsBase::Instance();
    const std::string key = prefs.getString(kDevKeySetting, devKey);
    const std::string app = prefs.getString(kAppIdSetting, appID);
    service->setHost(hostPrefix, hostName.empty() ? vendor::attribution::kStandardHostName : hostName);
    service->startAdRevenueConnector();
    service->setAdRevenueDebug(isDebug);
    // The object's name tells the service where to send its messages. With getConversionData off
    // the name is empty, so no receiver is named.
    service->initSDK(key, app, getConversionData ? gameObject().name() : std::string());
    service->setIsDebug(isDebug);
    service->startSDK();
}

void AppsFlyerHelperScript::onConversionDataSuccess(const std::string& conversionData) {
    auto map = vendor::attribution::Attribution::conversionDataToMap(conversionData);
    if (!map) {
        // Unreadable data tells nothing about the install: the media values and isGetData stay.
        engine::Log::warning("mysdk: AF data conversion unreadable: " + map.error());
        return;
    }
    PlayerPrefsBase& prefs = PlayerPrefsBase::Instance();
    // Both are read before anything is written, because the end of this method compares them with
    // the new values. The "mem_af_" settings hold what was last reported to analytics, while
    // "mem_mediatype" and "mem_mediacampain" hold the current result.
    const std::string storedName = prefs.getString("mem_af_mediaName", "");
    const std::string storedCampaign = prefs.getString("mem_af_mediaCampain", "");
    SDKManager* session = SDKManager::Instance();

    // The name starts afresh, but type and campaign start from the session or, without one, from
    // the store. A payload with no "media_source" entry therefore keeps the earlier type while the
    // name becomes "UnKnown".
    std::string mediaName = "UnKnown";
    auto mediaType = static_cast<MediaSourceType>(session ? session->mediaType : prefs.getInt("mem_mediatype", 10));
    std::string mediaCampain = session ? session->mediaCampain : prefs.getString("mem_mediacampain", "");
    if (session) session->mediaName = mediaName;

    for (const auto& [key, value] : *map) {
        if (key == "media_source") {
            // A null source becomes an empty name, which mediaTypeOf maps to UnKnown, so 10 is
            // stored over the earlier type.
            mediaName = value.value_or("");
            mediaType = mediaTypeOf(mediaName);
            prefs.setInt("mem_mediatype", static_cast<int32_t>(mediaType));
        } else if (key == "campaign") {
            mediaCampain = value.value_or("");
            prefs.setString("mem_mediacampain", mediaCampain);
        }
        if (isLogCon > 0) info("mysdk: AF data conversion key=" + key + ", value=" + loggedValue(key, value));
    }
    // The session receives the final values before checkCampain is called below.
    if (session) {
        session->mediaName = mediaName;
        session->mediaType = static_cast<int32_t>(mediaType);
        session->mediaCampain = mediaCampain;
    }

    AdsHelper* ads = AdsHelper::Instance();
    // Runs for every type but ironsource_int, including a type carried over from an earlier
    // payload.
    if (mediaType != MediaSourceType::ironsource_int && ads) ads->statusLogicIron = 0;

    // isLogCon is a budget of payloads: with 2, the first two are logged and forwarded and the
    // third is not. It is lowered after the loop so that all entries of one payload are logged
    // under the same value.
    if (isLogCon > 0) {
        LogEventApi::Instance().LogEvent(MyEventLog::AdsMaxConversionData, conversionLogBody(*map), true);
        isLogCon -= 1;
    }
    // Reports a source only when it differs from the last one reported, so the same source
    // arriving at each launch gives one event. Names of three bytes or fewer are neither stored
    // nor reported. The event name stays within 25 characters: 7 for "meName_" and at most 18 of
    // the source.
    if (mediaName != storedName && mediaName.size() > 3) {
        prefs.setString("mem_af_mediaName", mediaName);
        FIRhelper::logEvent("meName_" + firstCharacters(mediaName, 18));
    }
    // Same rule as for the source: a repeated campaign is silent, and one of three bytes or fewer
    // is skipped.
    if (mediaCampain != storedCampaign && mediaCampain.size() > 3) {
        prefs.setString("mem_af_mediaCampain", mediaCampain);
        FIRhelper::logEvent("meCam_" + firstCharacters(mediaCampain, 18));
    }

    // Set before checkCampain, so the flag already reads true while that call runs.
    isGetData = true;
    if (ads) ads->checkCampain();
    info(std::string("mysdk: AF mediaType=") + toString(mediaType) + ", meiaCampain=" + mediaCampain);
}

std::string AppsFlyerHelperScript::conversionLogBody(const vendor::attribution::ConversionMap& data) {
    // Through the JSON writer, so that a quote or a backslash in the payload cannot break the body sent to
    // the backend.
    engine::JsonWriter body;
    body.beginObject();
    for (const auto& [key, value] : data) {
        // A null value is written as JSON null and not as an empty text, so the backend can tell
        // the two apart.
        if (value) body.member(key, *value);
        else body.nullMember(key);
    }
    body.endObject();
    return std::move(body).text();
}

void AppsFlyerHelperScript::onConversionDataFail(const std::string& error) {
    vendor::attribution::Attribution::log("didReceiveConversionDataWithError", error);
}

void AppsFlyerHelperScript::onAppOpenAttribution(const std::string& attributionData) {
    vendor::attribution::Attribution::log("onAppOpenAttribution", attributionData);
    (void)vendor::attribution::Attribution::conversionDataToMap(attributionData);  // read, not used further
}

void AppsFlyerHelperScript::onAppOpenAttributionFailure(const std::string& error) {
    vendor::attribution::Attribution::log("onAppOpenAttributionFailure", error);
}

void AppsFlyerHelperScript::didReceivePurchaseRevenueValidationInfo(const std::string& validationInfo) {
    SdkUtil::logd("AF didReceivePurchaseRevenueValidationInfo " + validationInfo);
    // Without a listener the answer is logged but not decoded.
    if (!_callback) return;
    // Stays false unless a "success" member says otherwise, so an answer lacking that member is
    // reported to the listener as not passed.
    bool passed = false;
    const MyJson::JsonValue root = MyJson::JsonDecoder::DecodeText(validationInfo);
    for (const auto& [name, value] : root.members()) {
        if (lower(name) != "success") continue;
        // Brings both spellings to one text: a JSON true becomes "true" through toJson, and a
        // string "True" is lowered below. Should several members match "success" when case is
        // ignored, the last one decides.
        const std::string text = value.isString() ? std::string(value.asString()) : value.toJson();
        SdkUtil::logd("AF didReceivePurchaseRevenueValidationInfo: " + std::string(name) + "-" + text);
        passed = lower(text) == "true";
    }
    if (passed) {
        SdkUtil::logd("AF didReceivePurchaseRevenueValidationInfo cb1");
        _callback(true);
    } else {
        SdkUtil::logd("AF didReceivePurchaseRevenueValidationInfo cb2");
        _callback(false);
    }
}

void AppsFlyerHelperScript::logPurchase(const std::string& sku, const std::string& value, const std::string& currency) {
    SdkUtil::logd("AF logPurchase=" + sku + "-va=" + value);
    logEvent("af_purchase", std::map<std::string, std::string>{
                                {"af_content_id", sku}, {"af_currency", currency}, {"af_revenue", value}});
}

// Without a current service the event is dropped and not kept for later, unlike events logged
// through FIRhelper before its services are ready.
void AppsFlyerHelperScript::logEvent(const std::string& eventName,
                                     const std::optional<std::map<std::string, std::string>>& dicPrams) {
    if (auto service = vendor::attribution::Attribution::current()) service->sendEvent(eventName, dicPrams);
}

}  // namespace mygame::sdk
