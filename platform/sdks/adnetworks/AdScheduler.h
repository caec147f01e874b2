#pragma once
// The clock of the simulated ad networks: work due after some seconds of unscaled frame time (the
// engine's Time::unscaledTime), so that a --fast run and a manual-clock test see the same latencies as
// a real-time run, and a time scale of 0 (a paused game) does not stop an ad. Due work runs on the main
// thread in the PreUpdate pass of the first frame at which its time has come; the controllers' due work
// posts their callbacks to their own threads from there.
//
// One of the running engine's subsystems: its frame hook is removed, and work still waiting dropped, when
// the engine ends (shutdown()).
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {
class Engine;
}

namespace vendor::adsim {

class AdScheduler {
public:
    explicit AdScheduler(engine::Engine& engine);
    AdScheduler(const AdScheduler&) = delete;
    AdScheduler& operator=(const AdScheduler&) = delete;

    // Runs `due` on the main thread once `seconds` of unscaled frame time have passed from the current
    // frame's time (any thread). False, and `due` dropped, without a running engine.
    static bool after(double seconds, std::function<void()> due);

    void schedule(double seconds, std::function<void()> due);
    // Work waiting for its time.
    size_t pending() const;
    void shutdown();

private:
    struct Entry {
        double dueAt;
        uint64_t order;  // ties run in the order they were scheduled
        std::function<void()> due;
    };
    void run();

    engine::Engine* engine_;  // null after shutdown
    int hookId_;
    mutable std::mutex mutex_;
    double now_;  // the unscaled time of the latest frame (the hook's)
    uint64_t nextOrder_ = 0;
    std::vector<Entry> heap_;  // a min-heap by (dueAt, order)
};

}  // namespace vendor::adsim
