/*
 * Steps an engine until its own unscaled clock has moved by the requested seconds, or until the
 * stop flag is set. The flag is one static atomic, so a request reaches whichever run tests it
 * next, between frames. Frame times are either computed from the frame rate or measured, and the
 * engine's clock decides when the run ends.
 */
#include "platform/engine/HostLoop.h"

#include <chrono>
#include <thread>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"

namespace engine {

std::atomic<bool> HostLoop::stop_{false};

void HostLoop::stop() { stop_.store(true); }
bool HostLoop::stopRequested() { return stop_.load(); }
void HostLoop::clearStop() { stop_.store(false); }

HostRunStats HostLoop::run(Engine& engine, double seconds, bool fast, ManualClock* fastClock) {
    using Steady = std::chrono::steady_clock;
    HostRunStats stats;
    const auto wallStart = Steady::now();
    const double startTime = engine.time().unscaledTime;
    auto elapsed = [&] { return engine.time().unscaledTime - startTime; };

    if (fast) {
        // The 1e-9 absorbs rounding: 120 steps of 1/60 may sum to just under 2.0, which would
        // otherwise cost a 121st frame.
        while (elapsed() + 1e-9 < seconds && !stopRequested()) {
            const int fps = engine.time().targetFrameRate > 0 ? engine.time().targetFrameRate : 60;
            const double dt = 1.0 / fps;
            // Moved before the step, so code reading this clock during the frame sees the frame's
            // own time.
            if (fastClock) fastClock->advanceSeconds(dt);
            engine.step(dt);
            ++stats.frames;
        }
    } else {
        auto last = Steady::now();
        while (elapsed() + 1e-9 < seconds && !stopRequested()) {
            const auto frameStart = Steady::now();
            const double dt = std::chrono::duration<double>(frameStart - last).count();
            last = frameStart;
            engine.step(stats.frames == 0 ? 0.0 : dt);
            ++stats.frames;
            const int fps = engine.time().targetFrameRate;
            if (fps > 0) {
                // Counted from the frame's start, so work uses up the wait: at 50 fps, a 5 ms step
                // leaves about 15 ms. After an overlong step the time is already past and there is
                // no sleep.
                const auto next = frameStart + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(1.0 / fps));
                std::this_thread::sleep_until(next);
            }
        }
    }
    stats.simulatedSeconds = elapsed();
    stats.wallSeconds = std::chrono::duration<double>(Steady::now() - wallStart).count();
    return stats;
}

}  // namespace engine
