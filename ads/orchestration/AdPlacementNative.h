#pragma once
// The record of a native, banner-native or native collapsible placement.
#include <cstdint>

#include "ads/orchestration/AdPlacementBase.h"

namespace mygame::sdk {

class AdPlacementNative : public AdPlacementBase {
public:
    // Takes `isShow`, `placement` and a fresh copy of the waterfall of `other`; nothing else.
    void coppyFrom(const AdPlacementNative& other);

    bool isShow = false;     // a show is wanted
    bool hasLoaded = false;  // the placement has loaded at least once
    int32_t posBanner = 0;   // TOP 0, BOTTOM 1, CENTER 2, TOPDOWN 3
};

}  // namespace mygame::sdk
