/*
 * Fills a phase button's images and name from its record and, on a tap, opens that phase on the
 * in-game screen. Initialize may run again with another phase: the look is replaced, while the
 * listener is added once and reads the current record at each tap.
 */
#include "game/QuilbetBtn.h"

#include <string>
#include <utility>

#include "game/InGameScreen.h"
#include "game/ScreenUI.h"
#include "game/UICtrl.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "sdk/config/FIRhelper.h"

void QuilbetBtn::Initialize(QuilbetSOPtr phase) {
    quilbetSO = std::move(phase);
    if (!button) button = getComponent<engine::Button>();
    if (auto* b = button.get(); b && !bound_) {
        bound_ = true;
        b->onClick().addListener([this] { OnClick(); });
    }
    // The listener is already bound here, so a tap on a button without a phase reaches OnClick and
    // is logged.
    if (!quilbetSO) return;
    if (auto* image = iconQuilbet.get()) image->setSprite(quilbetSO->icon);
    if (auto* image = iconBg.get()) image->setSprite(quilbetSO->Bg);
    if (auto* text = nameQuil.get()) text->setText(quilbetSO->nameQuil);
    if (auto* sticker = iconSticker.get()) {
        sticker->setSprite(quilbetSO->sticker);
        sticker->gameObject().setActive(quilbetSO->sticker != nullptr);
    }
}

void QuilbetBtn::OnClick() {
    if (!quilbetSO) {
        engine::Log::warning("QuilbetBtn: no phase to open");
        return;
    }
    mygame::sdk::FIRhelper::logEvent("choose_phase_" + std::to_string(quilbetSO->id));
    ScreenUI::PlayClick();
    UICtrl* ui = UICtrl::Instance();
    // The screen is shown first and filled second: SetInfo needs the instance that ActiveScreen
    // returns.
    InGameScreen* screen = ui ? ui->ActiveScreen<InGameScreen>() : nullptr;
    if (!screen) {
        engine::Log::warning("QuilbetBtn: no in-game screen to open phase " + std::to_string(quilbetSO->id));
        return;
    }
    // Held: the screen's phase may outlive this button.
    const QuilbetSOPtr phase = quilbetSO;
    screen->SetInfo(*phase);
}
