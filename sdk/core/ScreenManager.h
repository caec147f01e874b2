#pragma once
// Keeps the stack of screens, the cached hidden screens and the current screen; one per process, made on
// first use from the resource "Screen/ScreenManager" and kept across scene loads.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ui/Canvas.h"
#include "sdk/core/BaseScreen.h"

namespace GamePlugins {

using ScreenTemplate = UITemplate;

class ScreenManager : public engine::Component {
public:
    static constexpr const char* kResourcePath = "Screen/ScreenManager";

    engine::Weak<engine::Canvas> canvas;
    engine::Weak<engine::GameObject> parent;  // its children are the screens
    engine::Weak<BaseScreen> currentScreen;
    std::vector<ScreenTemplate> screenTemplates;
    std::shared_ptr<ScreenStack> screenStacks = std::make_shared<ScreenStack>();
    std::vector<engine::Weak<BaseScreen>> cacheScreen;
    std::vector<engine::Weak<BaseScreen>> ExistScreen;  // the screens found under `parent`
    int defaultSortingOrder = 0;

    // The manager, made from its resource when none exists; null (with a log line) when the resource is
    // missing or carries no manager.
    static ScreenManager* Instance();
    // The manager, or null; never makes one.
    static ScreenManager* CheckInstance();

    void awake() override;
    void onDestroy() override;

    // Whether the top screen is a T.
    template <typename T>
    bool CheckStack();

    // A popup opens over the current screen (its controls go off), or the last popup closed.
    void showPopup();
    void hidePopup();
    void SetSortingOrder(int order);
    void ResetOrder();
    void getExixtScreen();

    // Builds the prefab at `path` as a scene root named "[" + path + "]", kept across scene loads, and
    // answers its T; null (and nothing left in the scene) when the prefab is missing or carries no T.
    template <typename T>
    static T* LoadResource(std::string_view path);

    template <typename T>
    void addTemplate(std::shared_ptr<const engine::Prefab> prefab) {
        screenTemplates.push_back({std::type_index(typeid(T)), std::move(prefab)});
    }

    template <typename T>
    static bool IsOfType(const BaseScreen* screen) {
        return dynamic_cast<const T*>(screen) != nullptr;
    }
    // The first live T of `list`.
    template <typename T>
    static T* Contains(const std::vector<engine::Weak<BaseScreen>>& list);
    // A T among the screens found under `parent`.
    template <typename T>
    T* CheckExistScreen() const {
        return Contains<T>(ExistScreen);
    }
    // The template of T, or null.
    template <typename T>
    std::shared_ptr<const engine::Prefab> CheckInstanceScreenPrebab() const;
    // A new T built from its template under `parent`; null (with a log line) when there is no template or
    // what it builds carries no T.
    template <typename T>
    T* CreateNewInstance();

private:
    static engine::Weak<ScreenManager> instance_;
    static bool loading_;
};

// -- templates ------------------------------------------------------------------------------------

template <typename T>
bool ScreenManager::CheckStack() {
    return IsOfType<T>(uistack::top(*screenStacks));
}

template <typename T>
T* ScreenManager::LoadResource(std::string_view path) {
    return uistack::loadResource<T>(path);
}

template <typename T>
T* ScreenManager::Contains(const std::vector<engine::Weak<BaseScreen>>& list) {
    return uistack::firstOfType<T>(list);
}

template <typename T>
std::shared_ptr<const engine::Prefab> ScreenManager::CheckInstanceScreenPrebab() const {
    return uistack::templateFor<T>(screenTemplates);
}

template <typename T>
T* ScreenManager::CreateNewInstance() {
    return uistack::instantiate<T>(screenTemplates, parent.get(), "mysdk: Screen ");
}

}  // namespace GamePlugins
