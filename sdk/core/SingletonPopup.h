#pragma once
// A popup base that keeps one instance per concrete popup type T (class T : public SingletonPopup<T>).
#include "platform/engine/Object.h"
#include "sdk/core/BasePopup.h"
#include "sdk/core/PopupManager.h"

namespace GamePlugins {

template <typename T>
class SingletonPopup : public BasePopup {
public:
    // The live instance; else one of the popup manager's (on its stack, in its cache, among its existing
    // popups), else a new one from its template; null when there is none of these.
    static T* Instance() {
        if (T* live = slot_.get()) return live;
        PopupManager* manager = PopupManager::Instance();
        if (!manager) return nullptr;
        T* found = PopupManager::Contains<T>(*manager->popupStacks);
        if (!found) found = PopupManager::Contains<T>(manager->cachePopup);
        if (!found) found = manager->CheckExistScreen<T>();
        if (!found) found = manager->CreateNewInstance<T>();
        if (found && !slot_) slot_ = found;
        return found;
    }
    static T* CheckInstance() { return slot_.get(); }

    void awake() override {
        BasePopup::awake();
        if (!slot_)
            if (T* self = dynamic_cast<T*>(this)) slot_ = self;
    }

private:
    static inline engine::Weak<T> slot_;
};

}  // namespace GamePlugins
