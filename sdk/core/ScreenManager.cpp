#include "sdk/core/ScreenManager.h"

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

engine::Weak<ScreenManager> ScreenManager::instance_;
bool ScreenManager::loading_ = false;

ScreenManager* ScreenManager::Instance() {
    if (instance_) return instance_.get();
    // Screens built with the manager ask for it while it is being made: they get none, not a second one.
    if (loading_) return nullptr;
    loading_ = true;
    ScreenManager* loaded = LoadResource<ScreenManager>(kResourcePath);
    loading_ = false;
    if (loaded && !instance_) {
        engine::Log::error(std::string("mysdk: the resource ") + kResourcePath + " did not start its manager");
        engine::destroy(loaded->gameObject());
    }
    return instance_.get();
}

ScreenManager* ScreenManager::CheckInstance() { return instance_.get(); }

void ScreenManager::awake() {
    instance_ = this;
    defaultSortingOrder = canvas ? canvas->sortingOrder() : 0;
    getExixtScreen();
    engine::dontDestroyOnLoad(gameObject());
}

void ScreenManager::onDestroy() {
    if (instance_.get() == this) instance_.reset();
}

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

void ScreenManager::SetSortingOrder(int order) {
    if (canvas) canvas->setSortingOrder(order);
}

void ScreenManager::ResetOrder() { SetSortingOrder(defaultSortingOrder); }

}  // namespace GamePlugins
