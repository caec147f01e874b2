#pragma once
// The engine's own analytics custom-event call, with a replaceable sink.
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

using AnalyticsParams = std::map<std::string, std::string>;
using AnalyticsSink = std::function<void(std::string_view name, const AnalyticsParams& params)>;

class Analytics {
public:
    // The engine's own analytics call; without a sink the event is written to the debug log.
    static void customEvent(std::string_view name, const AnalyticsParams& params = {});
    static void setSink(AnalyticsSink sink);
};

}  // namespace engine
