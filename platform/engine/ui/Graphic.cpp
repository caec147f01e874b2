/*
 * Implements the base behaviour of drawn elements: RectTransform::ensure backs both awake and
 * rectTransform, colours are checked before storing, and the default painting is a flat fill.
 */
#include "platform/engine/ui/Graphic.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UIPainter.h"

namespace engine {

void Graphic::awake() { RectTransform::ensure(gameObject()); }

void Graphic::copyGraphicTo(Graphic& copy) const {
    copy.color_ = color_;
    copy.raycastTarget_ = raycastTarget_;
}

void Graphic::setColor(const Color& color) {
    if (!color.isFinite()) {
        Log::error("Graphic.color of '" + name() + "': value not finite; refused");
        return;
    }
    color_ = color;
}

RectTransform& Graphic::rectTransform() const { return RectTransform::ensure(gameObject()); }

Canvas* Graphic::canvas() const {
    // A disabled canvas does not end the walk: an element under a disabled inner canvas gets the
    // enabled outer one.
    for (const GameObject* g = &gameObject(); g; g = g->parent())
        if (Canvas* c = g->firstComponent<Canvas>([](const Canvas& canvas) { return canvas.enabled(); })) return c;
    return nullptr;
}

void Graphic::paint(UIPainter& painter, const Rect& rect) const { painter.fillRect(rect, color_); }

}  // namespace engine
