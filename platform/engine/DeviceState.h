#pragma once
// What the device tells the engine: screen metrics, network reachability, the analytics sink and the
// device's own description. The running engine holds one (Engine::device()); the host and tests set
// it, and Screen, Network, SystemInfo and Analytics read it.
#include <string>

#include "platform/engine/Analytics.h"
#include "platform/engine/Network.h"
#include "platform/engine/Screen.h"

namespace engine {

struct DeviceState {
    ScreenMetrics screen;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    AnalyticsSink analyticsSink;
    std::string deviceUniqueIdentifier = "00000000-0000-0000-0000-000000000000";
    std::string deviceModel = "loopstage-desktop";
    int systemMemorySize = 8192;  // megabytes
};

}  // namespace engine
