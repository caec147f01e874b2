#pragma once
// The in-scene ad networks, by the integer key that the rotation list "cf_list_adcanvas" names them with.
#include <cstdint>

namespace mygame::sdk {

enum class AdCanvasType : int32_t {
    GadsMe = 0,
    AdVerty = 1,
    Bidstack = 2,
    Google = 3,
    Greedy = 4,  // no helper of this network exists
    AdMy = 5,    // the house network
};

}  // namespace mygame::sdk
