#pragma once
// What a fuzz target needs around the reader it feeds: a silent log, an engine for the readers that
// reach the settings store or the main-thread queues, and a check that stops the run on a broken rule.
//
// The engine is made on first use and lives for the whole process: its settings store is in memory and
// its clock is a manual one, so an input costs no file and no system call. It is never destroyed, so
// no engine work runs during the sanitizers' exit checks.
#include <cstdint>
#include <string_view>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"

namespace fuzzing_support {

class FuzzWorld {
public:
    // The process's world, made on the first call.
    static FuzzWorld& get();

    engine::Engine& engine() { return *engine_; }
    // One frame of dt seconds; the clock moves by dt first.
    void step(double dt = 1.0 / 60.0);

    // Sends every log line nowhere: printing one per input would slow the fuzzer many times over.
    // Safe to call more than once; get() calls it too.
    static void silenceLog();

    FuzzWorld(const FuzzWorld&) = delete;
    FuzzWorld& operator=(const FuzzWorld&) = delete;

private:
    FuzzWorld();

    engine::ManualClock clock_;
    engine::Engine* engine_ = nullptr;  // owned, never freed (see above)
};

// Reports `rule` with the input's size and aborts, which libFuzzer records as a crash with its input.
[[noreturn]] void fail(std::string_view rule, std::size_t inputSize);

// Aborts through fail() when `holds` is false.
inline void check(bool holds, std::string_view rule, std::size_t inputSize) {
    if (!holds) fail(rule, inputSize);
}

}  // namespace fuzzing_support
