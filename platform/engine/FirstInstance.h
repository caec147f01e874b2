#pragma once
// "The first live instance of this component is Instance()": a component claims the place in its
// awake(); it keeps it until it is freed, and the next component of the type to claim it then takes it.
// The place belongs to the running engine (one of its subsystems), so every engine starts with none.
//
//   void GameCtrl::awake() { engine::FirstInstance<GameCtrl>::claim(*this); }
//   GameCtrl* GameCtrl::Instance() { return engine::FirstInstance<GameCtrl>::get(); }
//
// Main thread only.
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

namespace engine {

template <typename T>
class FirstInstance {
public:
    // The holder of the place; null when none lives or no engine runs.
    static T* get() {
        Engine* engine = Engine::current();
        if (!engine) return nullptr;
        const Slot* slot = engine->subsystems().find<Slot>();
        return slot ? slot->holder.get() : nullptr;
    }

    // Takes the place for `candidate` when no live component holds it. True when `candidate` holds it
    // now (also when it held it already); false when another one does.
    static bool claim(T& candidate) {
        Slot& slot = Engine::get().subsystem<Slot>();
        if (T* holder = slot.holder.get()) return holder == &candidate;
        slot.holder = Weak<T>(candidate);
        return true;
    }

    // Whether `candidate` holds the place.
    static bool holds(const T& candidate) { return get() == &candidate; }

private:
    struct Slot {
        Weak<T> holder;
    };
};

}  // namespace engine
