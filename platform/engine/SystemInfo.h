#pragma once
// What the device says about itself: its identifier, model and memory. Set through the running
// engine's DeviceState by the host and tests.
#include <string>

namespace engine {

class SystemInfo {
public:
    static std::string deviceUniqueIdentifier();
    static std::string deviceModel();
    static int systemMemorySize();  // megabytes
};

}  // namespace engine
