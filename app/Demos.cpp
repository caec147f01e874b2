#include "app/Demos.h"

#include <memory>
#include <string>

#include "game/BtnFeature.h"
#include "game/HomeScreen.h"
#include "game/InGameScreen.h"
#include "game/QuilbetBtn.h"
#include "game/QuilbetItem.h"
#include "game/SettingPopup.h"
#include "game/ShowAdsPopup.h"
#include "game/SkillItem.h"
#include "game/UICtrl.h"
#include "platform/android/host/AdViews.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "sdk/core/ChooseAgeCtr.h"
#include "sdk/core/ChooseLanguageCtr.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SDKManager.h"
#include "sdk/core/SplashLoadingCtr.h"
#include "sdk/facade/WrapperChoiseAge.h"
#include "sdk/facade/WrapperChoiseLang.h"

namespace app {

namespace {

using engine::Vector2;
using Where = std::function<std::optional<Vector2>()>;

template <typename T>
T* screen() {
    UICtrl* ui = UICtrl::Instance();
    return ui ? ui->GetScreen<T>() : nullptr;
}

template <typename T>
T* popup() {
    UICtrl* ui = UICtrl::Instance();
    return ui ? ui->GetPopup<T>() : nullptr;
}

bool up(const engine::Component* view) { return view && view->gameObject().activeInHierarchy(); }

template <typename T>
bool screenUp() {
    return up(screen<T>());
}

// The in-game screen with no popup over it.
bool playing() {
    return screenUp<InGameScreen>() && !up(popup<SettingPopup>()) && !up(popup<ShowAdsPopup>());
}

std::optional<Vector2> centreOfButton(const engine::Weak<engine::Button>& button) {
    return button ? centreOf(&button->gameObject()) : std::nullopt;
}

// The home screen's button of the phase with this id; with `orFirst`, the first button when no phase
// has it.
Where phaseButton(int id, bool orFirst = false) {
    return [id, orFirst]() -> std::optional<Vector2> {
        const HomeScreen* home = screen<HomeScreen>();
        if (!home) return std::nullopt;
        const QuilbetBtn* first = nullptr;
        for (const auto& weak : home->quilbetBtns) {
            const QuilbetBtn* b = weak.get();
            if (!b || !b->quilbetSO) continue;
            if (!first) first = b;
            if (b->quilbetSO->id == id) return centreOf(&b->gameObject());
        }
        return orFirst && first ? centreOf(&first->gameObject()) : std::nullopt;
    };
}

std::vector<SkillItem*> skillItems() {
    std::vector<SkillItem*> out;
    if (const InGameScreen* game = screen<InGameScreen>(); game && game->skillItems)
        for (const auto& weak : *game->skillItems)
            if (SkillItem* item = weak.get()) out.push_back(item);
    return out;
}

// The first sound of the skill list that can be dragged now (unlocked and not on the stage).
Where freeSound() {
    return []() -> std::optional<Vector2> {
        for (SkillItem* item : skillItems())
            if (item->active && item->IsUnlocked() && item->iconSkill) return centreOf(&item->iconSkill->gameObject());
        return std::nullopt;
    };
}

// The lock of the first locked sound, whose position in the skill list is kept in `kept` for the steps
// that come back to that sound.
Where lockedSoundKept(std::shared_ptr<std::optional<size_t>> kept) {
    return [kept]() -> std::optional<Vector2> {
        const std::vector<SkillItem*> items = skillItems();
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i]->IsUnlocked()) continue;
            *kept = i;
            return items[i]->lockBtn ? centreOf(&items[i]->lockBtn->gameObject()) : std::nullopt;
        }
        return std::nullopt;
    };
}

// The skill item at this position of the skill list (from 0): its icon, or (`lock`) its lock.
Where skill(size_t position, bool lock = false) {
    return [position, lock]() -> std::optional<Vector2> {
        const std::vector<SkillItem*> items = skillItems();
        if (position >= items.size()) return std::nullopt;
        const SkillItem* item = items[position];
        if (lock) return item->lockBtn ? centreOf(&item->lockBtn->gameObject()) : std::nullopt;
        return item->iconSkill ? centreOf(&item->iconSkill->gameObject()) : std::nullopt;
    };
}

QuilbetItem* slotAt(size_t index) {
    const InGameScreen* game = screen<InGameScreen>();
    if (!game || index < 1 || index > game->quilbetItems.size()) return nullptr;
    return game->quilbetItems[index - 1].get();
}

// The stage slot with this index (from 1).
Where slot(size_t index) {
    return [index]() -> std::optional<Vector2> {
        const QuilbetItem* item = slotAt(index);
        return item ? centreOf(&item->gameObject()) : std::nullopt;
    };
}

// A feature button of the slot with this index (from 1).
Where feature(size_t index, engine::Weak<BtnFeature> QuilbetItem::*button) {
    return [index, button]() -> std::optional<Vector2> {
        const QuilbetItem* item = slotAt(index);
        const BtnFeature* b = item ? (item->*button).get() : nullptr;
        return b ? centreOf(&b->gameObject()) : std::nullopt;
    };
}

