#pragma once
// The shapes of in-scene ad boards; each network helper keeps one pool per shape.
#include <cstdint>

namespace mygame::sdk {

enum class AdCanvasSize : int32_t {
    Size6x5 = 0,
    Size_3f_6x5 = 1,
    Size32x5 = 2,
    Size4x3Video = 3,
    Size300x600 = 4,
    Size960x540 = 5,
};

}  // namespace mygame::sdk
