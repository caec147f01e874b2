#pragma once
// One group of Google in-scene ad-unit ids (GoogleHelper::initListIds).
#include <cstdint>
#include <string>
#include <vector>

namespace mygame::sdk {

struct GooglePlacementId {
    std::vector<std::string> ids;
    int32_t idxCurr = 0;  // not used
};

}  // namespace mygame::sdk
