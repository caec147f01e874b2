/*
 * Ties one click listener and two scene objects to a stored state that Refresh restores.
 */
#include "game/BtnFeature.h"

#include <utility>

#include "platform/engine/Log.h"

void BtnFeature::Initialize(std::function<void()> action) {
    if (auto* button = getComponent<engine::Button>()) {
        // An id of 0 stands for no listener registered.
        if (listener_ != 0) button->onClick().removeListener(listener_);
        listener_ = action ? button->onClick().addListener(std::move(action)) : 0;
    } else {
        engine::Log::warning("BtnFeature on '" + gameObject().name() + "' has no button");
    }
    SetOn_OFF(isActive);
    ActiveDefault = isActive;
}

void BtnFeature::SetOn_OFF(bool state) {
    if (ON_OFF.empty()) return;
    if (auto* on = ON_OFF[0].get()) on->setActive(state);
    if (ON_OFF.size() > 1)
        if (auto* off = ON_OFF[1].get()) off->setActive(!state);
    isActive = state;
}

void BtnFeature::Refresh() {
    // Set here too, because SetOn_OFF returns before storing the state when ON_OFF is empty.
    isActive = ActiveDefault;
    SetOn_OFF(ActiveDefault);
}
