/*
 * Lets the player drag a sound's icon onto a stage slot and keeps the item's look in step with
 * whether the sound can be used. A drag needs the active flag and an unlocked sound; the icon then
 * moves into the shared drag layer, follows the pointer and returns to the item on release. Slots
 * are found by raycast, first to highlight the one under the pointer, then to hand it the sound. A
 * slot that accepts makes the item inactive; an earned ad reward stores the unlock and makes it
 * active.
 */
#include "game/SkillItem.h"

#include <utility>

#include "game/GameCtrl.h"
#include "game/QuilbetItem.h"
#include "game/UICtrl.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/EventSystem.h"
#include "sdk/facade/GameHelper.h"

void SkillItem::Initialize(SoundQuilbetPtr sound, Theme theme) {
    soundQuilbet_ = std::move(sound);
    if (UICtrl* ui = UICtrl::Instance()) parentSkill = ui->parentSkill;
    SetActiveSkill(true);
    if (auto* lock = lockBtn.get()) {
        // Initialize can run again on the same item, so the old listener goes first; otherwise one
        // tap would call OnLockBtn twice.
        if (lockListener_ != 0) lock->onClick().removeListener(lockListener_);
        engine::Weak<SkillItem> self(this);
        lockListener_ = lock->onClick().addListener([self] {
            if (auto* s = self.get()) s->OnLockBtn();
        });
    }
    curQuilbetItem.reset();
    const auto index = static_cast<size_t>(themeIndex(theme));
    if (auto* background = getComponent<engine::Image>(); background && index < sprites.size())
        background->setSprite(sprites[index]);
}

bool SkillItem::IsUnlocked() const { return soundQuilbet_ && soundQuilbet_->isUnlock(); }

// Active and unlocked are separate: Initialize passes true even for a locked sound, which then
// shows its lock and is still refused by draggable().
void SkillItem::SetActiveSkill(bool state) {
    if (auto* lock = lockBtn.get()) lock->gameObject().setActive(soundQuilbet_ && !soundQuilbet_->isUnlock());
    active = state;
    if (auto* icon = iconSkill.get(); icon && soundQuilbet_)
        icon->setSprite(state ? soundQuilbet_->iconUIOn : soundQuilbet_->iconUIOff);
    if (auto* background = getComponent<engine::Image>()) background->setColor(colors[state ? 0 : 1]);
}

void SkillItem::onBeginDrag(engine::PointerEventData& /*eventData*/) {
    if (!draggable()) return;
    auto* icon = iconSkill.get();
    auto* layer = parentSkill.get();
    if (!icon || !layer) return;
    icon->rectTransform().setParent(layer, false);
    icon->rectTransform().setAnchoredPosition({0.0f, 0.0f});
}

void SkillItem::onDrag(engine::PointerEventData& eventData) {
    if (!draggable()) return;
    auto* icon = iconSkill.get();
    auto* layer = parentSkill.get();
    if (!icon || !layer) return;
    engine::Vector2 local;
    // If the pointer cannot be converted to the layer's local space the icon stays where it was,
    // yet the slot check below still runs.
    if (engine::RectTransformUtility::screenPointToLocalPointInRectangle(*layer, eventData.position,
                                                                         eventData.pressEventCamera.get(), local))
        icon->rectTransform().setAnchoredPosition(local);
    CheckDragging(eventData);
}

void SkillItem::onEndDrag(engine::PointerEventData& eventData) {
    if (!draggable()) return;
    if (auto* icon = iconSkill.get()) {
        if (auto* own = engine::RectTransform::of(gameObject())) icon->rectTransform().setParent(own, false);
        icon->rectTransform().setAnchoredPosition({0.0f, 0.0f});
    }
    CheckIfOverUI(eventData);
}

QuilbetItem* SkillItem::slotUnder(const engine::PointerEventData& eventData) const {
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return nullptr;
    for (const engine::RaycastResult& hit : events->raycastAll(eventData.position)) {
        engine::GameObject* object = hit.gameObject.get();
        if (!object || !object->compareTag(QuilbetItem::kTag)) continue;
        if (auto* slot = object->getComponent<QuilbetItem>()) return slot;
    }
    return nullptr;
}

void SkillItem::CheckDragging(const engine::PointerEventData& eventData) {
    QuilbetItem* slot = slotUnder(eventData);
    QuilbetItem* previous = curQuilbetItem.get();
    // Nothing happens while the pointer stays over the same slot, so the vibration comes once per
    // entry and not on each drag event.
    if (slot == previous) return;
    if (previous) previous->SetDefault(0);
    curQuilbetItem = slot;
    if (!slot) return;
    if (auto* device = mygame::sdk::GameHelper::Instance()) device->Vibrate(mygame::sdk::Type_vibreate::Vib_Success);
    slot->SetDefault(1);
}

void SkillItem::CheckIfOverUI(const engine::PointerEventData& eventData) {
    QuilbetItem* slot = slotUnder(eventData);
    if (!slot) return;
    // A slot that refuses the sound (its removal is under way) leaves the item available.
    if (!slot->SetInfo(soundQuilbet_)) {
        slot->SetDefault(0);
        curQuilbetItem.reset();
        return;
    }
    // The sound is now on the stage: the item turns grey and draggable() fails until
    // SetActiveSkill(true) is called again.
    SetActiveSkill(false);
    curQuilbetItem.reset();
}

void SkillItem::OnLockBtn() {
    GameCtrl* game = GameCtrl::Instance();
    if (!game) {
        engine::Log::warning("SkillItem: no game root to ask for a rewarded ad; the sound stays locked");
        return;
    }
    if (!soundQuilbet_) return;
    // The reward belongs to the sound: it is kept even when this item is gone by the time the ad ends
    // (the phase was reopened while the ad showed).
    engine::Weak<SkillItem> self(this);
    SoundQuilbetPtr sound = soundQuilbet_;
    game->ShowAdsGift(kUnlockPlacement, kUnlockLevel, [self, sound] {
        sound->setIsUnlock(true);
        // The item may hold another sound by now, so it is refreshed only on a match. The unlock
        // is stored first because the lock button's visibility is read from it.
        if (SkillItem* s = self.get(); s && s->soundQuilbet_ == sound) s->SetActiveSkill(true);
    }, nullptr);
}
