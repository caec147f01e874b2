#pragma once
// A two-state feature button of a stage slot (mute, solo, remove): the button on its own object runs
// one action, and two scene objects show its on and off state.
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Button.h"

class BtnFeature : public engine::Component {
public:
    // [0] shown in the on state, [1] in the off state; empty for a button without a state look.
    std::vector<engine::Weak<engine::GameObject>> ON_OFF;
    bool isActive = false;       // the current state
    bool ActiveDefault = false;  // the state recorded at initialisation

    // The button on this object runs `action` on click (a second Initialize replaces the first action);
    // the current state is shown; ActiveDefault = isActive.
    void Initialize(std::function<void()> action);
    // With state objects: [0] shown iff `state`, [1] shown iff not, isActive = state. Without: nothing.
    void SetOn_OFF(bool state);
    // Back to the state recorded at initialisation.
    void Refresh();

private:
    engine::UIEvent::ListenerId listener_ = 0;
};
