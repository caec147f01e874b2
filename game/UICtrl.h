#pragma once
// The game's screen and popup shell, as far as the stage uses it: the drag layer for skill icons and
// the screens, found by their kind. The popups and the screen switching come with the screens.
#include <vector>

#include "game/ScreenUI.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/RectTransform.h"

class UICtrl : public engine::Component {
public:
    // The first shell created; null when there is none.
    static UICtrl* Instance();

    engine::Weak<engine::RectTransform> parentSkill;  // the layer a dragged skill icon moves into
    std::vector<engine::Weak<ScreenUI>> screens;      // every game screen

    void awake() override;

    // The first screen of kind T, or null.
    template <typename T>
    T* GetScreen() const {
        for (const auto& weak : screens)
            if (auto* screen = dynamic_cast<T*>(weak.get())) return screen;
        return nullptr;
    }
};
