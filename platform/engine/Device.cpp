/*
 * Static access to one shared record, the running engine's DeviceState: what a setter stores, the
 * matching getter returns from then on. Nothing is kept here, so a new engine starts again from
 * the defaults, and a call without a running engine throws from Engine::get().
 */
#include "platform/engine/Device.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace engine {

namespace {
// Looked up on each call because the engine owns the record; a stored reference would dangle once
// that engine ended.
DeviceState& state() { return Engine::get().device(); }
}  // namespace

int Screen::width() { return state().screen.width; }
int Screen::height() { return state().screen.height; }
float Screen::dpi() { return state().screen.dpi; }
SafeArea Screen::safeArea() { return state().screen.safeArea; }
ScreenOrientation Screen::orientation() { return state().screen.orientation; }
// Replaces all the metrics together, so a caller changing one field must fill in the rest.
void Screen::set(const ScreenMetrics& metrics) { state().screen = metrics; }
void Screen::setResolution(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::error("Screen.SetResolution: " + std::to_string(width) + "x" + std::to_string(height) + " refused");
        return;
    }
    state().screen.width = width;
    state().screen.height = height;
}

NetworkReachability Network::reachability() { return state().reachability; }
void Network::setReachability(NetworkReachability reachability) { state().reachability = reachability; }

std::string SystemInfo::deviceUniqueIdentifier() { return state().deviceUniqueIdentifier; }
std::string SystemInfo::deviceModel() { return state().deviceModel; }
int SystemInfo::systemMemorySize() { return state().systemMemorySize; }

void Analytics::customEvent(std::string_view name, const AnalyticsParams& params) {
    // A copy: the sink may replace itself while it runs.
    const AnalyticsSink sink = state().analyticsSink;
    if (sink) {
        sink(name, params);
        return;
    }
    std::string line = "Analytics.CustomEvent " + std::string(name);
    // The map iterates in key order: level=3 and coins=5 are logged as "coins=5 level=3".
    for (const auto& [k, v] : params) line += " " + k + "=" + v;
    Log::debug(line);
}

void Analytics::setSink(AnalyticsSink sink) { state().analyticsSink = std::move(sink); }

}  // namespace engine
