/*
 * Loads named root objects that outlive scene changes, and prepares the screen manager when it
 * wakes: the instance, the canvas order and the screens already placed under the parent.
 */
#include "sdk/core/ScreenManager.h"

#include "platform/engine/Resources.h"

namespace GamePlugins {

engine::GameObject* uistack::loadRoot(std::string_view path) {
    auto prefab = engine::Resources::load(path);
    if (!prefab) return nullptr;
    engine::GameObject* root = engine::Resources::instantiate(prefab, nullptr);
    if (!root) return nullptr;
    root->setName("[" + std::string(path) + "]");
    engine::dontDestroyOnLoad(*root);
    return root;
}

void ScreenManager::awake() {
    instance_ = this;
    defaultSortingOrder = canvas ? canvas->sortingOrder() : 0;
    getExixtScreen();
    engine::dontDestroyOnLoad(gameObject());
}

// Lists each child that has a screen component, hidden or not, and leaves other children alone.
// With children hidden, active, active, all three are listed, the second stays on and the third is
// switched off.
void ScreenManager::getExixtScreen() {
    ExistScreen.clear();
    if (!parent) return;
    int firstActive = -1;
    for (engine::GameObject* child : parent->children()) {
        auto* screen = child->getComponent<BaseScreen>();
        if (!screen) continue;
        ExistScreen.push_back(screen);
        if (firstActive < 0) {
            if (child->activeSelf()) firstActive = static_cast<int>(ExistScreen.size()) - 1;
        } else {
            child->setActive(false);  // one screen shows at a time: the first active one
        }
    }
}

void ScreenManager::showPopup() {
    if (BaseScreen* current = currentScreen.get()) current->onDisableControl();
}

void ScreenManager::hidePopup() {
    if (BaseScreen* current = currentScreen.get()) current->onEnableControl();
}

}  // namespace GamePlugins
