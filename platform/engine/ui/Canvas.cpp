/*
 * Decides where a canvas stands among its ancestors and, for a root, writes the rectangle its tree
 * is laid out in. The walks up the parents skip disabled canvases, so switching one off can make a
 * nested canvas a root. The scale factor is resolved at that root, and driveRootTransform divides
 * the screen by it.
 */
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/SceneChanges.h"

#include <cmath>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

namespace {
bool isEnabled(const Component& c) { return c.enabled(); }
}  // namespace

void Canvas::awake() { RectTransform::ensure(gameObject()); }

void Canvas::setWorldCamera(Camera* camera) { worldCamera_ = camera; }

Camera* Canvas::eventCamera() const {
    return renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera_.get() : nullptr;
}

bool Canvas::isRootCanvas() const {
    for (const GameObject* g = gameObject().parent(); g; g = g->parent())
        if (g->firstComponent<Canvas>(isEnabled)) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* top = this;
    for (const GameObject* g = gameObject().parent(); g; g = g->parent())
        if (Canvas* c = g->firstComponent<Canvas>(isEnabled)) top = c;
    return top;
}

float Canvas::scaleFactor() const {
    // The recursion is one level deep, because rootCanvas() returns a canvas with no enabled
    // canvas above it.
    if (!isRootCanvas()) return const_cast<Canvas*>(this)->rootCanvas()->scaleFactor();
    if (CanvasScaler* s = gameObject().firstComponent<CanvasScaler>(isEnabled))
        return s->scaleFor(Screen::width(), Screen::height());
    return scaleFactor_;
}

void Canvas::setScaleFactor(float factor) {
    SceneChanges::valuesChanged();  // layout reads it
    if (!(factor > 0.0f) || !std::isfinite(factor)) {
        Log::error("Canvas.scaleFactor " + std::to_string(factor) + " refused");
        return;
    }
    scaleFactor_ = factor;
}

RectTransform& Canvas::rectTransform() { return RectTransform::ensure(gameObject()); }

void Canvas::driveRootTransform() {
    if (!isRootCanvas()) return;
    RectTransform& rt = rectTransform();
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    const float s = scaleFactor();
    const Vector2 pivot = rt.pivot();
    rt.setAnchors({0, 0}, {0, 0});
    // With both anchors in the bottom-left corner this is the pivot's own place: pivot 0.5, 0.5 on
    // 1920x1080 gives 960, 540.
    rt.setAnchoredPosition({pivot.x * w, pivot.y * h});
    // Size and scale cancel out: 1920 pixels at factor 2 become 960 units drawn at scale 2, which
    // still fill the screen.
    rt.setSizeDelta({w / s, h / s});
    rt.setLocalScale({s, s, 1.0f});
    rt.setLocalEulerAngles({0, 0, 0});
}

}  // namespace engine
