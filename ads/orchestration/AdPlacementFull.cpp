/*
 * Times full-screen shows and copies placement records.
 */
#include "ads/orchestration/AdPlacementFull.h"

#include "sdk/core/SdkUtil.h"

namespace mygame::sdk {

void AdPlacementFull::setShowing(bool isShow) {
    isShowing_ = isShow;
    if (isShow) tShow_ = SdkUtil::CurrentTimeMilis();
}

bool AdPlacementFull::getShowing() {
    if (!isShowing_) return false;
    // At 10999 ms the show still counts; at 11000 ms the mark drops and stays dropped until the
    // next setShowing(true).
    if (SdkUtil::CurrentTimeMilis() - tShow_ <= kShowingMaxMillis) return true;
    isShowing_ = false;
    return false;
}

void AdPlacementFull::coppyFrom(const AdPlacementFull& other) {
    placement = other.placement;
    adECPM.coppyIdSFrom(other.adECPM);
}

}  // namespace mygame::sdk
