#include "platform/engine/Device.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace engine {

namespace {
DeviceState& state() { return Engine::get().device(); }
}  // namespace

int Screen::width() { return state().screen.width; }
int Screen::height() { return state().screen.height; }
float Screen::dpi() { return state().screen.dpi; }
SafeArea Screen::safeArea() { return state().screen.safeArea; }
ScreenOrientation Screen::orientation() { return state().screen.orientation; }
void Screen::set(const ScreenMetrics& metrics) { state().screen = metrics; }

NetworkReachability Network::reachability() { return state().reachability; }
void Network::setReachability(NetworkReachability reachability) { state().reachability = reachability; }

std::string SystemInfo::deviceUniqueIdentifier() { return state().deviceUniqueIdentifier; }
std::string SystemInfo::deviceModel() { return state().deviceModel; }

void Analytics::customEvent(std::string_view name, const AnalyticsParams& params) {
    auto& sink = state().analyticsSink;
    if (sink) {
        sink(name, params);
        return;
    }
    std::string line = "Analytics.CustomEvent " + std::string(name);
    for (const auto& [k, v] : params) line += " " + k + "=" + v;
    Log::debug(line);
}

void Analytics::setSink(AnalyticsSink sink) { state().analyticsSink = std::move(sink); }

}  // namespace engine
