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

struct Queue {
    std::mutex mutex;  // the queue is the main thread's; the lock only keeps a stray caller from tearing it
    std::deque<Queued> items;
    engine::Engine* hookedEngine = nullptr;
    int hookId = -1;
};

Queue& queue() {
    static Queue q;
    return q;
}

void drain() {
    engine::Engine* eng = engine::Engine::current();
    if (!eng) return;
    const int64_t frame = eng->time().frameCount;
    // Only what was posted before this frame: continuations posted while these run wait for the next one.
    std::deque<Queued> due;
    {
        std::lock_guard<std::mutex> lock(queue().mutex);
        auto& items = queue().items;
        while (!items.empty() && items.front().postedFrame < frame) {
            due.push_back(std::move(items.front()));
            items.pop_front();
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

const bool clearAtShutdown = (engine::Engine::atShutdown([] {
                                  std::lock_guard<std::mutex> lock(queue().mutex);
                                  queue().items.clear();
                                  queue().hookedEngine = nullptr;
                                  queue().hookId = -1;
                              }),
                              true);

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
    engine::Engine* eng = engine::Engine::current();
    if (!eng || !fn) return;
    bool hook = false;
    {
        std::lock_guard<std::mutex> lock(queue().mutex);
        queue().items.push_back(Queued{eng->time().frameCount, std::move(fn)});
        if (queue().hookedEngine != eng) {
            queue().hookedEngine = eng;
            hook = true;
        }
    }
    if (hook) {
        const int id = eng->addFrameHook(engine::FramePhase::PreUpdate, drain);
        std::lock_guard<std::mutex> lock(queue().mutex);
        queue().hookId = id;
    }
}

size_t MainThreadCompletions::pending() {
    std::lock_guard<std::mutex> lock(queue().mutex);
    return queue().items.size();
}

}  // namespace vendor
