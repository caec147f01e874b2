#pragma once
// The engine's random numbers, seedable. The host seeds from the clock; tests from a constant.
#include <cstdint>

namespace engine {

class Random {
public:
    static void seed(uint32_t seed);
    // A float in [a, b], both ends included (either order).
    static float range(float a, float b);
    // An int in [a, b); a when b <= a.
    static int range(int a, int b);
    // A float in [0, 1], both ends included.
    static float value();
};

}  // namespace engine
