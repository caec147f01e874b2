/*
 * Sends a custom event to the sink held in the running engine's DeviceState, or to the debug log
 * when none is set; Engine::get() throws when no engine runs.
 */
#include "platform/engine/Analytics.h"

#include <string>
#include <utility>

#include "platform/engine/DeviceState.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace engine {

void Analytics::customEvent(std::string_view name, const AnalyticsParams& params) {
    // A copy: the sink may replace itself while it runs.
    const AnalyticsSink sink = Engine::get().device().analyticsSink;
    if (sink) {
        sink(name, params);
        return;
    }
    std::string line = "Analytics.CustomEvent " + std::string(name);
    for (const auto& [k, v] : params) line += " " + k + "=" + v;
    Log::debug(line);
}

// An empty function brings the log line back.
void Analytics::setSink(AnalyticsSink sink) { Engine::get().device().analyticsSink = std::move(sink); }

}  // namespace engine
