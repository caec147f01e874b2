#pragma once
// A screen base that keeps one instance per concrete screen type T (class T : public SingletonScreen<T>).
#include "platform/engine/Object.h"
#include "sdk/core/BaseScreen.h"
#include "sdk/core/ScreenManager.h"

namespace GamePlugins {

template <typename T>
class SingletonScreen : public BaseScreen {
public:
    // The live instance; else one of the screen manager's (on its stack, in its cache, among its existing
    // screens), else a new one from its template; null when there is none of these.
    static T* Instance() {
        if (T* live = slot_.get()) return live;
        ScreenManager* manager = ScreenManager::Instance();
        if (!manager) return nullptr;
        T* found = ScreenManager::Contains<T>(*manager->screenStacks);
        if (!found) found = ScreenManager::Contains<T>(manager->cacheScreen);
        if (!found) found = manager->CheckExistScreen<T>();
        if (!found) found = manager->CreateNewInstance<T>();
        if (found && !slot_) slot_ = found;
        return found;
    }
    // The live instance, or null; never looks further.
    static T* CheckInstance() { return slot_.get(); }

    void awake() override {
        BaseScreen::awake();
        if (!slot_)
            if (T* self = dynamic_cast<T*>(this)) slot_ = self;
    }

private:
    static inline engine::Weak<T> slot_;
};

}  // namespace GamePlugins
