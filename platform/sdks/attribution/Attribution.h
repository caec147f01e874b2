#pragma once
// Stand-in for the attribution service and its ad-revenue connector: set-up and start, in-app events
// by name with a map of values, ad-revenue reports, the store opening and impressions of
// cross-promotion, and the conversion data delivered to the listener.
//
// The listener is a scene object, named at initialisation: the service calls it back through the
// engine's native messages ("onConversionDataSuccess", "onConversionDataFail"), so the callbacks
// arrive on the main thread in a later frame. Conversion data goes out only when the service was given
// some (deliverConversionData, deliverConversionFailure) and has been started with a listener; a start
// without a developer key or an app id is refused. Everything sent is recorded in memory and, when
// given a file, appended to it as JSON lines. The developer key is never recorded nor logged.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Result.h"
#include "platform/sdks/common/Installed.h"
#include "platform/sdks/common/RecordFile.h"

namespace vendor::attribution {

using Values = std::map<std::string, std::string>;

// One entry of a callback's map: a text, or none for a JSON null.
using ConversionMap = std::vector<std::pair<std::string, std::optional<std::string>>>;

// The service's own host name, used when the caller sets no other.
inline constexpr const char* kStandardHostName = "attribution.invalid";

struct Record {
    // "set_host", "init", "start", "start_refused", "event", "ad_revenue", "open_store",
    // "cross_promo_impression", "conversion", "conversion_failure"
    std::string type;
    int64_t timeMillis = 0;
    std::string name;                                         // event name, app id, network...
    std::vector<std::pair<std::string, std::string>> fields;  // what else the call carried, in order
    std::optional<Values> values;                             // the map of values, when one was sent
    std::optional<double> revenue;

    std::string field(std::string_view key) const;
    std::string toJsonLine() const;
};

class Attribution {
public:
    using Installation = Installed<Attribution>::Installation;
    [[nodiscard]] static Installation install(std::shared_ptr<Attribution> service) {
        return Installed<Attribution>::install(std::move(service));
    }
    static std::shared_ptr<Attribution> current() { return Installed<Attribution>::current(); }

    // ---- What the service is given (host, tests) ----
    // The conversion payload (a JSON object) for this install: sent to the listener once the service
    // has started with one, at once when it already has.
    void deliverConversionData(std::string payload);
    void deliverConversionFailure(std::string error);
    void writeTo(std::filesystem::path file);

    // ---- What the system calls (main thread) ----
    void setHost(std::string prefix, std::string hostName);
    void setIsDebug(bool debug);
    // `listenerObject`: the scene object that receives the conversion callbacks; empty for none.
    void initSDK(std::string devKey, std::string appId, std::string listenerObject);
    void startSDK();
    void sendEvent(std::string name, std::optional<Values> values);
    void startAdRevenueConnector();
    void setAdRevenueDebug(bool debug);
    void logAdRevenue(std::string monetizationNetwork, std::string mediationNetwork, double revenue,
                      std::string currency, Values parameters);
    void attributeAndOpenStore(std::string appId, std::string campaign, Values parameters,
                               std::string listenerObject);
    void recordCrossPromoteImpression(std::string appId, std::string campaign, Values parameters);

    // A callback's text as its map, in the order of the text: strings as they are, other values as
    // their JSON text, null as none. Fails with a reason for a text that is not one JSON object.
    static engine::Result<ConversionMap> conversionDataToMap(std::string_view text);
    // The service's own log line for a method: "attribution: <method>: <text>" at debug level.
    static void log(std::string_view method, std::string_view text);

    // ---- Records ----
    std::vector<Record> records() const;
    std::vector<Record> records(std::string_view type) const;
    bool started() const;
    bool debug() const;

private:
    void add(Record record);
    // The conversion callbacks that can go out now (taken from the waiting list), with their listener.
    std::vector<std::pair<std::string, std::string>> takeConversionsLocked();
    void send(const std::vector<std::pair<std::string, std::string>>& callbacks);

    mutable std::mutex mutex_;
    std::vector<Record> records_;
    RecordFile file_{"attribution"};
    std::string devKey_;
    std::string appId_;
    std::string listener_;
    bool initialised_ = false;
    bool started_ = false;
    bool debug_ = false;
    // Conversion callbacks given and not yet sent: method, text.
    std::vector<std::pair<std::string, std::string>> conversions_;
};

}  // namespace vendor::attribution
