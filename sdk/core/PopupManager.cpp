/*
 * Sets up the single popup manager and keeps one dim layer in step with the popup stack. The dim
 * layer is a sibling of the popups, so its place among the parent's children decides what it
 * covers. Showing a popup moves it directly beneath that popup; hiding one moves it beneath the
 * next shown popup or switches it off.
 */
#include "sdk/core/PopupManager.h"

namespace GamePlugins {

void PopupManager::awake() {
    // A second copy destroys its object and returns before touching anything else, so the
    // registered manager keeps its state.
    if (instance_ && instance_.get() != this) {
        engine::destroy(gameObject());
        return;
    }
    instance_ = this;
    mTransparentTrans = transparent;
    defaultSortingOrder = canvas ? canvas->sortingOrder() : 0;
    if (engine::Camera* own = camera.get()) {
        own->gameObject().setActive(false);
        if (engine::Camera* main = engine::Camera::main()) own->setOrthographicSize(main->orthographicSize());
    }
    getExixtPopup();
    engine::dontDestroyOnLoad(gameObject());
}

void PopupManager::getExixtPopup() {
    ExistPopup.clear();
    if (!parent) return;
    for (engine::GameObject* child : parent->children())
        if (auto* popup = child->getComponent<BasePopup>()) ExistPopup.push_back(popup);
}

void PopupManager::placeTransparentBelow(engine::GameObject& popup) {
    engine::GameObject* dim = mTransparentTrans.get();
    // Sibling indexes compare only under the same parent, so a popup placed elsewhere leaves the
    // dim layer where it is.
    if (!dim || dim == &popup || dim->parent() != popup.parent()) return;
    const int at = popup.siblingIndex();
    // Taking the dim layer out first shifts the objects above it down by one.
    dim->setSiblingIndex(dim->siblingIndex() < at ? at - 1 : at);
}

void PopupManager::ChangeTransparentOrder(engine::GameObject& topPopupTransform, bool active) {
    engine::GameObject* dim = mTransparentTrans.get();
    if (!dim) return;
    if (active) {
        placeTransparentBelow(topPopupTransform);
        dim->setActive(usingDefaultTransparent);
        return;
    }
    // `topPopupTransform` is going: the dim layer moves under the shown popup below it, or goes too.
    BasePopup* next = nullptr;
    // Walks from the top of the stack down, skipping expired handles, popups not shown and the one
    // that is going, which may still be stacked.
    for (auto it = popupStacks->rbegin(); it != popupStacks->rend() && !next; ++it)
        if (BasePopup* p = it->get(); p && &p->gameObject() != &topPopupTransform && p->isShowed) next = p;
    if (next)
        placeTransparentBelow(next->gameObject());
    else
        dim->setActive(false);
}

bool PopupManager::SequenceHidePopup(Action cb) {
    if (BasePopup* top = uistack::top(*popupStacks))
        top->Hide(std::move(cb), false);
    else if (engine::GameObject* dim = mTransparentTrans.get())
        dim->setActive(false);
    uistack::prune(*popupStacks);
    return !popupStacks->empty();
}

void PopupManager::ActiveCamera() {
    engine::Camera* own = camera.get();
    if (!own) return;
    own->gameObject().setActive(true);
    if (canvas) canvas->setWorldCamera(own);
}

void PopupManager::DisableCamera() {
    engine::Camera* own = camera.get();
    if (!own) return;
    own->gameObject().setActive(false);
    if (canvas) canvas->setWorldCamera(nullptr);
}

}  // namespace GamePlugins
