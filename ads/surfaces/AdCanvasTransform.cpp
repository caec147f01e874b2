/*
 * Keeps world position, turn and scale for objects of the 3D scene. The three setters pass their
 * value through one shared finite check before storing it, and lookAtLevel works out a turn from
 * the stored position.
 */
#include "ads/surfaces/AdCanvasTransform.h"

#include <cmath>
#include <numbers>
#include <string>

#include "platform/engine/Log.h"

namespace mygame::sdk {

AdCanvasTransform& AdCanvasTransform::ensure(engine::GameObject& object) {
    if (auto* t = object.getComponent<AdCanvasTransform>()) return *t;
    return object.addComponent<AdCanvasTransform>();
}

std::unique_ptr<engine::Component> AdCanvasTransform::clone() const {
    auto copy = std::make_unique<AdCanvasTransform>();
    copy->position_ = position_;
    copy->euler_ = euler_;
    copy->scale_ = scale_;
    return copy;
}

// True means "drop it": one bad component refuses the whole vector, and the caller keeps its old
// value.
bool AdCanvasTransform::refuse(const char* what, engine::Vector3 v) const {
    if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) return false;
    engine::Log::warning(std::string("AdCanvasTransform.") + what + " of '" + gameObject().name() +
                         "': not a finite value; not changed");
    return true;
}

void AdCanvasTransform::setPosition(engine::Vector3 position) {
    if (!refuse("position", position)) position_ = position;
}

void AdCanvasTransform::setEulerAngles(engine::Vector3 euler) {
    if (!refuse("eulerAngles", euler)) euler_ = euler;
}

void AdCanvasTransform::setLocalScale(engine::Vector3 scale) {
    if (!refuse("localScale", scale)) scale_ = scale;
}

void AdCanvasTransform::lookAtLevel(engine::Vector3 point) {
    const float dx = point.x - position_.x;
    const float dz = point.z - position_.z;
    // With no level direction atan2(0, 0) would answer 0 and swing the object round to +z.
    if (dx == 0.0f && dz == 0.0f) return;
    // dx comes first so that the angle is measured from +z: dx 1, dz 0 gives 90; dx 0, dz -1 gives
    // 180.
    const float yaw = static_cast<float>(std::atan2(dx, dz) * 180.0 / std::numbers::pi);
    euler_ = {0.0f, yaw, 0.0f};
}

}  // namespace mygame::sdk