template <typename View>
Where buttonOf(engine::Weak<engine::Button> View::*button, View* (*find)()) {
    return [button, find]() -> std::optional<Vector2> {
        View* view = find();
        return view ? centreOfButton(view->*button) : std::nullopt;
    };
}

DemoStep tap(std::string what, std::function<bool()> ready, double pause, Where where) {
    return {std::move(what), DemoStep::Kind::Tap, std::move(ready), pause, std::move(where), {}};
}

// ---- First-run language and age choice ----

template <typename T>
T* shownOfType() {
    T* found = engine::GameObject::findObjectOfType<T>();
    return found && found->gameObject().activeInHierarchy() ? found : nullptr;
}

bool languageUp() { return shownOfType<mygame::sdk::WrapperChoiseLang>() != nullptr; }
bool ageUp() { return shownOfType<mygame::sdk::WrapperChoiseAge>() != nullptr; }
// The home screen with no first-run popup over it.
bool homeUp() { return screenUp<HomeScreen>() && !languageUp() && !ageUp(); }

Where languageRow(size_t index) {
    return [index]() -> std::optional<Vector2> {
        auto* ctr = shownOfType<mygame::sdk::ChooseLanguageCtr>();
        return ctr && index < ctr->rows.size() ? centreOfButton(ctr->rows[index]) : std::nullopt;
    };
}

Where languageDone() {
    return []() -> std::optional<Vector2> {
        auto* ctr = shownOfType<mygame::sdk::ChooseLanguageCtr>();
        return ctr ? centreOfButton(ctr->DoneBtn) : std::nullopt;
    };
}

Where ageButton(engine::Weak<engine::Button> mygame::sdk::ChooseAgeCtr::*button) {
    return [button]() -> std::optional<Vector2> {
        auto* ctr = shownOfType<mygame::sdk::ChooseAgeCtr>();
        return ctr ? centreOfButton(ctr->*button) : std::nullopt;
    };
}

// The steps through the language and age popups that this start shows after the splash: read from the
// settings the session manager decides by at the splash end. `browse`: a language other than the
// first is picked and the age stepped up before confirming; else each popup is confirmed at once.
void addFirstRunChoice(std::vector<DemoStep>& s, bool browse) {
    using mygame::sdk::ChooseAgeCtr;
    using mygame::sdk::SDKManager;
    auto& prefs = mygame::sdk::PlayerPrefsBase::Instance();
    const int32_t cf = prefs.getInt(SDKManager::kLangAgeConfigKey, 0);
    const int32_t progress = prefs.getInt(SDKManager::kLangAgeProgressKey, 0);
    if (cf < 1) return;
    const bool language = (cf & 1) != 0 && progress == 0;
    const bool age = (cf & 2) != 0 && progress <= 1;
    if (language) {
        if (browse) s.push_back(tap("pick the second language", &languageUp, 1.0, languageRow(1)));
        s.push_back(tap("confirm the language", &languageUp, browse ? 0.8 : 0.4, languageDone()));
    }
    if (age) {
        if (browse)
            for (int i = 0; i < 3; ++i)
                s.push_back(tap("one year up", &ageUp, i == 0 ? 1.0 : 0.3, ageButton(&ChooseAgeCtr::RightBtn)));
        s.push_back(tap("confirm the age", &ageUp, browse ? 0.8 : 0.4, ageButton(&ChooseAgeCtr::ConfirmBtn)));
    }
}

DemoStep drag(std::string what, std::function<bool()> ready, double pause, Where from, Where to) {
    return {std::move(what), DemoStep::Kind::Drag, std::move(ready), pause, std::move(from), std::move(to)};
}

}  // namespace

