#pragma once
// The Bidstack placement ids of one format and the one that comes next (BidstackHelper::getPlacementId).
#include <cstdint>
#include <string>
#include <vector>

#include "ads/surfaces/BidstackPlacementType.h"

namespace mygame::sdk {

struct BidstackPlacementIdWithType {
    BidstackPlacementType type = BidstackPlacementType::P_300x250;
    std::vector<std::string> listPlacements;
    int32_t idx = 0;
};

}  // namespace mygame::sdk
