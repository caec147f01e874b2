#pragma once
// A waterfall: the ad units of one placement, ordered from the highest eCPM floor down, with the
// index of the last high-priority unit and the index of the unit being loaded or held.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mygame::sdk {

// One ad unit of a waterfall.
class AdECPMItem {
public:
    // A unit that is not loaded and was never shown.
    explicit AdECPMItem(std::string id) : adsId(std::move(id)) {}

    // Takes the id and the whole state of `other`.
    void coppyFrom(const AdECPMItem& other);

    std::string adsId;          // the network's unit id (may be a compound value, e.g. ids joined by "|")
    bool isLoaded = false;      // an ad of this unit is loaded
    int64_t timeShow = 0;       // Unix seconds when an ad of this unit was last put on screen
    int64_t time4Count = 0;     // Unix seconds from which the adapter counts this unit's time on screen
    int64_t countTimeShow = 0;  // the adapter's counter of this unit's time on screen
};

class AdECPMs {
public:
    // Appends, in order, each ";"-separated id of `ids` that is longer than 3 characters and not held yet.
    void listFromDstring(std::string_view ids);
    // Takes both indices of `other` and one fresh unit (same id, not loaded, times 0) per unit of it, in order.
    void coppyIdSFrom(const AdECPMs& other);
    // True when a unit has exactly this id. (Both names are in use; they answer the same.)
    bool isContainAdId(std::string_view id) const { return isContain(id); }
    bool isContain(std::string_view id) const;

    int32_t idxHighPriority = -1;  // units 0..idxHighPriority are high-priority units; -1: none
    int32_t idxCurrEcpm = 0;       // the unit being loaded, or the loaded one
    std::vector<AdECPMItem> list;  // index 0: the highest floor
};

}  // namespace mygame::sdk
