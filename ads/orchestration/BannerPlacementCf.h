#pragma once
// Banner reload settings of a placement. No flow of the system fills it yet.
#include <cstdint>

namespace mygame::sdk {

struct BannerPlacementCf {
    int32_t status = 1;
    int32_t timeAutoReload = 0;
    int32_t timeChangeCl = 20;
};

}  // namespace mygame::sdk
