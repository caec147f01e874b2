/*
 * Draws a sprite whole or cut down to a fill amount, and guards the settings that control this.
 * paint first picks the area, narrowed when the aspect ratio is kept, and then cuts that area by
 * the fill method. The valid origins depend on the method, so set the method before the origin.
 */
#include "platform/engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UIPainter.h"

namespace engine {

void Image::setFillMethod(FillMethod method) {
    fillMethod_ = method;
    // Radial fills have four origins, the straight ones two, so an origin of 3 cannot survive a
    // change to Horizontal.
    if (fillOrigin_ > (method == FillMethod::Radial360 ? 3 : 1)) fillOrigin_ = 0;
}

void Image::setFillOrigin(FillOrigin origin) {
    const int limit = fillMethod_ == FillMethod::Radial360 ? 3 : 1;
    if (origin < 0 || origin > limit) {
        Log::error("Image.fillOrigin " + std::to_string(origin) + " of '" + name() + "' refused");
        return;
    }
    fillOrigin_ = origin;
}

void Image::setFillAmount(float amount) {
    if (!std::isfinite(amount)) {
        Log::error("Image.fillAmount of '" + name() + "': value not finite; refused");
        return;
    }
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void Image::setPixelsPerUnitMultiplier(float multiplier) {
    // Written as a negated comparison so that NaN is refused too; zero is accepted.
    if (!(multiplier >= 0.0f) || !std::isfinite(multiplier)) {
        Log::error("Image.pixelsPerUnitMultiplier " + std::to_string(multiplier) + " of '" + name() + "' refused");
        return;
    }
    pixelsPerUnitMultiplier_ = multiplier;
}

std::unique_ptr<Component> Image::clone() const {
    // Fields are copied one by one, so a new setting has to be added here as well or clones fall
    // back to its default.
    auto copy = std::make_unique<Image>();
    copyGraphicTo(*copy);
    copy->sprite_ = sprite_;
    copy->type_ = type_;
    copy->fillMethod_ = fillMethod_;
    copy->fillOrigin_ = fillOrigin_;
    copy->fillClockwise_ = fillClockwise_;
    copy->fillAmount_ = fillAmount_;
    copy->preserveAspect_ = preserveAspect_;
    copy->pixelsPerUnitMultiplier_ = pixelsPerUnitMultiplier_;
    return copy;
}

void Image::setNativeSize() {
    if (!sprite_) return;
    RectTransform& rt = rectTransform();
    // Bringing both anchors together makes the size delta the full size, independent of the
    // parent's size.
    rt.setAnchorMax(rt.anchorMin());
    rt.setSizeDelta({static_cast<float>(sprite_->width), static_cast<float>(sprite_->height)});
}

Vector2 Image::preferredSize() const {
    if (!sprite_) return {0.0f, 0.0f};
    return {static_cast<float>(sprite_->width), static_cast<float>(sprite_->height)};
}

void Image::paint(UIPainter& painter, const Rect& rect) const {
    Rect area = rect;
    if (preserveAspect_ && sprite_ && sprite_->width > 0 && sprite_->height > 0 && rect.width > 0 && rect.height > 0) {
        const float aspect = static_cast<float>(sprite_->width) / static_cast<float>(sprite_->height);
        // A rectangle wider than the sprite keeps its height: a 200 by 100 sprite in 300 by 100 is
        // drawn 200 wide, 50 in from the left. Otherwise the width is kept and the height shrinks.
        if (rect.width / rect.height > aspect) {
            const float w = rect.height * aspect;
            area = {rect.x + (rect.width - w) * 0.5f, rect.y, w, rect.height};
        } else {
            const float h = rect.width / aspect;
            area = {rect.x, rect.y + (rect.height - h) * 0.5f, rect.width, h};
        }
    }
    const Sprite* s = sprite_.get();
    // A full fill needs no cut, so it takes the same path as a simple image.
    if (type_ == Type::Simple || fillAmount_ >= 1.0f) {
        painter.drawSprite(area, s, color());
        return;
    }
    if (fillAmount_ <= 0.0f) return;
    switch (fillMethod_) {
        case FillMethod::Horizontal: {
            const float w = area.width * fillAmount_;
            const float x = fillOrigin_ == 0 ? area.x : area.xMax() - w;
            // The sprite is cut, not squeezed: at 0.25 from the right, a 200 wide area draws its
            // last 50 units with the sprite's part from 0.75 to 1.
            const float u = fillOrigin_ == 0 ? 0.0f : 1.0f - fillAmount_;
            painter.drawSprite({x, area.y, w, area.height}, s, color(), {u, 0.0f, fillAmount_, 1.0f});
            break;
        }
        case FillMethod::Vertical: {
            const float h = area.height * fillAmount_;
            const float y = fillOrigin_ == 0 ? area.y : area.yMax() - h;
            const float v = fillOrigin_ == 0 ? 0.0f : 1.0f - fillAmount_;
            painter.drawSprite({area.x, y, area.width, h}, s, color(), {0.0f, v, 1.0f, fillAmount_});
            break;
        }
        case FillMethod::Radial360:
            painter.drawSpriteRadial(area, s, color(), fillAmount_, fillOrigin_, fillClockwise_);
            break;
    }
}

}  // namespace engine