std::vector<DemoStep> sessionScript() {
    std::vector<DemoStep> s;
    addFirstRunChoice(s, true);
    const auto home = &homeUp;
    // The first phase, five sounds on the stage.
    s.push_back(tap("open phase 1", home, 1.5, phaseButton(1)));
    for (size_t i = 1; i <= 5; ++i)
        s.push_back(drag("drag a sound to slot " + std::to_string(i), playing, i == 1 ? 1.0 : 0.7, freeSound(), slot(i)));
    // A locked sound: its lock asks for a rewarded ad. When one is ready it plays at once, watched to its
    // end, and unlocks the sound; otherwise the tap loads one, dragging the sound does nothing while it
    // stays locked, and a second tap plays the ad. The sound then goes to slot 6 (where nothing fills it
    // stays locked and the drag does nothing).
    auto kept = std::make_shared<std::optional<size_t>>();
    s.push_back(tap("tap the lock of a locked sound", playing, 2.0, lockedSoundKept(kept)));
    // The kept sound while it is still locked (none once an ad opened it).
    auto stillLockedSound = [kept](bool lock) -> Where {
        return [kept, lock]() -> std::optional<Vector2> {
            const std::vector<SkillItem*> items = skillItems();
            if (!*kept || **kept >= items.size() || items[**kept]->IsUnlocked()) return std::nullopt;
            return skill(**kept, lock)();
        };
    };
    DemoStep stillLocked = drag("drag the sound while it is still locked", playing, 1.0, stillLockedSound(false), slot(6));
    stillLocked.optional = true;
    s.push_back(std::move(stillLocked));
    DemoStep again = tap("tap the lock again: the rewarded ad plays", playing, 1.0, stillLockedSound(true));
    again.optional = true;
    s.push_back(std::move(again));
    s.push_back(drag("drag the sound the ad unlocked to slot 6", playing, 1.0, [kept]() -> std::optional<Vector2> {
        return *kept ? skill(**kept)() : std::nullopt;
    }, slot(6)));
    // The settings popup: music off.
    s.push_back(tap("open the settings", playing, 3.0, buttonOf(&InGameScreen::btnSetting, &screen<InGameScreen>)));
    const auto settingsUp = [] { return up(popup<SettingPopup>()); };
    s.push_back(tap("switch the music off", settingsUp, 1.0, buttonOf(&SettingPopup::btnMusic, &popup<SettingPopup>)));
    s.push_back(tap("close the settings", settingsUp, 1.0, buttonOf(&SettingPopup::btnClose, &popup<SettingPopup>)));
    // Back home (the stage is cleared), then the other phase.
    s.push_back(tap("back to the home screen", playing, 4.0, buttonOf(&InGameScreen::btnback, &screen<InGameScreen>)));
    s.push_back(tap("open phase 2", home, 1.5, phaseButton(2)));
    for (size_t i = 1; i <= 4; ++i)
        s.push_back(drag("drag a sound to slot " + std::to_string(i), playing, i == 1 ? 1.0 : 0.7, freeSound(), slot(i)));
    return s;
}

std::vector<DemoStep> stageScript(int phase) {
    std::vector<DemoStep> s;
    addFirstRunChoice(s, false);
    s.push_back(tap("open phase " + std::to_string(phase), &homeUp, 0.0, phaseButton(phase, true)));
    // The rest is timed from the first frame that finds the in-game screen up.
    auto origin = std::make_shared<double>(-1.0);
    auto at = [origin](double seconds) -> std::function<bool()> {
        return [origin, seconds] {
            if (!playing()) return false;
            const double now = engine::Time::time();
            if (*origin < 0.0) *origin = now;
            return now + 1e-9 >= *origin + seconds;
        };
    };
    auto place = [&](double seconds, size_t from, size_t to) {
        s.push_back(drag("drag sound " + std::to_string(from + 1) + " of the list to slot " + std::to_string(to),
                         at(seconds), 0.0, skill(from), slot(to)));
    };
    // Beats, bass, melody, voice and an effect, one slot each.
    const size_t order[] = {0, 1, 2, 4, 6, 7, 12, 10};
    for (size_t i = 0; i < std::size(order); ++i) place(0.3 + 0.7 * static_cast<double>(i), order[i], i + 1);
    s.push_back(tap("tap the lock of sound 4 of the list", at(6.2), 0.0, skill(3, true)));
    place(6.6, 3, 2);  // locked: the item does not move
    s.push_back(tap("mute slot 8", at(8.0), 0.0, feature(8, &QuilbetItem::btnMute)));
    s.push_back(tap("solo slot 5", at(12.0), 0.0, feature(5, &QuilbetItem::btnPlayOnlyOne)));
    s.push_back(tap("solo slot 5 off", at(16.0), 0.0, feature(5, &QuilbetItem::btnPlayOnlyOne)));
    place(18.0, 8, 3);  // the third sound is replaced, its item comes back
    // Solo off brought every slot back to 0 dB, slot 8 too.
    s.push_back(tap("mute slot 8 again", at(20.0), 0.0, feature(8, &QuilbetItem::btnMute)));
    s.push_back(tap("remove the sound of slot 6", at(24.0), 0.0, feature(6, &QuilbetItem::btnOffEff)));
    return s;
}

std::vector<ScreenShots::View> gameViews() {
    std::vector<ScreenShots::View> views;
    views.push_back({"splash", [] {
                         auto* splash = engine::GameObject::findObjectOfType<mygame::sdk::SplashLoadingCtr>();
                         return splash != nullptr;
                     }});
    views.push_back({"first-open-ad-wait", [] {
                         auto* session = mygame::sdk::SDKManager::Instance();
                         return session && session->PopupShowFirstAds && session->PopupShowFirstAds->activeInHierarchy();
                     }});
    views.push_back({"language", [] { return languageUp(); }});
    views.push_back({"age", [] { return ageUp(); }});
    views.push_back({"home", [] { return homeUp(); }});
    views.push_back({"in-game", [] { return screenUp<InGameScreen>(); }});
    views.push_back({"settings", [] { return up(popup<SettingPopup>()); }});
    views.push_back({"ad-countdown", [] { return up(popup<ShowAdsPopup>()); }});
    // A full-screen ad over the game (the host draws it as a card).
    views.push_back({"ad", [] { return android::host::AdViews::fullScreenUp(false); }});
    return views;
}

}  // namespace app
