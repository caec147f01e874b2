#pragma once
// Base of the SDK's stacked popups. A popup is shown over the others (overlay) or in their place, with
// the dim layer of the popup manager just below the top one, and hidden with its hide clip; a hidden popup
// is cached for reuse or destroyed.
#include <functional>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/anim/Animation.h"
#include "sdk/core/BaseScreen.h"
#include "sdk/core/UIStack.h"

namespace GamePlugins {

class BasePopup;
using PopupStack = UIStack<BasePopup>;

class BasePopup : public engine::Component {
public:
    engine::Weak<engine::Animation> animation;  // taken from the same object
    engine::AnimationClipPtr showAnimationClip;
    engine::AnimationClipPtr hideAnimationClip;
    bool isCache = false;  // keep the popup hidden for reuse instead of destroying it
    bool isShowed = false;
    int mSortOrder = -1;  // sibling index
    engine::Weak<engine::GameObject> mTransform;
    std::shared_ptr<PopupStack> refStacks;  // the popup manager's stack
    Action hideCompletedCallback;
    Action showCompletedCallback;

    // Subclasses that override awake call the base first.
    void awake() override;
    virtual void OnShowFinish();
    // The close button: Hide(none, false).
    virtual void OnCloseClick();

    // Shows the popup; without `overlay` the stacked popups are hidden first and this one animates in once
    // their hide clips have played. Showing a shown popup replays its show clip and brings it to the top.
    void Show(Action showCompletedCallback, Action hideCompletedCallback, bool overlay, bool isRenderCamera);
    void Hide(Action hideCompletedCallback, bool isRenderCamera);
    void Reshow();

    // The sibling index, read from the object (and kept in mSortOrder).
    int SortOrder();
    // Moves the object to sibling index `order` (-1: no change).
    void ChangeSortOrder(int order);
    // Moves the object to just above `other` among their siblings.
    void PlaceAbove(BasePopup& other);

protected:
    void AnimateShow();
    void AnimateHide();
    void Destroy();

private:
    // Hides every stacked popup but this one; answers how long their hide clips take.
    double ForceHideAllCurrent();
    void initPopup();
    bool hasClip(const engine::AnimationClipPtr& clip) const;
    bool animates(const engine::AnimationClipPtr& clip) const;
    bool initialised_ = false;
};

}  // namespace GamePlugins
