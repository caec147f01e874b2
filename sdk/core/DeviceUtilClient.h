#pragma once
// A listener-style client of the plugin's "mygame.plugin.util.DeviceUtil": the client is itself the
// Java listener ("mygame.plugin.util.IFGetCountry") the DeviceUtil object pushes the country code to.
// The push arrives on a Java thread and raises onGetCountryCode there; handlers hand their work to the
// main thread themselves.
#include <string>

#include "platform/android/Java.h"
#include "platform/engine/Event.h"

namespace mygame::sdk {

struct GetCountryCodeArgs {
    std::string CountryCode;
};

class DeviceUtilClient : public android::JavaProxy {
public:
    static constexpr const char* DeviceUtilName = "mygame.plugin.util.DeviceUtil";
    static constexpr const char* IFGetCountryName = "mygame.plugin.util.IFGetCountry";

    // Makes the DeviceUtil object with (activity, this client); a failure of the bridge reaches the caller.
    DeviceUtilClient();
    // No handler runs once the destructor has begun.
    ~DeviceUtilClient() override;

    std::string getCountryCode(bool isRequestPermission);
    std::string getLanguageCode();
    void getAdsIdentify();

    // Called by Java through the interface, on a Java thread.
    void ongetCountry(const std::string& countryCode);

    // Handlers get the client as sender and the country code. Subscribing and unsubscribing are safe
    // from any thread while Java raises the event.
    engine::Event<DeviceUtilClient&, const GetCountryCodeArgs&> onGetCountryCode;

    // The Java "mygame.plugin.util.DeviceUtil" object.
    android::JavaObject deviceUtil;

    android::JavaValue invoke(const std::string& method, const android::JavaArgs& args) override;
};

}  // namespace mygame::sdk
