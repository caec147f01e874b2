#include "sdk/core/BaseScreen.h"

#include "platform/engine/Time.h"
#include "sdk/core/ScreenManager.h"

namespace GamePlugins {

namespace {

using uistack::boolText;
using uistack::log;

// Delayed calls of a screen, by name, so that a newer show or hide can cancel an older one's.
constexpr const char* kInvokeShowFinish = "OnShowFinish";
constexpr const char* kInvokeCheckFlow = "checkFlowScreen";
constexpr const char* kInvokeBackground = "gotoBackground";
constexpr const char* kInvokeDestroy = "Destroy";

void call(const Action& action) {
    if (action) {
        Action copy = action;  // the callback may store another one in its place
        copy();
    }
}

}  // namespace

void BaseScreen::awake() {
    ++flagCheckFollow;
    initScreen();
}

void BaseScreen::onEnable() {
    screenStatusInLifecycle = ScreenStatus::Foreground;
    ++flagCheckFollow;
}

void BaseScreen::onDisable() { screenStatusInLifecycle = ScreenStatus::Background; }

void BaseScreen::start() {
    ++flagCheckFollow;
    checkFlowScreen();
    if (ScreenManager* manager = ScreenManager::Instance()) refStacks = manager->screenStacks;
    if (!isCallShow) Show(false, nullptr, nullptr);
}

void BaseScreen::checkFlowScreen() {
    if (flagCheckFollow <= 2)
        throw ScreenFlowError("Screen flow is incorrect on '" + name() +
                              "': a BaseScreen subclass must call BaseScreen::awake() and BaseScreen::onEnable() "
                              "from its overrides");
}

void BaseScreen::initScreen() {
    if (mTransform && refStacks) return;
    screenanimation = getComponent<engine::Animation>();
    mTransform = &gameObject();
    mSortOrder = gameObject().siblingIndex();
    if (ScreenManager* manager = ScreenManager::CheckInstance()) refStacks = manager->screenStacks;
    if (screenanimation) {
        if (showAnimationClip) screenanimation->addClip(showAnimationClip, showAnimationClip->name());
        if (hideAnimationClip) screenanimation->addClip(hideAnimationClip, hideAnimationClip->name());
    }
}

bool BaseScreen::hasClip(const engine::AnimationClipPtr& clip) const {
    return screenanimation && clip && screenanimation->getClip(clip->name());
}

void BaseScreen::cancelPendingHide() {
    cancelInvoke(kInvokeBackground);
    cancelInvoke(kInvokeDestroy);
}

int BaseScreen::SortOrder() {
    if (mTransform) mSortOrder = mTransform->siblingIndex();
    return mSortOrder;
}

void BaseScreen::ChangeSortOrder(int order) {
    if (order == -1 || !mTransform) return;
    mTransform->setSiblingIndex(order);
    mSortOrder = mTransform->siblingIndex();
}

void BaseScreen::PlaceAbove(BaseScreen& other) {
    if (&other == this || !other.mTransform || !mTransform ||
        other.mTransform->parent() != mTransform->parent())
        return;
    const int theirs = other.SortOrder();
    // Taking this object out first shifts the ones above it down by one.
    ChangeSortOrder(SortOrder() < theirs ? theirs : theirs + 1);
}

void BaseScreen::Show(bool isAni, Action showCompleted, Action hideCompleted) {
    log("mysdk: Screen show " + name());
    initScreen();
    isCallShow = true;
    isAniShow = isAni || isAniHide;
    // A hide still animating out must not put this screen away once it is shown again.
    cancelPendingHide();

    gameObject().setActive(true);
    screenStatus = ScreenStatus::Foreground;
    showCompletedCallback = std::move(showCompleted);
    hideCompletedCallback = std::move(hideCompleted);

    ScreenManager* manager = ScreenManager::Instance();
    if (manager && !refStacks) refStacks = manager->screenStacks;
    if (manager && refStacks) {
        ScreenStack& stack = *refStacks;
        BaseScreen* previousTop = uistack::top(stack);
        if (!stack.empty()) {
            log("mysdk: Screen pushCurrScreenToBg " + name());
            BaseScreen* current = manager->currentScreen.get();
            // The current screen goes to the background, unless it is the one being shown again.
            if (current && current != this) {
                log("mysdk: Screen pushCurrScreenToBg " + current->name());
                current->Hide(nullptr);
            }
        }
        manager->currentScreen = this;
        if (uistack::holds(stack, this)) {
            if (stack.size() >= 2 && previousTop != this) MoveElementToTopStack(stack, *this, "mysdk: Screen ");
        } else {
            uistack::remove(manager->cacheScreen, this);
            stack.push_back(this);
            // In front of the screen it is shown over.
            if (previousTop) PlaceAbove(*previousTop);
        }
    }
    AnimateShow(isAniShow);
}

void BaseScreen::AnimateShow(bool isAni) {
    log("mysdk: Screen " + name() + " isAni=" + boolText(isAni));
    // With time stopped a clip would stay on its first frame and the show would never finish.
    if (isAni && hasClip(showAnimationClip) && engine::Time::timeScale() > 0) {
        cancelInvoke(kInvokeShowFinish);
        invoke(kInvokeShowFinish, showAnimationClip->length() + 0.1, [this] { OnShowFinish(); });
        screenanimation->play(showAnimationClip->name());
    } else {
        OnShowFinish();
    }
}

void BaseScreen::OnShowFinish() {
    log("mysdk: Screen " + name() + " OnShowFinish");
    onEnableControl();
    call(showCompletedCallback);
    cancelInvoke(kInvokeCheckFlow);
    invoke(kInvokeCheckFlow, 0.5, [this] { checkFlowScreen(); });
}

void BaseScreen::onEnableControl() { log("mysdk: Screen onEnableControl of " + name()); }

void BaseScreen::onDisableControl() { log("mysdk: Screen onDisableControl of " + name()); }

void BaseScreen::Hide(Action hideCompleted) {
    log("mysdk: Screen hide " + name());
    screenStatus = ScreenStatus::Background;
    hideCompletedCallback = std::move(hideCompleted);
    onDisableControl();
    if (isCallShow || gameObject().activeInHierarchy()) {
        isCallShow = false;
        cancelInvoke(kInvokeShowFinish);
        AnimateHide(false, false);
    }
}

void BaseScreen::Finish(bool isAni, Action hideCompleted) {
    log("mysdk: Screen finish " + name());
    screenStatus = ScreenStatus::Destroy;
    hideCompletedCallback = std::move(hideCompleted);
    onDisableControl();
    if (isCallShow) {
        isCallShow = false;
        cancelInvoke(kInvokeShowFinish);
        AnimateHide(isAni, true);
    }
}

void BaseScreen::AnimateHide(bool isAni, bool isFinish) {
    log("mysdk: Screen " + name() + " AnimateHide, isAni=" + boolText(isAni) + ", isFinish=" + boolText(isFinish));
    isAniHide = false;
    cancelPendingHide();
    if (isAniShow && hasClip(hideAnimationClip)) {
        screenanimation->play(hideAnimationClip->name());
        isAniHide = true;
        if (engine::Time::timeScale() <= 0) {
            isFinish ? Destroy() : gotoBackground();
        } else if (isFinish) {
            invoke(kInvokeDestroy, hideAnimationClip->length(), [this] { Destroy(); });
        } else {
            invoke(kInvokeBackground, hideAnimationClip->length(), [this] { gotoBackground(); });
        }
        return;
    }
    isFinish ? Destroy() : gotoBackground();
}

void BaseScreen::gotoBackground() {
    log("mysdk: Screen gotoBackground " + name());
    gameObject().setActive(false);
    call(hideCompletedCallback);
    if (ScreenManager* manager = ScreenManager::CheckInstance()) manager->ResetOrder();
}

void BaseScreen::Destroy() {
    log("mysdk: Screen Destroy " + name());
    ScreenManager* manager = ScreenManager::CheckInstance();
    if (refStacks) uistack::remove(*refStacks, this);
    if (manager && manager->currentScreen.get() == this) {
        // The finished screen is no longer current, also when no screen is left to take its place.
        manager->currentScreen.reset();
        if (BaseScreen* next = refStacks ? uistack::top(*refStacks) : nullptr) next->Show(false, nullptr, nullptr);
    }
    if (isCache) {
        gameObject().setActive(false);
        if (manager) {
            uistack::prune(manager->cacheScreen);
            if (uistack::holds(manager->cacheScreen, this))
                log("mysdk: Screen Destroy " + name() + ", cache follow err");
            else
                manager->cacheScreen.push_back(this);
        }
    } else {
        // Off the stack and not cached, nothing would ever find it again: it goes, active or not.
        engine::destroy(gameObject());
    }
    call(hideCompletedCallback);
    if (manager) manager->ResetOrder();
}

void BaseScreen::GotoForeground() {
    log("mysdk: Screen GotoForeground " + name());
    if (!hasClip(showAnimationClip)) return;  // nothing to replay: the show finished already
    if (engine::Time::timeScale() > 0) {
        screenanimation->play(showAnimationClip->name());
        cancelInvoke(kInvokeShowFinish);
        invoke(kInvokeShowFinish, showAnimationClip->length(), [this] { OnShowFinish(); });
    } else {
        OnShowFinish();
    }
}

}  // namespace GamePlugins
