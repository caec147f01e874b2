#pragma once
// The base of the game's screens. UICtrl keeps them in its screen list and finds them by kind; a screen
// is shown by activating its object, so a hidden screen gets no per-frame calls.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class UICtrl;

class ScreenUI : public engine::Component {
public:
    engine::Weak<UICtrl> uiCtrl;

    // Stores the shell.
    virtual void Initialize(UICtrl* ui);
    // Shows the screen's object.
    virtual void Active();
    // Hides it.
    virtual void Deactive();

    // The interface's "click" one-shot, when there is an audio controller.
    static void PlayClick();
};
