/*
 * Builds the phase buttons from the root's data and starts the banner and music when the screen
 * appears. Initialize copies the phase list and spawns the buttons; each button then opens its
 * phase by itself, so this class only keeps weak handles to find and destroy them later. Spawning
 * can be repeated, while the settings listener is added once.
 */
#include "game/HomeScreen.h"

#include <string>

#include "game/AudioCtrl.h"
#include "game/DataCtrl.h"
#include "game/GameCtrl.h"
#include "game/QuilbetBtn.h"
#include "game/SettingPopup.h"
#include "game/UICtrl.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

void HomeScreen::Initialize(UICtrl* ui) {
    ScreenUI::Initialize(ui);
    GameCtrl* root = ui ? ui->gameCtrl.get() : nullptr;
    // A shell that is null or has no root falls back to the first GameCtrl created.
    if (!root) root = GameCtrl::Instance();
    DataCtrl* data = root ? root->dataCtrl.get() : nullptr;
    if (data)
        quilbetSOs = data->quilbetSOs;
    else
        engine::Log::warning("HomeScreen: no phase data, no phase buttons");
    SpawnQuilbetBtn();
    if (auto* button = btnSetting.get(); button && !bound_) {
        bound_ = true;
        button->onClick().addListener([this] { OnBtnSetting(); });
    }
}

void HomeScreen::SpawnQuilbetBtn() {
    for (const auto& weak : quilbetBtns)
        if (auto* old = weak.get()) engine::destroy(old->gameObject());
    quilbetBtns.clear();
    engine::RectTransform* parent = content.get();
    for (const QuilbetSOPtr& phase : quilbetSOs) {
        // Null phases and failed buttons are skipped, so an index in quilbetBtns need not match
        // the same index in quilbetSOs.
        if (!phase) continue;
        engine::GameObject* object =
            engine::Resources::instantiate(quilbetBtnPrf, parent ? &parent->gameObject() : &gameObject());
        QuilbetBtn* button = object ? object->getComponent<QuilbetBtn>() : nullptr;
        if (!button) {
            engine::Log::warning("HomeScreen: the phase button template made no QuilbetBtn for phase " +
                                 std::to_string(phase->id));
            // A copy without a QuilbetBtn is in no list, so a later respawn could not find it to
            // destroy it.
            if (object) engine::destroy(*object);
            continue;
        }
        button->Initialize(phase);
        quilbetBtns.emplace_back(button);
    }
}

void HomeScreen::Active() {
    ScreenUI::Active();
    if (GameCtrl* root = GameCtrl::Instance()) root->showBanner("home", 0);
    if (AudioCtrl* audio = AudioCtrl::Instance()) audio->PlayMusic("noel", 1.0f, true);
}

void HomeScreen::OnBtnSetting() {
    PlayClick();
    if (UICtrl* ui = uiCtrl.get()) ui->ShowPopup<SettingPopup>(nullptr);
}
