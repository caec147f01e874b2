#include "sdk/core/MainThreadDispatcher.h"

#include "platform/engine/Engine.h"

namespace mygame::sdk {

namespace {

struct Queue {
    std::recursive_mutex lock;  // held for the whole drain; an action may queue more on the main thread
    std::deque<std::function<void(MainThreadDispatcher&)>> actions;
};

// The queue belongs to the running engine: it ends with it.
using Registration = MainThreadQueue<MainThreadDispatcher, Queue>;

}  // namespace

MainThreadDispatcher& MainThreadDispatcher::Instance() {
    return Registration::instance(
        "MainThreadDispatcher could not find the MainThreadDispatcher object. Please ensure you have added "
        "the main-thread executor object (a MainThreadDispatcher component) to your scene.");
}

bool MainThreadDispatcher::Exists() { return Registration::exists(); }

void MainThreadDispatcher::awake() { Registration::enter(*this); }

void MainThreadDispatcher::onDestroy() { Registration::leave(*this); }

void MainThreadDispatcher::Enqueue(engine::Routine routine) {
    auto state = Registration::state();
    if (!state) return;  // the engine is ending: nothing would run it
    // A routine is move-only; the queued action owns it until the drain starts it.
    auto owned = std::make_shared<engine::Routine>(std::move(routine));
    std::lock_guard<std::recursive_mutex> g(state->queue.lock);
    state->queue.actions.push_back([owned](MainThreadDispatcher& host) { host.startRoutine(std::move(*owned)); });
}

void MainThreadDispatcher::Enqueue(std::function<void()> action) { Enqueue(ActionWrapper(std::move(action))); }

size_t MainThreadDispatcher::pendingCount() {
    auto state = Registration::state();
    if (!state) return 0;
    std::lock_guard<std::recursive_mutex> g(state->queue.lock);
    return state->queue.actions.size();
}

engine::Routine MainThreadDispatcher::ActionWrapper(std::function<void()> action) {
    if (action) action();
    co_await engine::nextFrame();
}

void MainThreadDispatcher::update() {
    auto state = Registration::state();
    if (!state) return;
    Queue& q = state->queue;
    std::lock_guard<std::recursive_mutex> g(q.lock);
    while (!q.actions.empty()) {
        auto action = std::move(q.actions.front());
        q.actions.pop_front();
        action(*this);  // an error raised here ends the drain; the rest runs next frame
    }
}

}  // namespace mygame::sdk
