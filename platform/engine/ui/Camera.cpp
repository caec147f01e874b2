/*
 * Holds the view settings of an orthographic camera and converts between world units and screen
 * pixels. Both conversions use one scale for x and y, taken from the screen height, and place the
 * world origin at the screen's centre.
 */
#include "platform/engine/ui/Camera.h"

#include <cmath>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"

namespace engine {

void Camera::setOrthographicSize(float size) {
    // Written as a negated comparison so that NaN is refused too. The conversions divide by this
    // size or by a scale made from it, so it must stay positive.
    if (!(size > 0.0f) || !std::isfinite(size)) {
        Log::error("Camera.orthographicSize " + std::to_string(size) + " refused");
        return;
    }
    orthographicSize_ = size;
}

void Camera::setRect(Rect rect) {
    if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.width) ||
        !std::isfinite(rect.height)) {
        Log::error("Camera.rect refused: not finite");
        return;
    }
    rect_ = rect;
}

Camera* Camera::main() {
    // The first active and enabled camera wins, in the order the tag search gives.
    for (GameObject* g : GameObject::findGameObjectsWithTag("MainCamera"))
        for (Camera* c : g->getComponents<Camera>())
            if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

Vector2 Camera::worldToScreenPoint(Vector3 world) const {
    // The size is half the visible height: at 1080 pixels and size 5 a unit is 108 pixels, so
    // world y 1 lands on 648.
    const float pixelsPerUnit = static_cast<float>(Screen::height()) * 0.5f / orthographicSize_;
    return {static_cast<float>(Screen::width()) * 0.5f + world.x * pixelsPerUnit,
            static_cast<float>(Screen::height()) * 0.5f + world.y * pixelsPerUnit};
}

Vector3 Camera::screenToWorldPoint(Vector2 screen) const {
    // The inverse of worldToScreenPoint; depth was not kept there, so z comes back as 0.
    const float pixelsPerUnit = static_cast<float>(Screen::height()) * 0.5f / orthographicSize_;
    return {(screen.x - static_cast<float>(Screen::width()) * 0.5f) / pixelsPerUnit,
            (screen.y - static_cast<float>(Screen::height()) * 0.5f) / pixelsPerUnit, 0.0f};
}

}  // namespace engine
