#pragma once
// A skill item: one sound of the open phase in the in-game screen's skill list. The player drags its
// icon onto a stage slot to place the sound; the slot under the finger reacts and the device vibrates
// as the finger enters it. While the sound is on the stage the item is greyed out and cannot be
// dragged. A locked sound shows a lock button that asks for a rewarded ad and unlocks it for good when
// the ad's reward is earned.
//
// The item's object carries the drag handlers and the item's background image; its icon is a child
// image that moves into the drag layer (UICtrl::parentSkill) while dragged. Stage slots are found under
// the finger by the tag "Quilbet".
#include <array>
#include <vector>

#include "game/SoundQuilbet.h"
#include "game/Theme.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/EventData.h"
#include "platform/engine/ui/EventHandlers.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

class QuilbetItem;

class SkillItem : public engine::Component,
                  public engine::IBeginDragHandler,
                  public engine::IDragHandler,
                  public engine::IEndDragHandler {
public:
    static constexpr const char* kUnlockPlacement = "skill_item";
    static constexpr int kUnlockLevel = 99;

    engine::Weak<engine::Image> iconSkill;  // the icon that is dragged
    engine::Weak<engine::Button> lockBtn;   // shown while the sound is locked
    engine::Weak<engine::RectTransform> parentSkill;  // the drag layer, from UICtrl
    bool active = false;  // available for dragging (the sound is not on the stage)
    std::array<engine::Color, 2> colors{engine::Color::white(), engine::Color(0.45f, 0.45f, 0.45f, 1.0f)};
    std::vector<engine::SpritePtr> sprites;  // item background by theme
    engine::Weak<QuilbetItem> curQuilbetItem;  // the slot under the dragged icon

    const SoundQuilbetPtr& soundQuilbet() const { return soundQuilbet_; }
    void setSoundQuilbet(SoundQuilbetPtr sound) { soundQuilbet_ = std::move(sound); }

    void Initialize(SoundQuilbetPtr sound, Theme theme);
    void SetActiveSkill(bool state);
    bool IsUnlocked() const;

    void onBeginDrag(engine::PointerEventData& eventData) override;
    void onDrag(engine::PointerEventData& eventData) override;
    void onEndDrag(engine::PointerEventData& eventData) override;

    void CheckDragging(const engine::PointerEventData& eventData);
    void CheckIfOverUI(const engine::PointerEventData& eventData);
    void OnLockBtn();

private:
    bool draggable() const { return active && IsUnlocked(); }
    // The first slot under the pointer, front-most first, found by its tag.
    QuilbetItem* slotUnder(const engine::PointerEventData& eventData) const;

    SoundQuilbetPtr soundQuilbet_;
    engine::UIEvent::ListenerId lockListener_ = 0;
};
