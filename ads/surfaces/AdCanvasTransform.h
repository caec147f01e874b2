#pragma once
// The place, turn and scale of an object of the 3D scene (an in-scene ad board, or what a board faces).
// The engine's own transform is the screen-space RectTransform, so in-scene objects carry this one.
// Values are world values: a board stands where its position says, whatever its parent. Angles are
// degrees; a yaw of 0 faces +z, 90 faces +x. Main thread only.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Geometry.h"

namespace mygame::sdk {

class AdCanvasTransform : public engine::Component {
public:
    // The object's transform, added when it has none.
    static AdCanvasTransform& ensure(engine::GameObject& object);

    std::unique_ptr<engine::Component> clone() const override;

    engine::Vector3 position() const { return position_; }
    engine::Vector3 eulerAngles() const { return euler_; }
    engine::Vector3 localScale() const { return scale_; }
    // Values that are not finite are refused with a log line.
    void setPosition(engine::Vector3 position);
    void setEulerAngles(engine::Vector3 euler);
    void setLocalScale(engine::Vector3 scale);

    // Turns about the vertical axis only, to face `point` (its height is ignored). A point straight
    // above or below leaves the turn as it is.
    void lookAtLevel(engine::Vector3 point);

private:
    bool refuse(const char* what, engine::Vector3 v) const;

    engine::Vector3 position_{};
    engine::Vector3 euler_{};
    engine::Vector3 scale_{1.0f, 1.0f, 1.0f};
};

}  // namespace mygame::sdk
