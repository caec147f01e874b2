#include "game/UICtrl.h"

#include "game/GameCtrl.h"
#include "platform/engine/FirstInstance.h"

namespace {

using First = engine::FirstInstance<UICtrl>;

}  // namespace

UICtrl* UICtrl::Instance() { return First::get(); }

void UICtrl::awake() {
    First::claim(*this);
}

void UICtrl::Initialize(GameCtrl* root) {
    gameCtrl = root;
    // Copies: a popup or screen may be destroyed while the lists are walked.
    const auto popupList = popups;
    for (const auto& weak : popupList)
        if (auto* popup = weak.get()) popup->Initialize(this);
    const auto screenList = screens;
    for (const auto& weak : screenList)
        if (auto* screen = weak.get()) screen->Initialize(this);
}

void UICtrl::DeactiveAllScreen(bool /*showTopUI*/) {
    for (const auto& weak : screens)
        if (auto* screen = weak.get()) screen->Deactive();
}
