#pragma once
// A screen or popup base that keeps one instance per concrete type T: `Base` is BaseScreen or BasePopup
// and `Manager` the manager that holds such elements. Used through SingletonScreen<T> and
// SingletonPopup<T> (class T : public SingletonScreen<T>).
#include "platform/engine/Object.h"

namespace GamePlugins {

template <typename T, typename Base, typename Manager>
class UISingleton : public Base {
public:
    // The live instance; else one of the manager's (on its stack, in its cache, among its existing
    // elements), else a new one from its template; null when there is none of these.
    static T* Instance() {
        if (T* live = slot_.get()) return live;
        Manager* manager = Manager::Instance();
        if (!manager) return nullptr;
        T* found = manager->template FindOrCreate<T>();
        if (found && !slot_) slot_ = found;
        return found;
    }
    // The live instance, or null; never looks further.
    static T* CheckInstance() { return slot_.get(); }

    void awake() override {
        Base::awake();
        if (!slot_)
            if (T* self = dynamic_cast<T*>(this)) slot_ = self;
    }

private:
    static inline engine::Weak<T> slot_;
};

}  // namespace GamePlugins
