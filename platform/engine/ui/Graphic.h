#pragma once
// Graphic: the base of every drawn UI element (Image, Text, and whatever else draws itself through a
// UIPainter). A graphic is drawn, and hit by pointers, only under an enabled canvas, while its object is
// active and it is enabled. Hits count the whole rectangle, whatever is drawn in it.
#include "platform/engine/Component.h"
#include "platform/engine/ui/Geometry.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

class Canvas;
class UIPainter;

class Graphic : public Component {
public:
    static constexpr uint32_t kComponentKinds = Component::kComponentKinds | KindGraphic;
    uint32_t componentKinds() const override { return kComponentKinds; }
    // Adds a RectTransform to the object when it has none. Subclasses that override awake call this.
    void awake() override;

    const Color& color() const { return color_; }
    // A colour that is not finite is refused with a log line.
    void setColor(const Color& color);
    // Pointers stop at this graphic (true) or pass through it (false).
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool value) { raycastTarget_ = value; }

    RectTransform& rectTransform() const;
    // The nearest enabled canvas on this object or its ancestors, or null.
    Canvas* canvas() const;

    // The tint a button's transition puts over the colour (white: none).
    const Color& stateTint() const { return stateTint_; }
    void setStateTint(const Color& tint) { stateTint_ = tint; }

    // Draws the element in its own local space. The default fills its rectangle with its colour.
    virtual void paint(UIPainter& painter, const Rect& rect) const;
    // The size a layout group gives this element when it controls the size; below 0 along an axis: none.
    virtual Vector2 preferredSize() const { return {-1.0f, -1.0f}; }

protected:
    // For the subclasses' clone: the colour and the raycast flag (the state tint is the button's to set).
    void copyGraphicTo(Graphic& copy) const;

private:
    Color color_ = Color::white();
    Color stateTint_ = Color::white();
    bool raycastTarget_ = true;
};

}  // namespace engine
