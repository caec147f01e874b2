#pragma once
// The engine the benchmarks run on: a manual clock, no data folder (settings in memory), frames stepped
// by hand in simulated time.
#include <memory>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"

struct BenchEngine {
    engine::ManualClock clock;
    std::unique_ptr<engine::Engine> eng;

    BenchEngine() {
        engine::Engine::Options o;
        o.clock = &clock;
        eng = std::make_unique<engine::Engine>(o);
    }
    // One frame of dt seconds; the clock moves by dt first.
    void step(double dt) {
        clock.advanceSeconds(dt);
        eng->step(dt);
    }
};
