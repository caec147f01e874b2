#pragma once
// A Gadsme placement format with a position; kept for the scene, not used.
#include <cstdint>

#include "ads/surfaces/GadsmePlacementType.h"

namespace mygame::sdk {

struct GadsmePlacementIdWithType {
    GadsmePlacementType type = GadsmePlacementType::P_300x250;
    int32_t idx = 0;
};

}  // namespace mygame::sdk
