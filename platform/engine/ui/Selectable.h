#pragma once
// Selectable: the base of controls that react to pointers (Button). It can be switched off
// (interactable), which canvas groups above it can do too, and it tints its target graphic by state.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/EventHandlers.h"
#include "platform/engine/ui/Geometry.h"

namespace engine {

class Graphic;

struct ColorBlock {
    Color normalColor = Color::white();
    Color pressedColor = Color::rgba8(200, 200, 200);
    Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);
    float colorMultiplier = 1.0f;
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    enum class Transition { None, ColorTint };

    // Takes the graphic on its own object as its target when none is set (also one added after it).
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

    bool interactable() const { return interactable_; }
    void setInteractable(bool value);
    // Interactable itself, enabled on an active object, and allowed by every canvas group above it.
    bool isInteractable() const;

    Graphic* targetGraphic() const { return targetGraphic_.get(); }
    void setTargetGraphic(Graphic* graphic);
    Transition transition() const { return transition_; }
    void setTransition(Transition transition);
    const ColorBlock& colors() const { return colors_; }
    void setColors(const ColorBlock& colors);
    bool isPressed() const { return pressed_; }

    void onPointerDown(PointerEventData& eventData) override;
    void onPointerUp(PointerEventData& eventData) override;

protected:
    // Puts the tint of the current state on the target graphic.
    void applyState();
    // For the subclasses' clone: interactable, transition and colours. The target graphic is not copied:
    // a copy tints the graphic on its own object, so that it never changes the original's look.
    void copySelectableTo(Selectable& copy) const;

private:
    bool interactable_ = true;
    bool pressed_ = false;
    // What the canvas groups above allow, kept while the scene's structure and the groups are unchanged
    // (asked every frame by lateUpdate).
    bool groupsAllowInteraction() const;
    mutable uint64_t groupsStructureSeen_ = 0;
    mutable uint64_t groupsChangesSeen_ = 0;
    mutable bool groupsKnown_ = false;
    mutable bool groupsAllow_ = true;
    Weak<Graphic> targetGraphic_;
    bool targetSet_ = false;  // chosen by setTargetGraphic: never replaced by the object's own graphic
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
};

}  // namespace engine
