#pragma once
// What the device tells the engine: screen metrics, network reachability, and the analytics
// custom-event call. The host and tests set them; system code reads them through the static classes.
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

struct SafeArea {
    float x = 0, y = 0, width = 0, height = 0;
};

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

struct ScreenMetrics {
    int width = 1080;
    int height = 1920;
    float dpi = 420.0f;
    SafeArea safeArea{0, 0, 1080, 1920};
    ScreenOrientation orientation = ScreenOrientation::Portrait;
};

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

using AnalyticsParams = std::map<std::string, std::string>;
using AnalyticsSink = std::function<void(std::string_view name, const AnalyticsParams& params)>;

struct DeviceState {
    ScreenMetrics screen;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    AnalyticsSink analyticsSink;
    std::string deviceUniqueIdentifier = "00000000-0000-0000-0000-000000000000";
    std::string deviceModel = "loopstage-desktop";
    int systemMemorySize = 8192;  // megabytes
};

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static SafeArea safeArea();
    static ScreenOrientation orientation();
    static void set(const ScreenMetrics& metrics);
    // Changes the size in pixels (a full-screen window at the default refresh rate).
    static void setResolution(int width, int height);
};

class Network {
public:
    static NetworkReachability reachability();
    static void setReachability(NetworkReachability reachability);
};

class SystemInfo {
public:
    static std::string deviceUniqueIdentifier();
    static std::string deviceModel();
    static int systemMemorySize();
};

class Analytics {
public:
    // The engine's own analytics call; without a sink the event is written to the debug log.
    static void customEvent(std::string_view name, const AnalyticsParams& params = {});
    static void setSink(AnalyticsSink sink);
};

}  // namespace engine
