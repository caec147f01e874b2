#pragma once
// Runs an engine's frame loop the way the product's host does: in real time at the target frame
// rate, or in fast simulated time on a manual clock with no sleeping.
#include <atomic>
#include <cstdint>

namespace engine {

class Engine;
class ManualClock;

struct HostRunStats {
    int64_t frames = 0;
    double simulatedSeconds = 0.0;  // unscaled frame time stepped
    double wallSeconds = 0.0;       // real time the run took
};

class HostLoop {
public:
    // Steps `engine` until `seconds` of frame time have passed or a stop is asked. A stop asked before
    // the run begins (a signal during start-up) ends it before its first frame.
    // Fast mode: frames of 1 / target frame rate (60 when unset), and `fastClock` moves by each frame's
    // time. Real-time mode: frames take their measured real time and the loop sleeps to honour the
    // target frame rate (none when it is 0 or less).
    static HostRunStats run(Engine& engine, double seconds, bool fast, ManualClock* fastClock);

    // Asks the loop to end after its current frame, or before its first when it has not begun. The
    // request stays until clearStop(). Safe from a signal handler.
    static void stop();
    static bool stopRequested();
    // Forgets a stop asked earlier, for a process that runs the loop again.
    static void clearStop();

private:
    static std::atomic<bool> stop_;
};

}  // namespace engine
