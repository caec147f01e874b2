/*
 * Copies the wanted-show flag, name and reset waterfall between native placement records.
 */
#include "ads/orchestration/AdPlacementNative.h"

namespace mygame::sdk {

void AdPlacementNative::coppyFrom(const AdPlacementNative& other) {
    isShow = other.isShow;
    placement = other.placement;
    adECPM.coppyIdSFrom(other.adECPM);
}

}  // namespace mygame::sdk
