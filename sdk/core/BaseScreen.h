#pragma once
// Base of the SDK's stacked full-screen screens. A screen is shown over the current one (which goes to the
// background: hidden, still on the stack), hidden, or finished (taken off the stack, then cached for reuse
// or destroyed), with optional show and hide clips played by a legacy Animation on the same object.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/anim/Animation.h"
#include "sdk/core/UIStack.h"

namespace GamePlugins {

using Action = std::function<void()>;

enum class ScreenStatus { Foreground = 0, Background = 1, Destroy = 2 };

// Raised when a screen subclass kept the base creation or enabling step from running.
class ScreenFlowError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class BaseScreen;
using ScreenStack = UIStack<BaseScreen>;

class BaseScreen : public engine::Component {
public:
    engine::Weak<engine::Animation> screenanimation;  // taken from the same object
    engine::AnimationClipPtr showAnimationClip;
    engine::AnimationClipPtr hideAnimationClip;
    bool isCache = false;  // keep the screen hidden for reuse instead of destroying it
    ScreenStatus screenStatus = ScreenStatus::Background;
    ScreenStatus screenStatusInLifecycle = ScreenStatus::Background;  // Foreground while enabled
    bool isCallShow = false;  // Show ran and no hide or finish followed
    int mSortOrder = -1;      // sibling index
    engine::Weak<engine::GameObject> mTransform;
    std::shared_ptr<ScreenStack> refStacks;  // the screen manager's stack
    Action hideCompletedCallback;
    Action showCompletedCallback;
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
    virtual void OnShowFinish();

    void Show(bool isAni, Action showCompletedCallback, Action hideCompletedCallback);
    void Hide(Action hideCompletedCallback);
    void Finish(bool isAni, Action hideCompletedCallback);
    void GotoForeground();

    // The sibling index, read from the object (and kept in mSortOrder).
    int SortOrder();
    // Moves the object to sibling index `order` (-1: no change).
    void ChangeSortOrder(int order);
    // Moves the object to just above `other` among their siblings.
    void PlaceAbove(BaseScreen& other);

    void initScreen();
    // Throws ScreenFlowError when a base life-cycle step did not run.
    void checkFlowScreen();

protected:
    void AnimateShow(bool isAni);
    void AnimateHide(bool isAni, bool isFinish);
    void gotoBackground();
    void Destroy();

private:
    bool hasClip(const engine::AnimationClipPtr& clip) const;
    void cancelPendingHide();
};

}  // namespace GamePlugins
