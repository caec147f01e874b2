#include "platform/sdks/common/Task.h"

#include <deque>
#include <mutex>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace vendor {

namespace {

struct Queued {
    int64_t postedFrame = 0;
    std::function<void()> fn;
};

// The continuations of the running engine, drained by a PreUpdate frame hook. One of the engine's
// subsystems: made on the first post, dropped with the engine (pending ones never run). A caller on
// another thread may still hold it after the engine is gone, so everything that touches the engine ends
// in shutdown(), on the main thread, while the engine is still there.
class Completions {
public:
    explicit Completions(engine::Engine& engine)
        : engine_(&engine), hookId_(engine.addFrameHook(engine::FramePhase::PreUpdate, [this] { drain(); })) {}
    Completions(const Completions&) = delete;
    Completions& operator=(const Completions&) = delete;

    void shutdown() {
        std::deque<Queued> dropped;  // destroyed here, on the main thread
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!engine_) return;
            engine_->removeFrameHook(hookId_);
            engine_ = nullptr;
            dropped.swap(items_);
        }
    }

    void post(std::function<void()> fn) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!engine_) return;  // the engine has ended: nothing would ever run it
        items_.push_back(Queued{engine_->time().frameCount, std::move(fn)});
    }

    size_t pending() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return items_.size();
    }

private:
    void drain() {
        const int64_t frame = engine_->time().frameCount;  // the hook runs only while the engine does
        // Only what was posted before this frame: continuations posted while these run wait for the next one.
        std::deque<Queued> due;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            while (!items_.empty() && items_.front().postedFrame < frame) {
                due.push_back(std::move(items_.front()));
                items_.pop_front();
            }
        }
        for (auto& item : due) {
            try {
                item.fn();
            } catch (const std::exception& e) {
                engine::Log::error(std::string("vendor: a completion raised: ") + e.what());
            }
        }
    }

    engine::Engine* engine_;  // null after shutdown
    int hookId_;
    mutable std::mutex mutex_;  // the queue is the main thread's; the lock only keeps a stray caller from tearing it
    std::deque<Queued> items_;
};

}  // namespace

const char* toString(TaskStatus status) {
    switch (status) {
        case TaskStatus::Pending: return "Pending";
        case TaskStatus::Completed: return "Completed";
        case TaskStatus::Canceled: return "Canceled";
    }
    return "Pending";
}

void MainThreadCompletions::post(std::function<void()> fn) {
    if (!fn) return;
    // Shared: a stray caller on another thread keeps the queue while it posts, also while the engine ends.
    if (auto completions = engine::Subsystems::shareRunning<Completions>()) completions->post(std::move(fn));
}

size_t MainThreadCompletions::pending() {
    engine::Engine* eng = engine::Engine::current();
    const Completions* completions = eng ? eng->subsystems().find<Completions>() : nullptr;
    return completions ? completions->pending() : 0;
}

}  // namespace vendor
