/*
 * Uses the shape in a callback's table row to choose which of three parallel event arrays to query
 * or raise, with the callback's number as the index.
 */
#include "ads/bridge/NetBridgeEvents.h"

namespace mygame::sdk {

// Stops the build if rows are out of order. With rows 0 and 1 swapped, BannerLoadFail would be
// read as Ad and lose its error text.
static_assert([] {
    for (size_t i = 0; i < kNetCallbackCount; ++i)
        if (static_cast<size_t>(kNetCallbacks[i].callback) != i) return false;
    return true;
}(), "kNetCallbacks lists the callbacks in their order");

bool NetBridgeEvents::hasHandlers(NetCallback callback) const {
    switch (netCallbackInfo(callback).shape) {
        case NetShape::Ad: return !ad_[index(callback)].empty();
        case NetShape::Failure: return !fail_[index(callback)].empty();
        case NetShape::Paid: return !paid_[index(callback)].empty();
    }
    return false;
}

void NetBridgeEvents::raise(NetCallback callback, const NetReport& report) const {
    switch (netCallbackInfo(callback).shape) {
        case NetShape::Ad: ad_[index(callback)].raise(); return;
        case NetShape::Failure: fail_[index(callback)].raise(report.err); return;
        case NetShape::Paid:
            paid_[index(callback)].raise(report.precisionType, report.currencyCode, report.valueMicros);
            return;
    }
}

}  // namespace mygame::sdk
