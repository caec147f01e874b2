#pragma once
// Base of the SDK's stacked full-screen screens. A screen is shown over the current one (which goes to the
// background: hidden, still on the stack), hidden, or finished (taken off the stack, then cached for reuse
// or destroyed), with optional show and hide clips played by a legacy Animation on the same object.
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/anim/Animation.h"
#include "sdk/core/UIElement.h"
#include "sdk/core/UIStack.h"

namespace GamePlugins {

enum class ScreenStatus { Foreground = 0, Background = 1, Destroy = 2 };

// Raised when a screen subclass kept the base creation or enabling step from running.
class ScreenFlowError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class BaseScreen;
using ScreenStack = UIStack<BaseScreen>;

// The clips, the cache flag, the sort order and the callbacks come from UIElement.
class BaseScreen : public UIElement {
public:
    engine::Weak<engine::Animation> screenanimation;  // taken from the same object
    ScreenStatus screenStatus = ScreenStatus::Background;
    ScreenStatus screenStatusInLifecycle = ScreenStatus::Background;  // Foreground while enabled
    bool isCallShow = false;  // Show ran and no hide or finish followed
    std::shared_ptr<ScreenStack> refStacks;  // the screen manager's stack
    bool isAniShow = false;
    bool isAniHide = false;
    int flagCheckFollow = 0;  // base life-cycle steps that ran

    // Life cycle. Subclasses that override these call the base first.
    void awake() override;
    void onEnable() override;
    void start() override;
    void onDisable() override;
    virtual void onEnableControl();
    virtual void onDisableControl();
    void OnShowFinish() override;

    void Show(bool isAni, Action showCompletedCallback, Action hideCompletedCallback);
    void Hide(Action hideCompletedCallback);
    void Finish(bool isAni, Action hideCompletedCallback);
    // Replays the show clip, and finishes the show again after it; nothing without a show clip.
    void GotoForeground();

    void initScreen();
    // Throws ScreenFlowError when a base life-cycle step did not run.
    void checkFlowScreen();

protected:
    void AnimateShow(bool isAni);
    void AnimateHide(bool isAni, bool isFinish);
    void gotoBackground();
    void Destroy();
    engine::Animation* clipPlayer() const override { return screenanimation.get(); }

private:
    void cancelPendingHide();
};

}  // namespace GamePlugins
