#pragma once
// The settings popup: switches for sound, music and vibration, each stored at once, and a close button.
// Each switch shows the off look (iconBgBtns[0]) or the on look (iconBgBtns[1]) by its reader's rule:
// sound and music are on only at 1 (AudioCtrl), vibration is off only at 0 (the device facade's gate),
// whatever number is stored. The looks are refreshed every time the popup is shown.
#include <functional>
#include <vector>

#include "game/PopupUI.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Sprite.h"

class SettingPopup : public PopupUI {
public:
    static constexpr const char* kVibrateKey = "key_config_vibrate";

    engine::Weak<engine::Button> btnClose;
    engine::Weak<engine::Button> btnSound;
    engine::Weak<engine::Button> btnMusic;
    engine::Weak<engine::Button> btnVibrate;
    std::vector<engine::SpritePtr> iconBgBtns;  // [0] off, [1] on

    // The stored "key_config_vibrate" (default 1).
    static int vibrateOption();
    static void setVibrateOption(int value);

    // Base Initialize, the four buttons bound (once) and the looks shown.
    void Initialize(UICtrl* ui) override;
    // Base Show, then the looks of the stored settings.
    void Show(std::function<void()> close) override;
    void Hide() override;

    // Sound on (1) becomes off (0), anything else becomes on.
    void SoundSetting();
    // Music on (1) becomes off (0), anything else on; stored and applied to the music volume at once.
    void MusicSetting();
    // Vibration on (anything but 0) becomes off (0), off becomes on (1).
    void Vibrate();
    // Every switch shows its setting's look.
    void RefreshLooks();

private:
    void showLook(const engine::Weak<engine::Button>& button, bool on) const;
    bool bound_ = false;
};
