#pragma once
// One entry of the level-step list: a level range with its own interstitial circle and repeat lists.
#include <cstdint>
#include <string_view>
#include <vector>

namespace mygame::sdk {

class StepLevelShowfull {
public:
    int32_t startlevel = 0;
    int32_t endLevel = 0;  // inclusive
    std::vector<int32_t> fullStepShowCircle;
    std::vector<int32_t> fullStepShowRe;

    StepLevelShowfull() = default;
    // Reads one entry "start;end;step list" with fromStringData.
    explicit StepLevelShowfull(std::string_view data);

    // Clears both lists; with exactly three ";"-separated items reads the start and end levels and the
    // step list. Any other item count leaves start 0, end 0 and empty lists; a level that does not
    // read is logged and what was read before it stays.
    void fromStringData(std::string_view data);
    // The entry's own step-list reader (circle and repeat parts, no country rewrite).
    void parSerStepFull(std::string_view step);
};

}  // namespace mygame::sdk
