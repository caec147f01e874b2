/*
 * Lets the player flip three stored settings and shows their state on the buttons. Each tap reads
 * the stored value, writes the opposite and then redraws all three looks from storage, so the
 * popup keeps no copy of its own that could go stale. Music goes through the audio controller when
 * there is one, so that the change is heard at once.
 */
#include "game/SettingPopup.h"

#include <utility>

#include "game/AudioCtrl.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/ui/Image.h"

int SettingPopup::vibrateOption() { return engine::PlayerPrefs::getInt(kVibrateKey, 1); }
void SettingPopup::setVibrateOption(int value) { engine::PlayerPrefs::setInt(kVibrateKey, value); }

void SettingPopup::Initialize(UICtrl* ui) {
    PopupUI::Initialize(ui);
    // Guards against a second Initialize: with two listeners, one tap would flip a setting and
    // flip it straight back.
    if (!bound_) {
        bound_ = true;
        if (auto* b = btnClose.get()) b->onClick().addListener([this] { Hide(); });
        if (auto* b = btnSound.get()) b->onClick().addListener([this] { SoundSetting(); });
        if (auto* b = btnMusic.get()) b->onClick().addListener([this] { MusicSetting(); });
        if (auto* b = btnVibrate.get()) b->onClick().addListener([this] { Vibrate(); });
    }
    RefreshLooks();
}

void SettingPopup::Show(std::function<void()> close) {
    PopupUI::Show(std::move(close));
    RefreshLooks();
}

void SettingPopup::Hide() { PopupUI::Hide(); }

void SettingPopup::SoundSetting() {
    // Only 1 counts as on, so a stored 2 reads as off and the tap stores 1.
    const bool on = AudioCtrl::SoundSetting() == 1;
    AudioCtrl::SetSoundSetting(on ? 0 : 1);
    RefreshLooks();
}

void SettingPopup::MusicSetting() {
    const bool on = AudioCtrl::MusicSetting() == 1;
    if (AudioCtrl* audio = AudioCtrl::Instance())
        audio->EnableMusic(!on);
    else
        AudioCtrl::SetMusicSetting(on ? 0 : 1);
    RefreshLooks();
}

void SettingPopup::Vibrate() {
    const bool on = vibrateOption() != 0;
    setVibrateOption(on ? 0 : 1);
    RefreshLooks();
}

void SettingPopup::RefreshLooks() {
    showLook(btnSound, AudioCtrl::SoundSetting() == 1);
    showLook(btnMusic, AudioCtrl::MusicSetting() == 1);
    showLook(btnVibrate, vibrateOption() != 0);
}

// A missing button, image or sprite entry leaves the look unchanged.
void SettingPopup::showLook(const engine::Weak<engine::Button>& button, bool on) const {
    const size_t index = on ? 1 : 0;
    auto* b = button.get();
    auto* image = b ? b->getComponent<engine::Image>() : nullptr;
    if (image && index < iconBgBtns.size()) image->setSprite(iconBgBtns[index]);
}
