#pragma once
// Base of the SDK's stacked popups. A popup is shown over the others (overlay) or in their place, with
// the dim layer of the popup manager just below the top one, and hidden with its hide clip; a hidden popup
// is cached for reuse or destroyed.
#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/engine/anim/Animation.h"
#include "sdk/core/UIElement.h"
#include "sdk/core/UIStack.h"

namespace GamePlugins {

class BasePopup;
using PopupStack = UIStack<BasePopup>;

// The clips, the cache flag, the sort order and the callbacks come from UIElement.
class BasePopup : public UIElement {
public:
    engine::Weak<engine::Animation> animation;  // taken from the same object
    bool isShowed = false;
    std::shared_ptr<PopupStack> refStacks;  // the popup manager's stack

    // Subclasses that override awake call the base first.
    void awake() override;
    void OnShowFinish() override;
    // The close button: Hide(none, false).
    virtual void OnCloseClick();

    // Shows the popup; without `overlay` the stacked popups are hidden first and this one animates in once
    // their hide clips have played. Showing a shown popup replays its show clip and brings it to the top.
    void Show(Action showCompletedCallback, Action hideCompletedCallback, bool overlay, bool isRenderCamera);
    void Hide(Action hideCompletedCallback, bool isRenderCamera);
    // Puts the dim layer under the popup and replays its show clip, finishing the show again after it;
    // without a show clip the show is not finished again.
    void Reshow();

protected:
    void AnimateShow();
    void AnimateHide();
    void Destroy();
    engine::Animation* clipPlayer() const override { return animation.get(); }

private:
    // Hides every stacked popup but this one; answers how long their hide clips take.
    double ForceHideAllCurrent();
    void initPopup();
    bool initialised_ = false;
};

}  // namespace GamePlugins
