#pragma once
// The game's screen and popup shell: the drag layer for skill icons, the screens and the popups, found
// by their kind (their class), never by name or position.
#include <functional>
#include <vector>

#include "game/PopupUI.h"
#include "game/ScreenUI.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/RectTransform.h"

class GameCtrl;

class UICtrl : public engine::Component {
public:
    // The first shell created; null when there is none.
    static UICtrl* Instance();

    engine::Weak<engine::RectTransform> parentSkill;  // the layer a dragged skill icon moves into
    std::vector<engine::Weak<ScreenUI>> screens;      // every game screen
    std::vector<engine::Weak<PopupUI>> popups;        // every game popup
    engine::Weak<GameCtrl> gameCtrl;                  // set by Initialize

    void awake() override;

    // Stores the root, then initialises every popup in list order, then every screen in list order.
    void Initialize(GameCtrl* root);

    // Walks the screens in list order: those of kind T are activated, every other one deactivated.
    // Answers the last screen of kind T, or null. `showTopUI` has no effect.
    template <typename T>
    T* ActiveScreen(bool showTopUI = false) {
        (void)showTopUI;
        T* last = nullptr;
        for (const auto& weak : screens) {
            ScreenUI* screen = weak.get();
            if (!screen) continue;
            if (auto* wanted = dynamic_cast<T*>(screen)) {
                wanted->Active();
                last = wanted;
            } else {
                screen->Deactive();
            }
        }
        return last;
    }

    // The first screen of kind T, or null.
    template <typename T>
    T* GetScreen() const {
        for (const auto& weak : screens)
            if (auto* screen = dynamic_cast<T*>(weak.get())) return screen;
        return nullptr;
    }

    // The last popup of kind T, or null.
    template <typename T>
    T* GetPopup() const {
        T* last = nullptr;
        for (const auto& weak : popups)
            if (auto* popup = dynamic_cast<T*>(weak.get())) last = popup;
        return last;
    }

    // Shows every popup of kind T with the close action; answers the last one, or null.
    template <typename T>
    T* ShowPopup(std::function<void()> onClose) {
        T* last = nullptr;
        for (const auto& weak : popups)
            if (auto* popup = dynamic_cast<T*>(weak.get())) {
                popup->Show(onClose);
                last = popup;
            }
        return last;
    }

    // Hides every screen. `showTopUI` has no effect.
    void DeactiveAllScreen(bool showTopUI = false);
};
