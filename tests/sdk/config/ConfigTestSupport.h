#pragma once
// Helpers of the ad configuration tests.
#include <cstdint>
#include <optional>
#include <vector>

#include "sdk/config/AdsHelperLink.h"

namespace config_test {

using Keys = std::vector<int32_t>;

// An ad orchestrator instance with the given statusLogicIron while it lives; none for nullopt.
class OrchestratorPresent {
public:
    explicit OrchestratorPresent(std::optional<int32_t> statusLogicIron) {
        if (statusLogicIron) mygame::sdk::AdsHelperLink::attach([status = *statusLogicIron] { return status; });
    }
    ~OrchestratorPresent() { mygame::sdk::AdsHelperLink::detach(); }
    OrchestratorPresent(const OrchestratorPresent&) = delete;
    OrchestratorPresent& operator=(const OrchestratorPresent&) = delete;
};

}  // namespace config_test
