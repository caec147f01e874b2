#pragma once
// The Bidstack placement formats of a board (set in the scene on the board).
#include <cstdint>

namespace mygame::sdk {

enum class BidstackPlacementType : int32_t {
    P_300x250 = 0,
    P_300x50 = 1,
    P_V4x3 = 2,
    P_300x600 = 3,
    P_960x540 = 4,
};

}  // namespace mygame::sdk
