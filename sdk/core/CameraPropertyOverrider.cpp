/*
 * Computes a camera's normalised rectangle from the device's safe area and applies it once at
 * start. awake finds the camera, start calls UpdateCameraProperty, and that asks SafeSize for the
 * rectangle when the safe area is wanted.
 */
#include "sdk/core/CameraPropertyOverrider.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/Camera.h"

namespace mygame::sdk {

void CameraPropertyOverrider::awake() {
    if (!myCamera.get()) myCamera = gameObject().getComponent<engine::Camera>();
}

void CameraPropertyOverrider::start() { UpdateCameraProperty(); }

engine::Rect CameraPropertyOverrider::RectSize() const {
    const engine::Camera* camera = myCamera.get();
    return camera ? camera->rect() : engine::Rect{0.0f, 0.0f, 1.0f, 1.0f};
}

std::optional<engine::Rect> CameraPropertyOverrider::SafeSize() const {
    const float screenW = static_cast<float>(engine::Screen::width());
    const float screenH = static_cast<float>(engine::Screen::height());
    const engine::SafeArea safe = engine::Screen::safeArea();
    // Written as negated comparisons so that a NaN size is refused along with zero and negative
    // ones, before the divisions below.
    if (!(screenW > 0.0f) || !(screenH > 0.0f) || !(safe.width > 0.0f) || !(safe.height > 0.0f)) return std::nullopt;
    const float sw = safe.width / screenW;
    const float sh = safe.height / screenH;
    const engine::Rect base = useFullSize ? engine::Rect{0.0f, 0.0f, 1.0f, 1.0f} : RectSize();
    // On a 1000 x 2000 screen with safe area (0, 100, 1000, 1800) and the whole screen as base,
    // this gives (0, 0.05, 1, 0.9).
    return engine::Rect{safe.x / screenW + base.x * sw, safe.y / screenH + base.y * sh, sw * base.width,
                        sh * base.height};
}

void CameraPropertyOverrider::UpdateCameraProperty(engine::Rect /*offset*/) {
    engine::Camera* camera = myCamera.get();
    if (!camera) return;
    if (isSafeAreaCamera) {
        if (const auto safe = SafeSize()) camera->setRect(*safe);
    } else if (useFullSize) {
        camera->setRect({0.0f, 0.0f, 1.0f, 1.0f});
    }
}

}  // namespace mygame::sdk
