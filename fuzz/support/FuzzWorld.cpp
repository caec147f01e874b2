#include "fuzz/support/FuzzWorld.h"

#include <cstdio>
#include <cstdlib>

#include "platform/engine/Log.h"

namespace fuzzing_support {

FuzzWorld& FuzzWorld::get() {
    // Reachable from this pointer until the process ends, so the leak checker never counts it.
    static FuzzWorld* const world = new FuzzWorld();
    return *world;
}

FuzzWorld::FuzzWorld() {
    silenceLog();
    engine::Engine::Options options;
    options.clock = &clock_;  // no data folder: the settings store lives in memory
    engine_ = new engine::Engine(options);
}

void FuzzWorld::step(double dt) {
    clock_.advanceSeconds(dt);
    engine_->step(dt);
}

void FuzzWorld::silenceLog() {
    engine::Log::setSink([](engine::LogLevel, std::string_view) {});
}

void fail(std::string_view rule, std::size_t inputSize) {
    std::fprintf(stderr, "fuzz: rule broken: %.*s (input of %zu bytes)\n", static_cast<int>(rule.size()), rule.data(),
                 inputSize);
    std::abort();
}

}  // namespace fuzzing_support
