#pragma once
// The in-game screen: the stage slots, the period bar, the skill list of the open phase, the two content
// groups that show whether the loop plays, the back, refresh and settings buttons, the theme decoration
// (theme images, speakers, lights, snow) and the in-game interstitial timer.
//
// The timer counts down while the screen is shown (a hidden screen gets no per-frame calls) and starts
// afresh each time it is shown; when it runs out the countdown popup (ShowAdsPopup) opens, and its close
// restarts the timer for a full interval. The interval is the stored "cf_time_adsfull_ingame" (60 s
// when absent; a stored value below 1 counts as absent, with a log line).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/QuilbetSO.h"
#include "game/ScreenUI.h"
#include "game/SoundQuilbet.h"
#include "game/Theme.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

class LightItem;
class QuilbetItem;
class SkillItem;
class SpeakerTheme;
class ThemeItem;
class TimeLine;

class InGameScreen : public ScreenUI {
public:
    static constexpr const char* kIntervalKey = "cf_time_adsfull_ingame";
    static constexpr int kDefaultInterval = 60;

    std::shared_ptr<const engine::Prefab> skillItemPrf;  // template of a skill item
    engine::Weak<engine::RectTransform> contentSkill;     // parent of the skill items
    std::vector<engine::Weak<QuilbetItem>> quilbetItems;  // the stage slots, in index order
    engine::Weak<engine::Button> btnSetting;
    engine::Weak<engine::Button> btnRefresh;
    engine::Weak<engine::Button> btnback;
    engine::Weak<TimeLine> timeLine;
    // The skill items of the open phase; absent until a phase is opened.
    std::optional<std::vector<engine::Weak<SkillItem>>> skillItems;
    std::vector<engine::Weak<engine::GameObject>> ContentActive;    // shown while the loop plays
    std::vector<engine::Weak<engine::GameObject>> ContentDeactive;  // shown while it does not
    bool stateContent = false;  // which of the two groups is shown
    std::vector<engine::Weak<ThemeItem>> themeItems;
    engine::Weak<SpeakerTheme> speakerTheme;
    engine::Weak<engine::GameObject> fxSnowObj;  // shown in the NORMAL theme only
    std::vector<engine::Weak<LightItem>> lightItems;
    engine::Weak<engine::Text> title;  // the open phase's name
    double curTimeFull = 0.0;  // seconds left before the next interstitial attempt
    bool isShowFull = false;   // the countdown popup is up

    // Stores the shell, binds the three buttons (once) and initialises slot i with index i + 1.
    void Initialize(UICtrl* ui) override;
    // Shows the screen with the content groups in the not-playing state, restarts the interstitial
    // timer, asks for the in-game banner and stops the music.
    void Active() override;
    // The interstitial timer.
    void update() override;

    // Nothing when `state` equals stateContent; otherwise stateContent = state and every ContentActive
    // object is shown iff `state`, every ContentDeactive object iff not.
    void SetActiveContent(bool state);
    // Opens a phase: the decoration and every slot take its theme, the title its name, and the skill
    // list is rebuilt with one item per sound from the template.
    void SetInfo(const QuilbetSO& phase);
    // The speakers, the snow, the theme images and the lights of `theme` and phase `id`.
    void SwtichTheme(Theme theme, int id);
    // Destroys every skill item and empties the list.
    void DestroySkill();
    // The first skill item whose sound is this very record, or null.
    SkillItem* GetSkillItemBySound(const SoundQuilbetPtr& soundQuilbet) const;
    // The loop clock's ClearAll, the click, then the home screen.
    void OnBack();
    // The click, then the loop clock's RefreshAll.
    void OnRefresh();
    // The click, then the settings popup.
    void OnSetting();

    // The stored interval, in seconds.
    static int IntervalFull();

private:
    bool bound_ = false;
};
