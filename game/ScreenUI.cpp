/*
 * Gives screens their shared basics: the link to the shell, visibility through the object's active
 * flag, and the click sound.
 */
#include "game/ScreenUI.h"

#include "game/AudioCtrl.h"
#include "game/UICtrl.h"
#include "platform/engine/GameObject.h"

void ScreenUI::Initialize(UICtrl* ui) { uiCtrl = ui; }

void ScreenUI::Active() { gameObject().setActive(true); }

void ScreenUI::Deactive() { gameObject().setActive(false); }

void ScreenUI::PlayClick() {
    if (AudioCtrl* audio = AudioCtrl::Instance()) audio->PlayOneShot("click", 1.0f, 0.0f);
}
