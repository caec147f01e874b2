/*
 * Gives each placement record its id from one shared atomic counter.
 */
#include "ads/orchestration/AdPlacementBase.h"

#include "sdk/core/SdkUtil.h"

namespace mygame::sdk {

std::atomic<int64_t> AdPlacementBase::maxid{0};

AdPlacementBase::AdPlacementBase() {
    const int64_t now = SdkUtil::CurrentTimeMilis();
    int64_t last = maxid.load(std::memory_order_relaxed);
    int64_t id = 0;
    do {
        // A failed exchange refreshes last, so the id is recomputed: clock 1000, last 1000 gives
        // 1001.
        id = now > last ? now : last + 1;
    } while (!maxid.compare_exchange_weak(last, id, std::memory_order_relaxed));
    idPl = id;
}

}  // namespace mygame::sdk
