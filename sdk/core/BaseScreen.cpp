/*
 * Moves a screen between foreground, background and finished, keeping the shared stack and the
 * manager's current screen in step. Show activates the object, sends the current screen to the
 * background, takes the top of the stack and ends in OnShowFinish, directly or after the show
 * clip. Hide and Finish both go through AnimateHide, which ends in gotoBackground or Destroy,
 * directly or after the hide clip. Finishing the current screen shows the next one on the stack.
 * The waiting steps are named delayed calls, so that a newer show or hide can cancel them.
 */
#include "sdk/core/BaseScreen.h"

#include "sdk/core/ScreenManager.h"

namespace GamePlugins {

namespace {

using uistack::boolText;
using uistack::log;

// Delayed calls of a screen, by name, so that a newer show or hide can cancel an older one's (the show's
// own is UIElement::kInvokeShowFinish).
constexpr const char* kInvokeCheckFlow = "checkFlowScreen";
constexpr const char* kInvokeBackground = "gotoBackground";
constexpr const char* kInvokeDestroy = "Destroy";
constexpr const char* kLogHead = ScreenManager::kLogHead;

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
    // A screen that nobody has shown by its first frame shows itself; one already shown keeps the
    // callbacks it was given.
    if (!isCallShow) Show(false, nullptr, nullptr);
}

void BaseScreen::checkFlowScreen() {
    // awake, onEnable and start add one each, so a complete start gives 3, while an override that
    // leaves out one base step gives 2 and raises the error. Later enables push the count higher,
    // so only a lower bound is tested.
    if (flagCheckFollow <= 2)
        throw ScreenFlowError("Screen flow is incorrect on '" + name() +
                              "': a BaseScreen subclass must call BaseScreen::awake() and BaseScreen::onEnable() "
                              "from its overrides");
}

void BaseScreen::initScreen() {
    // Called from both awake and Show, as Show can come first. It is repeated until the stack is
    // known, because the manager may not exist yet at the first call.
    if (mTransform && refStacks) return;
    screenanimation = getComponent<engine::Animation>();
    takePlaceAndClips();
    if (ScreenManager* manager = ScreenManager::CheckInstance()) refStacks = manager->screenStacks;
}

void BaseScreen::cancelPendingHide() {
    cancelInvoke(kInvokeBackground);
    cancelInvoke(kInvokeDestroy);
}

void BaseScreen::Show(bool isAni, Action showCompleted, Action hideCompleted) {
    log("mysdk: Screen show " + name());
    initScreen();
    isCallShow = true;
    // A screen whose last hide played its clip also animates back in, even when the caller passes
    // false, as Destroy does for the next screen on the stack.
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
        // Read before bringToTop changes the stack; afterwards the top would be this screen
        // itself.
        BaseScreen* previousTop = uistack::top(stack);
        if (!stack.empty()) {
            log("mysdk: Screen pushCurrScreenToBg " + name());
            BaseScreen* current = manager->currentScreen.get();
            // The current screen goes to the background, unless it is the one being shown again.
            if (current && current != this) {
                log("mysdk: Screen pushCurrScreenToBg " + current->name());
                // The empty action replaces the hide callback that screen got from its own Show,
                // so going to the background here does not call it.
                current->Hide(nullptr);
            }
        }
        manager->currentScreen = this;
        // New on the stack: in front of the screen it is shown over.
        if (uistack::bringToTop(stack, &manager->cacheScreen, *this, kLogHead) && previousTop)
            PlaceAbove(*previousTop);
    }
    AnimateShow(isAniShow);
}

void BaseScreen::AnimateShow(bool isAni) {
    log("mysdk: Screen " + name() + " isAni=" + boolText(isAni));
    // Without a clip to play, the show finishes inside this call, so the completion callback runs
    // before Show returns.
    if (!(isAni && playShowClip(0.1))) OnShowFinish();
}

void BaseScreen::OnShowFinish() {
    log("mysdk: Screen " + name() + " OnShowFinish");
    onEnableControl();
    call(showCompletedCallback);
    // Only the newest check stays pending when shows follow each other quickly. The half second
    // lets the first frame's start run when Show was called before it.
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
        // Otherwise the end of a show clip still under way would enable the controls and report
        // the show as completed on a screen that is leaving.
        cancelInvoke(kInvokeShowFinish);
        AnimateHide(false, false);
    }
}

void BaseScreen::Finish(bool isAni, Action hideCompleted) {
    log("mysdk: Screen finish " + name());
    screenStatus = ScreenStatus::Destroy;
    hideCompletedCallback = std::move(hideCompleted);
    onDisableControl();
    // Cleared on the first pass, so a second Finish during the hide clip does not start the hide
    // again; it only replaces the callback.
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
    Action away = [this, isFinish] { isFinish ? Destroy() : gotoBackground(); };
    // The hide clip is tied to how the screen was shown: isAniShow, set by the last Show, decides
    // whether it is tried.
    if (isAniShow && playHideClip()) {
        isAniHide = true;
        afterHideClip(isFinish ? kInvokeDestroy : kInvokeBackground, std::move(away));
        return;
    }
    away();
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
    // Off the stack first, so that the top read below is the screen underneath and not this one.
    if (refStacks) uistack::remove(*refStacks, this);
    if (manager && manager->currentScreen.get() == this) {
        // The finished screen is no longer current, also when no screen is left to take its place.
        manager->currentScreen.reset();
        // With currentScreen already empty, this Show finds no current screen to hide and so does
        // not call back into the one being destroyed.
        if (BaseScreen* next = refStacks ? uistack::top(*refStacks) : nullptr) next->Show(false, nullptr, nullptr);
    }
    uistack::putAway(*this, manager ? &manager->cacheScreen : nullptr, kLogHead);
    call(hideCompletedCallback);
    if (manager) manager->ResetOrder();
}

void BaseScreen::GotoForeground() {
    log("mysdk: Screen GotoForeground " + name());
    if (!hasClip(showAnimationClip)) return;  // nothing to replay: the show finished already
    if (!playShowClip(0.0)) OnShowFinish();     // time stopped: the show finishes at once
}

}  // namespace GamePlugins
