/*
 * Keeps a control's tint in step with its state: setters and pointer events change a field, then
 * applyState picks a colour and puts it on the target graphic. The target is held weakly, so it is
 * fetched again at each use and may be null.
 */
#include "platform/engine/ui/Selectable.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneChanges.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"

namespace engine {

void Selectable::awake() {
    if (!targetSet_ && !targetGraphic_) targetGraphic_ = gameObject().getComponent<Graphic>();
}

void Selectable::copySelectableTo(Selectable& copy) const {
    copy.interactable_ = interactable_;
    copy.transition_ = transition_;
    copy.colors_ = colors_;
}

void Selectable::onEnable() { applyState(); }

// applyState would choose the disabled colour here, so the tint is set to white directly. Clearing
// the press keeps the control from coming back pressed.
void Selectable::onDisable() {
    pressed_ = false;
    if (Graphic* g = targetGraphic_.get(); g && transition_ == Transition::ColorTint) g->setStateTint(Color::white());
}

// Canvas groups above may change without telling: the tint is brought up to date once a frame.
void Selectable::lateUpdate() { applyState(); }

void Selectable::setInteractable(bool value) {
    interactable_ = value;
    if (!value) pressed_ = false;
    applyState();
}

bool Selectable::isInteractable() const {
    return interactable_ && isActiveAndEnabled() && groupsAllowInteraction();
}

bool Selectable::groupsAllowInteraction() const {
    const uint64_t structure = SceneChanges::structure(), changes = CanvasGroup::changes();
    // The known flag forces the first lookup, even if both counters still equal their initial 0.
    if (!groupsKnown_ || structure != groupsStructureSeen_ || changes != groupsChangesSeen_) {
        groupsAllow_ = CanvasGroup::allowsInteraction(gameObject());
        groupsStructureSeen_ = structure;
        groupsChangesSeen_ = changes;
        groupsKnown_ = true;
    }
    return groupsAllow_;
}

void Selectable::setTargetGraphic(Graphic* graphic) {
    // The old graphic gets no more tints from this control, so it must not keep the last one.
    if (Graphic* old = targetGraphic_.get(); old && old != graphic) old->setStateTint(Color::white());
    targetGraphic_ = graphic;
    targetSet_ = true;
    applyState();
}

void Selectable::setTransition(Transition transition) {
    transition_ = transition;
    // applyState does nothing for None, so the leftover tint is removed here.
    if (Graphic* g = targetGraphic_.get(); g && transition_ == Transition::None) g->setStateTint(Color::white());
    applyState();
}

void Selectable::setColors(const ColorBlock& colors) {
    colors_ = colors;
    applyState();
}

void Selectable::onPointerDown(PointerEventData&) {
    if (!isInteractable()) return;
    pressed_ = true;
    applyState();
}

// Unlike a press, a release is accepted in any state, so a control switched off meanwhile cannot
// stay pressed.
void Selectable::onPointerUp(PointerEventData&) {
    pressed_ = false;
    applyState();
}

void Selectable::applyState() {
    // Also finds a new graphic after an automatically chosen one is gone; an explicit choice, even
    // null, is kept.
    if (!targetSet_ && !targetGraphic_) targetGraphic_ = gameObject().getComponent<Graphic>();
    Graphic* g = targetGraphic_.get();
    if (!g || transition_ != Transition::ColorTint) return;
    // Disabled wins over pressed. The multiplier below scales alpha as well as the colour.
    const Color& c = !isInteractable() ? colors_.disabledColor : pressed_ ? colors_.pressedColor : colors_.normalColor;
    const float m = colors_.colorMultiplier;
    g->setStateTint({c.r * m, c.g * m, c.b * m, c.a * m});
}

}  // namespace engine
