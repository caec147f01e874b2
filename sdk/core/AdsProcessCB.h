#pragma once
// The main-thread hand-over queue of every ad callback and of the SDK's delayed actions.
//
// Any thread may queue; each frame every live AdsProcessCB component walks the one list of the running
// engine (see MainThreadQueue.h) and runs, in queue order, each record whose delay has passed on the wall clock (so delays run while
// the game's time scale is 0). A record is removed before its action runs.
#include <cstdint>
#include <functional>

#include "platform/engine/Component.h"
#include "sdk/core/MainThreadQueue.h"

namespace mygame::sdk {

// One queued action.
struct AdsCBPro {
    std::function<void()> cb;  // may be empty
    int64_t timeDelay = 0;     // milliseconds; 0: due at once
    int64_t tAddCb = 0;        // wall clock (Unix ms) when queued
};

class AdsProcessCB : public engine::Component {
public:
    // The registered component; raises MainThreadQueueMissing when none exists. Any thread.
    static AdsProcessCB& Instance();
    static bool Exists();

    // Appends a record due at once, or after `time` seconds (milliseconds truncated toward zero).
    // Uses only the engine's list, so it is safe from any thread.
    void Enqueue(std::function<void()> action);
    void Enqueue(std::function<void()> action, float time);

    // Records waiting in the list.
    static size_t pendingCount();

    int64_t tcurr = 0;  // wall clock read at the start of this frame's pass

    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    static void append(AdsCBPro record);
};

}  // namespace mygame::sdk
