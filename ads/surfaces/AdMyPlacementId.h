#pragma once
// A list of house placement ids; the house helper keeps a list of them, which nothing fills or reads.
#include <cstdint>
#include <string>
#include <vector>

namespace mygame::sdk {

struct AdMyPlacementId {
    std::vector<std::string> ids;
    int32_t idxCurr = 0;
};

}  // namespace mygame::sdk
