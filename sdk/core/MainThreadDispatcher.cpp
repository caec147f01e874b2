#include "sdk/core/MainThreadDispatcher.h"

#include "platform/engine/Engine.h"

namespace mygame::sdk {

namespace {

struct Queue {
    std::recursive_mutex lock;  // held for the whole drain; an action may queue more on the main thread
    std::deque<std::function<void(MainThreadDispatcher&)>> actions;
};

Queue& queue() {
    static Queue q;
    return q;
}

std::atomic<MainThreadDispatcher*> registered{nullptr};

const bool clearAtShutdown = (engine::Engine::atShutdown([] {
                                  std::lock_guard<std::recursive_mutex> g(queue().lock);
                                  queue().actions.clear();
                              }),
                              true);

}  // namespace

MainThreadDispatcher& MainThreadDispatcher::Instance() {
    MainThreadDispatcher* instance = registered.load(std::memory_order_acquire);
    if (!instance)
        throw MainThreadQueueMissing(
            "MainThreadDispatcher could not find the MainThreadDispatcher object. Please ensure you have added "
            "the main-thread executor object (a MainThreadDispatcher component) to your scene.");
    return *instance;
}

bool MainThreadDispatcher::Exists() { return registered.load(std::memory_order_acquire) != nullptr; }

void MainThreadDispatcher::awake() {
    MainThreadDispatcher* none = nullptr;
    registered.compare_exchange_strong(none, this, std::memory_order_acq_rel);
}

void MainThreadDispatcher::onDestroy() {
    MainThreadDispatcher* self = this;
    registered.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

void MainThreadDispatcher::Enqueue(engine::Routine routine) {
    // A routine is move-only; the queued action owns it until the drain starts it.
    auto owned = std::make_shared<engine::Routine>(std::move(routine));
    std::lock_guard<std::recursive_mutex> g(queue().lock);
    queue().actions.push_back([owned](MainThreadDispatcher& host) { host.startRoutine(std::move(*owned)); });
}

void MainThreadDispatcher::Enqueue(std::function<void()> action) { Enqueue(ActionWrapper(std::move(action))); }

size_t MainThreadDispatcher::pendingCount() {
    std::lock_guard<std::recursive_mutex> g(queue().lock);
    return queue().actions.size();
}

engine::Routine MainThreadDispatcher::ActionWrapper(std::function<void()> action) {
    if (action) action();
    co_await engine::nextFrame();
}

void MainThreadDispatcher::update() {
    Queue& q = queue();
    std::lock_guard<std::recursive_mutex> g(q.lock);
    while (!q.actions.empty()) {
        auto action = std::move(q.actions.front());
        q.actions.pop_front();
        action(*this);  // an error raised here ends the drain; the rest runs next frame
    }
}

}  // namespace mygame::sdk
