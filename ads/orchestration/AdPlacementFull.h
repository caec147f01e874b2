#pragma once
// The record of an open-ad, interstitial, native full-screen, multi-native full-screen or rewarded
// placement: a load record plus the running show.
#include <cstdint>

#include "ads/orchestration/AdPlacementBase.h"

namespace mygame::sdk {

class AdPlacementFull : public AdPlacementBase {
public:
    // A show that never reported its end stops blocking its placement after this long.
    static constexpr int64_t kShowingMaxMillis = 10999;

    // Marks the placement as showing (and notes the wall clock) or as not showing.
    void setShowing(bool isShow);
    // True while showing and at most kShowingMaxMillis have passed since setShowing(true); past that the
    // mark is dropped and the answer is false.
    bool getShowing();
    int64_t tShow() const { return tShow_; }

    // Takes `placement` and a fresh copy of the waterfall of `other`; flags, callbacks and times stay.
    void coppyFrom(const AdPlacementFull& other);

    AdCallBack cbShow;            // the running show's callback
    bool isAddCondition = false;  // an extra condition passed with the load (the multi-native allIn1)

private:
    bool isShowing_ = false;
    int64_t tShow_ = 0;  // wall clock (Unix ms) when isShowing was last set
};

}  // namespace mygame::sdk
