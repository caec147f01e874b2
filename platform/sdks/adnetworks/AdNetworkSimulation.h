#pragma once
// How the simulated ad networks answer: for each network (by name, "admob", ...) a default behaviour and
// a list of ad-unit rules, each matched by an exact unit id or a pattern in which '*' stands for any run
// of characters; the first rule that matches wins, and a unit no rule matches takes the network's
// default. A network the simulation does not name behaves as the built-in default: every unit fills
// after half a second and a shown full-screen ad closes itself after 5 s.
//
// The simulation is read from a JSON object, one member per network:
//   { "admob": { "default": { ...behaviour... },
//                "units": [ { "id": "ca-app-pub-1/never*", "fills": false, "error": "No fill." }, ... ] } }
// A behaviour's members, each optional (a unit rule's missing members come from its network's default):
//   "fills" (boolean), "error" (the load-failure text when it does not fill), "latency" (seconds of
//   frame time before a load is answered), "showSeconds" (how long a shown full-screen ad stays),
//   "closeButtonSeconds" (how long before its close button appears, unless the show command sets it),
//   "watchedToEnd" (a rewarded ad is watched to its end and earns its reward), "paid" (the paid event of
//   an impression: "precision" 0-3, "currency" three capital letters, "micros" a whole number >= 0).
// Unknown members and values out of range are refused with a message naming the member.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Result.h"

namespace vendor::adsim {

// The paid event of one impression, as the networks report it.
struct PaidValue {
    int32_t precision = 1;         // 0 unknown, 1 estimated, 2 publisher provided, 3 precise
    std::string currency = "USD";  // ISO 4217
    int64_t micros = 1500;         // millionths of the currency unit
};

struct UnitBehaviour {
    bool fills = true;
    std::string error = "No fill.";  // the load-failure text when the unit does not fill
    double latencySeconds = 0.5;     // frame time from a load to its answer
    double showSeconds = 5.0;        // frame time a shown full-screen ad stays before it closes itself
    double closeButtonSeconds = 0.0; // frame time before a shown full-screen ad's close button appears
    bool watchedToEnd = true;        // a rewarded ad is watched to its end (its reward is earned)
    PaidValue paid;
};

struct UnitRule {
    std::string pattern;  // an exact id, or a pattern with '*'
    UnitBehaviour behaviour;
};

struct NetworkModel {
    UnitBehaviour defaults;
    std::vector<UnitRule> units;  // in order: the first match wins
};

// True when `id` matches `pattern`, '*' standing for any run of characters (also none).
bool matchesPattern(std::string_view pattern, std::string_view id);

class AdNetworkSimulation {
public:
    // The built-in default for every network.
    AdNetworkSimulation() = default;

    // Reads a simulation from JSON text; a failure names the member at fault.
    static engine::Result<AdNetworkSimulation> fromJson(std::string_view text);
    // Reads a simulation file; a failure names the file's problem (not the file itself).
    static engine::Result<AdNetworkSimulation> fromFile(const std::filesystem::path& file);

    // How the unit `unitId` of `network` behaves.
    const UnitBehaviour& behaviour(std::string_view network, std::string_view unitId) const;

    void setNetwork(std::string name, NetworkModel model);
    const NetworkModel* network(std::string_view name) const;

private:
    std::map<std::string, NetworkModel, std::less<>> networks_;
};

}  // namespace vendor::adsim
