/*
 * Runs the stage view: it opens a phase, mirrors whether the loop plays and counts down to the
 * next interstitial popup. QuilbetBtn shows the screen and then calls SetInfo, which themes the
 * stage and rebuilds the skill list. QuilbetCtrl reports the loop's state through SetActiveContent
 * from its own per-frame update. The timer lives in curTimeFull, and isShowFull holds it still
 * while the countdown popup is up.
 */
#include "game/InGameScreen.h"

#include <string>

#include "game/AudioCtrl.h"
#include "game/GameCtrl.h"
#include "game/HomeScreen.h"
#include "game/LightItem.h"
#include "game/QuilbetCtrl.h"
#include "game/QuilbetItem.h"
#include "game/SettingPopup.h"
#include "game/ShowAdsPopup.h"
#include "game/SkillItem.h"
#include "game/SpeakerTheme.h"
#include "game/ThemeItem.h"
#include "game/UICtrl.h"
#include "platform/engine/Log.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/Time.h"

int InGameScreen::IntervalFull() {
    const int stored = engine::PlayerPrefs::getInt(kIntervalKey, kDefaultInterval);
    if (stored < 1) {
        engine::Log::warning(std::string("InGameScreen: stored ") + kIntervalKey + " " + std::to_string(stored) +
                             " is below 1, " + std::to_string(kDefaultInterval) + " s used");
        return kDefaultInterval;
    }
    return stored;
}

void InGameScreen::Initialize(UICtrl* ui) {
    ScreenUI::Initialize(ui);
    if (!bound_) {
        bound_ = true;
        if (auto* b = btnback.get()) b->onClick().addListener([this] { OnBack(); });
        if (auto* b = btnSetting.get()) b->onClick().addListener([this] { OnSetting(); });
        if (auto* b = btnRefresh.get()) b->onClick().addListener([this] { OnRefresh(); });
    }
    // Slot indexes start at 1, the same numbering QuilbetCtrl::PlayOnlyOne compares against.
    for (size_t i = 0; i < quilbetItems.size(); ++i)
        if (auto* slot = quilbetItems[i].get()) slot->Initialize(static_cast<int>(i) + 1);
}

void InGameScreen::Active() {
    ScreenUI::Active();
    // Forces a difference, since SetActiveContent returns early when the state is unchanged;
    // without it the groups might keep whatever visibility the scene gave them.
    stateContent = true;
    SetActiveContent(false);
    isShowFull = false;
    curTimeFull = IntervalFull();
    if (GameCtrl* root = GameCtrl::Instance()) root->showBanner("ingame", 0);
    if (AudioCtrl* audio = AudioCtrl::Instance()) audio->StopMusic();
}

void InGameScreen::update() {
    if (isShowFull) return;
    // The frame that takes the timer to zero or below still returns here, so the popup opens on
    // the following update.
    if (curTimeFull > 0.0) {
        curTimeFull -= engine::Time::deltaTime();
        return;
    }
    // Set before ShowPopup, so that a close action run during that call has the last word and the
    // timer restarts.
    isShowFull = true;
    // The popup keeps the close action and may outlive this screen, so the action holds a weak
    // handle and does nothing once the screen is gone.
    engine::Weak<InGameScreen> self(this);
    auto close = [self] {
        if (InGameScreen* screen = self.get()) {
            screen->isShowFull = false;
            screen->curTimeFull = IntervalFull();
        }
    };
    UICtrl* ui = uiCtrl.get();
    if (!ui || !ui->ShowPopup<ShowAdsPopup>(close)) {
        engine::Log::warning("InGameScreen: no countdown popup, the interstitial timer starts again");
        // With no popup nobody else would call this, and isShowFull would stop the timer until the
        // screen is shown again.
        close();
    }
}

void InGameScreen::SetActiveContent(bool state) {
    if (state == stateContent) return;
    stateContent = state;
    for (const auto& object : ContentActive)
        if (auto* o = object.get()) o->setActive(state);
    for (const auto& object : ContentDeactive)
        if (auto* o = object.get()) o->setActive(!state);
}

void InGameScreen::SetInfo(const QuilbetSO& phase) {
    SwtichTheme(phase.theme, phase.id);
    if (auto* text = title.get()) text->setText(phase.nameQuil);
    for (const auto& weak : quilbetItems)
        if (auto* slot = weak.get()) slot->SwitchTheme(phase.theme);
    // The optional is created at the first opening and kept from then on; later openings destroy
    // the previous phase's items before adding new ones.
    if (skillItems)
        DestroySkill();
    else
        skillItems.emplace();
    engine::RectTransform* parent = contentSkill.get();
    for (const auto& sound : phase.soundQuilbets) {
        engine::GameObject* object =
            engine::Resources::instantiate(skillItemPrf, parent ? &parent->gameObject() : &gameObject());
        SkillItem* item = object ? object->getComponent<SkillItem>() : nullptr;
        if (!item) {
            engine::Log::warning("InGameScreen: the skill item template made no SkillItem");
            if (object) engine::destroy(*object);
            continue;
        }
        if (sound) object->setName("Skill" + std::to_string(sound->id));
        // Called for a null sound as well, so a gap in the phase's list still gets an item, only
        // without a "Skill" name.
        item->Initialize(sound, phase.theme);
        skillItems->emplace_back(item);
    }
}

void InGameScreen::SwtichTheme(Theme theme, int id) {
    if (auto* speakers = speakerTheme.get()) speakers->SwitchTheme(theme);
    if (auto* snow = fxSnowObj.get()) snow->setActive(theme == Theme::NORMAL);
    for (const auto& weak : themeItems)
        if (auto* item = weak.get()) item->SwitchTheme(theme);
    // The lights follow the phase id, not the theme, so two phases with the same theme can be lit
    // differently.
    for (const auto& weak : lightItems)
        if (auto* light = weak.get()) light->SetLight(id);
}

void InGameScreen::DestroySkill() {
    if (!skillItems) return;
    for (const auto& weak : *skillItems)
        if (auto* item = weak.get()) engine::destroy(item->gameObject());
    // The list is emptied but stays present, which SetInfo relies on when it adds the new items.
    skillItems->clear();
}

SkillItem* InGameScreen::GetSkillItemBySound(const SoundQuilbetPtr& soundQuilbet) const {
    if (!skillItems || !soundQuilbet) return nullptr;
    // Compares the record pointers, not their contents: another record that uses the same clip is
    // no match.
    for (const auto& weak : *skillItems)
        if (auto* item = weak.get(); item && item->soundQuilbet() == soundQuilbet) return item;
    return nullptr;
}

void InGameScreen::OnBack() {
    // The stage is cleared before the home screen takes over, so no slot goes on holding a sound
    // for the next phase opened.
    if (GameCtrl* root = GameCtrl::Instance())
        root->ClearAllSound();
    PlayClick();
    if (UICtrl* ui = uiCtrl.get()) ui->ActiveScreen<HomeScreen>();
}

void InGameScreen::OnRefresh() {
    PlayClick();
    if (GameCtrl* root = GameCtrl::Instance()) root->Refresh();
}

void InGameScreen::OnSetting() {
    PlayClick();
    if (UICtrl* ui = uiCtrl.get()) ui->ShowPopup<SettingPopup>(nullptr);
}
