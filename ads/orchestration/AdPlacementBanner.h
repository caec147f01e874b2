#pragma once
// The record of a banner, collapsible-banner or rectangle-banner placement.
#include <cstdint>
#include <memory>

#include "ads/orchestration/AdPlacementBase.h"

namespace mygame::sdk {

class AdPlacementBanner : public AdPlacementBase {
public:
    bool isShow = false;      // a show of this placement is wanted
    bool isRealShow = false;  // the banner is actually on screen
    int32_t posBanner = 0;    // the position asked for: TOP 0, BOTTOM 1, CENTER 2, TOPDOWN 3
    std::shared_ptr<void> banner;  // the network's banner view, whatever the adapter keeps there
};

}  // namespace mygame::sdk
