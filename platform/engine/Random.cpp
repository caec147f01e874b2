/*
 * Draws floats and ints from one process-wide generator; every draw and reseed holds the same
 * mutex.
 */
#include "platform/engine/Random.h"

#include <mutex>
#include <random>

namespace engine {

namespace {
std::mutex& mutex() {
    static std::mutex m;
    return m;
}
std::mt19937& generator() {
    static std::mt19937 g{5489u};
    return g;
}
// 24 random bits mapped onto [0, 1] so that both 0 and 1 can come out.
float unitInclusive() {
    std::lock_guard<std::mutex> lock(mutex());
    // A float holds every 24-bit integer exactly, so dividing by the largest gives exactly 1 at
    // the top.
    const uint32_t bits = generator()() >> 8;
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
}
}  // namespace

void Random::seed(uint32_t seed) {
    std::lock_guard<std::mutex> lock(mutex());
    generator().seed(seed);
}

float Random::value() { return unitInclusive(); }

float Random::range(float a, float b) {
    const float t = unitInclusive();
    // Answers b itself, since a + (b - a) may round to a neighbour.
    if (t >= 1.0f) return b;
    return a + (b - a) * t;
}

int Random::range(int a, int b) {
    if (b <= a) return a;
    // Widened first, as b - a can overflow int; range(2, 5) has span 3, draws 0 to 2 and gives 2
    // to 4.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
    std::lock_guard<std::mutex> lock(mutex());
    std::uniform_int_distribution<uint64_t> dist(0, span - 1);
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(dist(generator())));
}

}  // namespace engine
