#include "sdk/core/BasePopup.h"

#include "platform/engine/Time.h"
#include "sdk/core/PopupManager.h"
#include "sdk/core/ScreenManager.h"

namespace GamePlugins {

namespace {

using uistack::log;

// Delayed calls of a popup, by name (the show's own is UIElement::kInvokeShowFinish).
constexpr const char* kInvokeAnimateShow = "AnimateShow";
constexpr const char* kInvokeDestroy = "Destroy";
constexpr const char* kLogHead = PopupManager::kLogHead;

void applyCamera(PopupManager* manager, bool isRenderCamera) {
    if (!manager) return;
    if (isRenderCamera)
        manager->ActiveCamera();
    else
        manager->DisableCamera();
}

}  // namespace

void BasePopup::awake() { initPopup(); }

// Runs once: at creation, or at the first Show of a popup built inactive (whose creation step comes only
// when AnimateShow activates it, and must not undo the show then).
void BasePopup::initPopup() {
    if (initialised_) return;
    initialised_ = true;
    isShowed = false;
    animation = getComponent<engine::Animation>();
    takePlaceAndClips();
    if (PopupManager* manager = PopupManager::Instance()) refStacks = manager->popupStacks;
}

void BasePopup::Show(Action showCompleted, Action hideCompleted, bool overlay, bool isRenderCamera) {
    log("mysdk: popup Show " + name());
    initPopup();
    PopupManager* manager = PopupManager::Instance();
    if (manager && !refStacks) refStacks = manager->popupStacks;
    PopupStack* stack = refStacks.get();
    BasePopup* top = stack ? uistack::top(*stack) : nullptr;
    if (!top)
        if (ScreenManager* screens = ScreenManager::CheckInstance()) screens->showPopup();
    applyCamera(manager, isRenderCamera);

    if (isShowed) {
        // To the top first, so that the dim layer goes under it where it ends up.
        if (stack && stack->size() >= 2 && top != this) MoveElementToTopStack(*stack, *this, kLogHead);
        Reshow();
        return;
    }

    showCompletedCallback = std::move(showCompleted);
    hideCompletedCallback = std::move(hideCompleted);
    isShowed = true;
    cancelInvoke(kInvokeDestroy);  // shown again while its hide was still playing

    engine::Weak<BasePopup> previousTop;
    if (stack) {
        for (auto it = stack->rbegin(); it != stack->rend(); ++it)
            if (it->get() != this) {
                previousTop = *it;
                break;
            }
        // On the stack before the others leave it, so that their going does not count as the last popup
        // closing.
        uistack::bringToTop(*stack, manager ? &manager->cachePopup : nullptr, *this, kLogHead);
    }
    double wait = 0.0;
    if (!overlay && previousTop) {
        wait = ForceHideAllCurrent();
        applyCamera(manager, isRenderCamera);  // their hides turned it off
    }
    if (BasePopup* below = previousTop.get()) PlaceAbove(*below);
    cancelInvoke(kInvokeAnimateShow);
    if (wait <= 0.0)
        AnimateShow();
    else
        invoke(kInvokeAnimateShow, wait, [this] { AnimateShow(); });
}

double BasePopup::ForceHideAllCurrent() {
    log("mysdk: popup ForceHideAllCurrent " + name());
    if (!refStacks) return 0.0;
    PopupStack others;
    for (auto it = refStacks->rbegin(); it != refStacks->rend(); ++it)  // top first, as they are popped
        if (it->alive() && it->get() != this) others.push_back(*it);
    const bool held = uistack::holds(*refStacks, this);
    refStacks->clear();
    if (held) refStacks->push_back(this);
    double wait = 0.0;
    for (auto& weak : others) {
        BasePopup* popup = weak.get();
        if (!popup) continue;
        // A hide clip plays out only while time runs.
        if (popup->isShowed && popup->hasClip(popup->hideAnimationClip) && engine::Time::timeScale() > 0)
            wait += popup->hideAnimationClip->length();
        popup->Hide(nullptr, false);
    }
    return wait;
}

void BasePopup::AnimateShow() {
    log("mysdk: popup AnimateShow " + name());
    gameObject().setActive(true);
    // The dim layer first: a show callback that opens another popup then puts it under that one.
    if (PopupManager* manager = PopupManager::CheckInstance()) manager->ChangeTransparentOrder(gameObject(), true);
    if (!playShowClip(0.1)) OnShowFinish();
}

void BasePopup::Reshow() {
    log("mysdk: popup Reshow " + name());
    if (PopupManager* manager = PopupManager::CheckInstance()) manager->ChangeTransparentOrder(gameObject(), true);
    if (!hasClip(showAnimationClip)) return;  // nothing to replay: the show finished already
    if (!playShowClip(0.0)) OnShowFinish();     // time stopped: the show finishes at once
}

void BasePopup::OnShowFinish() {
    log("mysdk: popup OnShowFinish " + name());
    call(showCompletedCallback);
}

void BasePopup::OnCloseClick() { Hide(nullptr, false); }

void BasePopup::Hide(Action hideCompleted, bool isRenderCamera) {
    log("mysdk: popup hide " + name());
    hideCompletedCallback = std::move(hideCompleted);
    applyCamera(PopupManager::CheckInstance(), isRenderCamera);
    if (isShowed) {
        isShowed = false;
        cancelInvoke(kInvokeAnimateShow);
        cancelInvoke(kInvokeShowFinish);
        AnimateHide();
    }
}

void BasePopup::AnimateHide() {
    log("mysdk: popup AnimateHide " + name());
    if (PopupManager* manager = PopupManager::CheckInstance()) manager->ChangeTransparentOrder(gameObject(), false);
    if (playHideClip())
        afterHideClip(kInvokeDestroy, [this] { Destroy(); });
    else
        Destroy();
}

void BasePopup::Destroy() {
    log("mysdk: popup Destroy " + name());
    PopupManager* manager = PopupManager::CheckInstance();
    if (refStacks) uistack::remove(*refStacks, this);
    uistack::putAway(*this, manager ? &manager->cachePopup : nullptr, kLogHead);
    call(hideCompletedCallback);
    if (manager) manager->ResetOrder();
    if ((!refStacks || !uistack::top(*refStacks)) && ScreenManager::CheckInstance())
        ScreenManager::CheckInstance()->hidePopup();
}

}  // namespace GamePlugins
