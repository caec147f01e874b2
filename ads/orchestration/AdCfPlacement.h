#pragma once
// The show rule of one placement name: its switch, the collapsible-banner level, count and delay
// limits, and the run-time counters of its collapsible shows (never stored).
#include <cstdint>

namespace mygame::sdk {

class AdCfPlacement {
public:
    // A rule with the defaults below.
    AdCfPlacement() = default;
    // The defaults, then every field of `other` when it is given.
    explicit AdCfPlacement(const AdCfPlacement* other) {
        if (other) *this = *other;
    }

    int32_t flagShow = 2;        // "flag": 0 turns the placement off (how negatives count is the caller's)
    int32_t lvStart = -1;        // "lv": lowest level for a collapsible banner
    int32_t maxShow = 100;       // "num": collapsible shows allowed per level
    int32_t delTime = 5;         // "del_time": seconds after the last collapsible show
    int32_t numOver = 1;         // "over": the count-over value
    int32_t apply_interval = 0;  // "apply_interval": 1 also applies the collapsible level-interval list
    int64_t timeShow = 0;        // Unix seconds of the last collapsible show
    int32_t lv4countShow = -1;   // the level for which countshow counts
    int32_t countshow = 0;       // collapsible shows at level lv4countShow
    int32_t typeAd = 0;          // "type_ad": non-zero: no collapsible banner is preloaded
};

}  // namespace mygame::sdk
