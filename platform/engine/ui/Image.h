#pragma once
// Image: shows a sprite (or, without one, a plain rectangle) in its rectangle, tinted by its colour.
// A Filled image shows only the part given by its fill amount, cut horizontally, vertically or radially.
#include <memory>

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/SceneChanges.h"
#include "platform/engine/ui/Sprite.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
    using FillOrigin = int;

    const SpritePtr& sprite() const { return sprite_; }
    void setSprite(SpritePtr sprite) {
        if (sprite != sprite_) SceneChanges::valuesChanged();  // its preferred size
        sprite_ = std::move(sprite);
    }

    Type type() const { return type_; }
    void setType(Type type) { type_ = type; }
    FillMethod fillMethod() const { return fillMethod_; }
    // An origin the new method does not have goes back to 0.
    void setFillMethod(FillMethod method);
    FillOrigin fillOrigin() const { return fillOrigin_; }
    // Out of range for the method: refused with a log line.
    void setFillOrigin(FillOrigin origin);
    bool fillClockwise() const { return fillClockwise_; }
    void setFillClockwise(bool value) { fillClockwise_ = value; }
    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; a value that is not finite is refused with a log line.
    void setFillAmount(float amount);
    // Fit the sprite inside the rectangle at its own aspect ratio, centred.
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool value) { preserveAspect_ = value; }

    // Scales the sprite's pixels per unit. The rasteriser draws no sliced sprites, so the value changes
    // nothing drawn; it is kept for the overlays that animate it. Below 0 or not finite: refused with a log line.
    float pixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
    void setPixelsPerUnitMultiplier(float multiplier);

    // Sizes the rectangle to the sprite's pixels (nothing without a sprite).
    void setNativeSize();

    // The sprite (shared), the colour and every drawing setting.
    std::unique_ptr<Component> clone() const override;

    void paint(UIPainter& painter, const Rect& rect) const override;
    Vector2 preferredSize() const override;

private:
    SpritePtr sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    FillOrigin fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float fillAmount_ = 1.0f;
    bool preserveAspect_ = false;
    float pixelsPerUnitMultiplier_ = 1.0f;
};

}  // namespace engine
