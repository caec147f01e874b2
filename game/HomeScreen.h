#pragma once
// The home screen: one button per phase (made from a template under `content`), a settings button and,
// when the scene content gives it one, a native-ad slot below the phase buttons (placement "nt_main";
// the slot runs itself). Showing it asks for the home banner and plays the music "noel".
#include <memory>
#include <vector>

#include "game/QuilbetSO.h"
#include "game/ScreenUI.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"

class QuilbetBtn;

namespace mygame::sdk {
class AdsNativeWrapper;
}

class HomeScreen : public ScreenUI {
public:
    std::shared_ptr<const engine::Prefab> quilbetBtnPrf;  // template of a phase button
    engine::Weak<engine::RectTransform> content;           // parent of the phase buttons
    engine::Weak<engine::Button> btnSetting;
    std::vector<QuilbetSOPtr> quilbetSOs;                  // taken from GameCtrl::dataCtrl
    std::vector<engine::Weak<QuilbetBtn>> quilbetBtns;     // the buttons made
    engine::Weak<mygame::sdk::AdsNativeWrapper> nativeSlot; // the home native-ad slot, when there is one

    // Stores the shell, takes the phases, makes their buttons and binds the settings button (once).
    void Initialize(UICtrl* ui) override;
    // One button per phase, in order, from the template under `content` (earlier ones destroyed).
    void SpawnQuilbetBtn();
    void Active() override;
    // The click, then the settings popup.
    void OnBtnSetting();

private:
    bool bound_ = false;
};
