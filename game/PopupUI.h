#pragma once
// The base of the game's popups: shown over the screens by UICtrl::ShowPopup, with optional show and
// hide clips played by the object's own legacy Animation component. The close action given to Show runs
// once, when the popup hides.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animation.h"
#include "platform/engine/ui/RectTransform.h"

class UICtrl;

class PopupUI : public engine::Component {
public:
    engine::Weak<UICtrl> uiCtrl;
    std::function<void()> onClose;  // called once when the popup hides
    engine::Weak<engine::Animation> anim;
    engine::AnimationClipPtr showAnimationClip;
    engine::AnimationClipPtr hideAnimationClip;
    engine::Weak<engine::RectTransform> rectTransform;

    // Stores the shell, takes the object's animation component and rectangle, and gives the component
    // both clips under their own names when it and both clips exist.
    virtual void Initialize(UICtrl* ui);
    // Stores the close action, shows the object filling its parent and plays the show clip.
    virtual void Show(std::function<void()> close);
    // Plays the hide clip and hides the object once it has played (at once without an animation
    // component), then calls the close action when set and clears it.
    virtual void Hide();

    // 0 without an animation component or clip; otherwise the length of the component's clip of its name.
    double GetAnimationClipDuration(const engine::AnimationClipPtr& clip) const;
    // Hides the object.
    void Deactive();
    bool IsShown() const { return gameObject().activeSelf(); }

    static constexpr const char* kDeactiveCall = "Deactive";
};
