#include "game/InGameScreen.h"

#include "game/SkillItem.h"

void InGameScreen::SetActiveContent(bool state) {
    if (state == stateContent) return;
    stateContent = state;
    for (const auto& object : ContentActive)
        if (auto* o = object.get()) o->setActive(state);
    for (const auto& object : ContentDeactive)
        if (auto* o = object.get()) o->setActive(!state);
}

SkillItem* InGameScreen::GetSkillItemBySound(const SoundQuilbetPtr& soundQuilbet) const {
    if (!skillItems || !soundQuilbet) return nullptr;
    for (const auto& weak : *skillItems)
        if (auto* item = weak.get(); item && item->soundQuilbet() == soundQuilbet) return item;
    return nullptr;
}
