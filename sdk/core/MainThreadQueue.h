#pragma once
// What the main-thread queue components (AdsProcessCB, MainThreadDispatcher) share: the registration of
// the component that drains the queue, and the queue itself, both owned by the running engine.
//
// A component registers itself in awake() when none is registered and leaves in onDestroy(); Instance()
// answers the registered one and raises MainThreadQueueMissing when there is none. The queue `Q` (which
// brings its own lock) lives as long as the engine, across scene loads and whichever component drains it.
// Any thread may reach both: a caller holds them through a shared handle, so a thread that is queueing
// while the engine ends never touches freed state, and once the engine has begun to end it finds none.
#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/engine/Subsystems.h"

namespace mygame::sdk {

// Raised when a queue is asked for while no queue component exists in the scene.
class MainThreadQueueMissing : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <typename T, typename Q>
class MainThreadQueue {
public:
    struct State {
        std::atomic<T*> registered{nullptr};
        Q queue;
    };

    // The running engine's registration and queue; null without an engine or once it is ending.
    static std::shared_ptr<State> state() {
        return engine::Subsystems::shareRunning<State>();
    }

    // The registered component; raises MainThreadQueueMissing with `missing` when none is.
    static T& instance(const char* missing) {
        auto s = state();
        T* registered = s ? s->registered.load(std::memory_order_acquire) : nullptr;
        if (!registered) throw MainThreadQueueMissing(missing);
        return *registered;
    }

    static bool exists() {
        auto s = state();
        return s && s->registered.load(std::memory_order_acquire) != nullptr;
    }

    // From the component's awake(): it becomes the registered one unless another one is.
    static void enter(T& component) {
        if (auto s = state()) {
            T* none = nullptr;
            s->registered.compare_exchange_strong(none, &component, std::memory_order_acq_rel);
        }
    }

    // From the component's onDestroy(): it stops being the registered one.
    static void leave(T& component) {
        if (auto s = state()) {
            T* self = &component;
            s->registered.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
        }
    }
};

}  // namespace mygame::sdk
