#pragma once
// The record an adapter keeps per placement name: its load state, its waterfall and the pending load
// callback. Records belong to the adapter's placement tables and are never copied whole.
#include <atomic>
#include <cstdint>
#include <string>

#include "sdk/core/AdCallBack.h"
#include "ads/orchestration/AdECPMs.h"

namespace mygame::sdk {

class AdPlacementBase {
public:
    // A record with a fresh id: the wall clock in Unix ms, or one more than the last id handed out when
    // the clock has not moved past it, so ids strictly increase over the process lifetime.
    AdPlacementBase();
    virtual ~AdPlacementBase() = default;
    AdPlacementBase(const AdPlacementBase&) = delete;
    AdPlacementBase& operator=(const AdPlacementBase&) = delete;

    static std::atomic<int64_t> maxid;  // the last id handed out, shared by every record

    int64_t idPl = 0;
    std::string placement;     // the record's own name, equal to its key in the table
    std::string getPlacement;  // the name the last lookup asked for; adapters report and log under it
    bool isLoading = false;
    bool isloaded = false;
    int32_t countLoad = 0;       // load rounds tried in the current request (compared with AdsBase::toTryLoad)
    bool isAdHigh = false;       // the unit being loaded or held is a high-priority unit
    bool isCheckNewIds = false;  // the placement already reacted once to a newly received unit list
    AdECPMs adECPM;
    AdCallBack cbLoad;  // the pending load's callback; cleared once its result is delivered
};

}  // namespace mygame::sdk
