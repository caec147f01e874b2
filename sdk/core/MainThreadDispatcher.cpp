#include "sdk/core/MainThreadDispatcher.h"

#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineErrors.h"

namespace mygame::sdk {

namespace {

// One queued entry: a routine to start, or a plain action.
struct Item {
    std::function<void()> action;
    engine::Routine routine;
    bool isRoutine = false;
};

// The items wait in one vector that keeps its capacity: `next` is the first one not yet drained, and the
// vector is emptied (not freed) once a drain reaches its end, so queueing and draining allocate nothing
// once it has grown to the usual batch.
struct Queue {
    std::recursive_mutex lock;  // held for the whole drain; an action may queue more on the main thread
    std::vector<Item> items;
    size_t next = 0;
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
    std::lock_guard<std::recursive_mutex> g(state->queue.lock);
    state->queue.items.push_back(Item{{}, std::move(routine), true});
}

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
    auto state = Registration::state();
    if (!state) return;  // the engine is ending: nothing would run it
    std::lock_guard<std::recursive_mutex> g(state->queue.lock);
    state->queue.items.push_back(Item{std::move(action), {}, false});
}

size_t MainThreadDispatcher::pendingCount() {
    auto state = Registration::state();
    if (!state) return 0;
    std::lock_guard<std::recursive_mutex> g(state->queue.lock);
    return state->queue.items.size() - state->queue.next;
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
    // Forgets the drained items: all of them when the drain reached the end, else (an error ended it) the
    // ones before `next`, so that the rest runs next frame in order.
    struct EndOfDrain {
        Queue& q;
        ~EndOfDrain() {
            if (q.next == q.items.size()) {
                q.items.clear();
            } else {
                q.items.erase(q.items.begin(), q.items.begin() + static_cast<std::ptrdiff_t>(q.next));
            }
            q.next = 0;
        }
    } endOfDrain{q};
    // The size is read again at every step: what an action queues on the main thread extends this drain.
    while (q.next < q.items.size()) {
        Item item = std::move(q.items[q.next++]);
        if (item.isRoutine) {
            startRoutine(std::move(item.routine));
        } else if (isActiveAndEnabled() && !destroyPending()) {
            // What the wrapper routine would do, without a routine: the action runs at once and what it
            // raises is reported as the routine's error would be; the drain goes on.
            try {
                if (item.action) item.action();
            } catch (...) {
                engine::detail::reportException("routine of " + engine::detail::describe(*this));
            }
        } else {
            startRoutine(ActionWrapper(std::move(item.action)));  // refused with the engine's own error line
        }
    }
}

}  // namespace mygame::sdk
