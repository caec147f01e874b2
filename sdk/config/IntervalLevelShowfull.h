#pragma once
// One entry of an interval list: a level range and the number of games between two shows in it.
#include <cstdint>
#include <string_view>

namespace mygame::sdk {

class IntervalLevelShowfull {
public:
    int32_t startlevel = 0;
    int32_t endLevel = 0;
    // Games between two shows in the range; -1 marks an entry that is not valid.
    int32_t deltal4Show = -1;

    IntervalLevelShowfull() = default;
    IntervalLevelShowfull(int32_t start, int32_t end, int32_t delta) : startlevel(start), endLevel(end), deltal4Show(delta) {}
    // Reads one entry "start,end,count" with fromStringData.
    explicit IntervalLevelShowfull(std::string_view data);

    // Exactly three comma-separated integers with start below end make a valid entry; anything else
    // leaves deltal4Show at -1. A number that does not read is logged.
    void fromStringData(std::string_view data);

    bool operator==(const IntervalLevelShowfull&) const = default;
};

}  // namespace mygame::sdk
