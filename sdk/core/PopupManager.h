#pragma once
// Keeps the stack of popups, the cached hidden popups and the dim layer; one per process, made on first
// use from the resource "Popup/PopupManager" and kept across scene loads.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/Canvas.h"
#include "sdk/core/BasePopup.h"

namespace GamePlugins {

using PopupTemplate = UITemplate;

class PopupManager : public engine::Component {
public:
    static constexpr const char* kResourcePath = "Popup/PopupManager";

    engine::Weak<engine::Camera> camera;  // renders popups that ask for it
    engine::Weak<engine::Canvas> canvas;
    engine::Weak<engine::GameObject> parent;       // its children are the popups and the dim layer
    engine::Weak<engine::GameObject> transparent;  // the dim layer
    bool isCache = false;
    bool usingDefaultTransparent = true;  // whether the dim layer shows under the top popup
    std::vector<PopupTemplate> popupTemplates;
    engine::Weak<engine::GameObject> mTransparentTrans;
    std::shared_ptr<PopupStack> popupStacks = std::make_shared<PopupStack>();
    std::vector<engine::Weak<BasePopup>> cachePopup;
    std::vector<engine::Weak<BasePopup>> ExistPopup;
    int defaultSortingOrder = 0;

    // The manager, made from its resource when none exists; null (with a log line) when the resource is
    // missing or carries no manager.
    static PopupManager* Instance();
    // The manager, or null; never makes one.
    static PopupManager* CheckInstance();

    void awake() override;
    void onDestroy() override;

    // Whether the top popup is a T.
    template <typename T>
    bool CheckStack();

    // The back key: hides the top popup (or, with none, the dim layer) and answers whether popups are
    // still stacked.
    bool SequenceHidePopup(Action cb);
    // Puts the dim layer just below `topPopupTransform` (`active`), or, after that popup was hidden, just
    // below the shown popup under it, hidden when there is none.
    void ChangeTransparentOrder(engine::GameObject& topPopupTransform, bool active);
    void SetSortingOrder(int order);
    void ResetOrder();
    void ActiveCamera();
    void DisableCamera();
    void getExixtPopup();

    template <typename T>
    static T* LoadResource(std::string_view path);

    template <typename T>
    void addTemplate(std::shared_ptr<const engine::Prefab> prefab) {
        popupTemplates.push_back({std::type_index(typeid(T)), std::move(prefab)});
    }

    template <typename T>
    static bool IsOfType(const BasePopup* popup) {
        return dynamic_cast<const T*>(popup) != nullptr;
    }
    template <typename T>
    static T* Contains(const std::vector<engine::Weak<BasePopup>>& list);
    template <typename T>
    T* CheckExistScreen() const {
        return Contains<T>(ExistPopup);
    }
    template <typename T>
    std::shared_ptr<const engine::Prefab> CheckInstanceScreenPrebab() const;
    template <typename T>
    T* CreateNewInstance();

private:
    void placeTransparentBelow(engine::GameObject& popup);
    static engine::Weak<PopupManager> instance_;
    static bool loading_;
};

// -- templates ------------------------------------------------------------------------------------

template <typename T>
bool PopupManager::CheckStack() {
    return IsOfType<T>(uistack::top(*popupStacks));
}

template <typename T>
T* PopupManager::LoadResource(std::string_view path) {
    return uistack::loadResource<T>(path);
}

template <typename T>
T* PopupManager::Contains(const std::vector<engine::Weak<BasePopup>>& list) {
    return uistack::firstOfType<T>(list);
}

template <typename T>
std::shared_ptr<const engine::Prefab> PopupManager::CheckInstanceScreenPrebab() const {
    return uistack::templateFor<T>(popupTemplates);
}

template <typename T>
T* PopupManager::CreateNewInstance() {
    return uistack::instantiate<T>(popupTemplates, parent.get(), "mysdk: popup ");
}

}  // namespace GamePlugins
