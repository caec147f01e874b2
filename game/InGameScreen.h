#pragma once
// The in-game screen: it owns the stage slots, the period bar, the skill list of the open phase and the
// two content groups that show whether the loop plays.
//
// This build has what the stage itself uses of it: the slots and the bar (taken by the loop clock), the
// content groups (switched by the loop clock), and the skill-item lookup (used by a slot that gives a
// sound back). Its own buttons, phase opening, theme decoration and interstitial timer are not built
// yet; the stage's scene content fills `skillItems` (see StageScene).
#include <optional>
#include <vector>

#include "game/ScreenUI.h"
#include "game/SoundQuilbet.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class QuilbetItem;
class SkillItem;
class TimeLine;

class InGameScreen : public ScreenUI {
public:
    std::vector<engine::Weak<QuilbetItem>> quilbetItems;  // the stage slots, in index order
    engine::Weak<TimeLine> timeLine;
    // The skill items of the open phase; absent until a phase is opened.
    std::optional<std::vector<engine::Weak<SkillItem>>> skillItems;
    std::vector<engine::Weak<engine::GameObject>> ContentActive;    // shown while the loop plays
    std::vector<engine::Weak<engine::GameObject>> ContentDeactive;  // shown while it does not
    bool stateContent = false;  // which of the two groups is shown

    // Nothing when `state` equals stateContent; otherwise stateContent = state and every ContentActive
    // object is shown iff `state`, every ContentDeactive object iff not.
    void SetActiveContent(bool state);
    // The first skill item whose sound is this very record, or null.
    SkillItem* GetSkillItemBySound(const SoundQuilbetPtr& soundQuilbet) const;
};
