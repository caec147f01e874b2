/*
 * Requests go out through the Java object held in deviceUtil; a country code comes back as a
 * return value or as a push, which runs through invoke and ongetCountry to the event's handlers.
 */
#include "sdk/core/DeviceUtilClient.h"

#include "platform/engine/Log.h"

namespace mygame::sdk {

DeviceUtilClient::DeviceUtilClient() : android::JavaProxy(IFGetCountryName) {
    engine::Log::debug("mysdk: DeviceUtilClient 1");
    const android::JavaObject activity = android::currentActivity();
    // Made in the constructor body, when the event member already exists, because from here on
    // Java holds this client and may push to it.
    deviceUtil = android::JavaObject(DeviceUtilName, activity, *this);
    engine::Log::debug("mysdk: DeviceUtilClient 2");
}

DeviceUtilClient::~DeviceUtilClient() {
    // First of all, so that no Java thread is inside ongetCountry while the members go.
    disconnect();
}

std::string DeviceUtilClient::getCountryCode(bool isRequestPermission) {
    return deviceUtil.call<std::string>("getCountryCode", isRequestPermission);
}

std::string DeviceUtilClient::getLanguageCode() { return deviceUtil.call<std::string>("getLanguageCode"); }

void DeviceUtilClient::getAdsIdentify() { deviceUtil.call<void>("getAdsIdentify"); }

void DeviceUtilClient::ongetCountry(const std::string& countryCode) {
    // With no handler subscribed the code is dropped; it is not kept for a later subscriber.
    if (onGetCountryCode.empty()) return;
    onGetCountryCode.raise(*this, GetCountryCodeArgs{countryCode});
}

android::JavaValue DeviceUtilClient::invoke(const std::string& method, const android::JavaArgs& args) {
    // A null country code is accepted and passed on as an empty string; any other method name,
    // argument count or type ends in the Java exception below.
    if (method == "ongetCountry" && args.size() == 1 &&
        (std::holds_alternative<std::string>(args[0]) || android::isNull(args[0]))) {
        const auto* code = std::get_if<std::string>(&args[0]);
        ongetCountry(code ? *code : std::string());
        return android::JavaNull{};
    }
    throw android::JavaException(android::java_errors::kNoSuchMethod,
                                 std::string(IFGetCountryName) + "." + method + android::describe(args));
}

}  // namespace mygame::sdk
