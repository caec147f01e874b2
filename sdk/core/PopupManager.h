#pragma once
// Keeps the stack of popups, the cached hidden popups and the dim layer; one per process, made on first
// use from the resource "Popup/PopupManager" and kept across scene loads. The instance, the canvas's
// sorting order and the lookups by popup type come from UIManager.
#include <memory>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Camera.h"
#include "sdk/core/BasePopup.h"
#include "sdk/core/UIManager.h"

namespace GamePlugins {

using PopupTemplate = UITemplate;

class PopupManager : public UIManager<PopupManager, BasePopup> {
public:
    static constexpr const char* kResourcePath = "Popup/PopupManager";
    static constexpr const char* kLogHead = "mysdk: popup ";

    engine::Weak<engine::Camera> camera;           // renders popups that ask for it
    engine::Weak<engine::GameObject> transparent;  // the dim layer
    bool isCache = false;
    bool usingDefaultTransparent = true;  // whether the dim layer shows under the top popup
    std::vector<PopupTemplate> popupTemplates;
    engine::Weak<engine::GameObject> mTransparentTrans;
    std::shared_ptr<PopupStack> popupStacks = std::make_shared<PopupStack>();
    std::vector<engine::Weak<BasePopup>> cachePopup;
    std::vector<engine::Weak<BasePopup>> ExistPopup;

    // The lists the shared manager steps work on.
    static constexpr auto kTemplates = &PopupManager::popupTemplates;
    static constexpr auto kStack = &PopupManager::popupStacks;
    static constexpr auto kCache = &PopupManager::cachePopup;
    static constexpr auto kExisting = &PopupManager::ExistPopup;

    void awake() override;

    // The back key: hides the top popup (or, with none, the dim layer) and answers whether popups are
    // still stacked.
    bool SequenceHidePopup(Action cb);
    // Puts the dim layer just below `topPopupTransform` (`active`), or, after that popup was hidden, just
    // below the shown popup under it, hidden when there is none.
    void ChangeTransparentOrder(engine::GameObject& topPopupTransform, bool active);
    void ActiveCamera();
    void DisableCamera();
    void getExixtPopup();

private:
    void placeTransparentBelow(engine::GameObject& popup);
};

}  // namespace GamePlugins
