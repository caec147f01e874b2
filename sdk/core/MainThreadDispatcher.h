#pragma once
// The second main-thread queue, guarded by a re-entrant lock: every queued action runs in the next
// frame's drain on the main thread, each as a routine of this component.
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "sdk/core/AdsProcessCB.h"

namespace mygame::sdk {

class MainThreadDispatcher : public engine::Component {
public:
    // The registered component; raises MainThreadQueueMissing when none exists. Any thread.
    static MainThreadDispatcher& Instance();
    static bool Exists();

    // Queues a routine, started on this component during the next drain. Any thread.
    void Enqueue(engine::Routine routine);
    // Queues a plain action: it runs during the next drain, wrapped in a routine that then waits a frame.
    void Enqueue(std::function<void()> action);

    static size_t pendingCount();

    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    static engine::Routine ActionWrapper(std::function<void()> action);
};

}  // namespace mygame::sdk
