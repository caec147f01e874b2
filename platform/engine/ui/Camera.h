#pragma once
// A camera, as far as the UI needs one: canvases in camera mode name theirs, and pointer events carry
// the camera of the canvas they hit. The scene has no 3D transforms: a camera is orthographic, sits
// at the world origin and shows `orthographicSize` world units from the screen's centre to its top.
#include "platform/engine/Component.h"
#include "platform/engine/ui/Geometry.h"

namespace engine {

class Camera : public Component {
public:
    float orthographicSize() const { return orthographicSize_; }
    // Sizes of 0 or below, or not finite, are refused with a log line.
    void setOrthographicSize(float size);
    float depth() const { return depth_; }
    void setDepth(float depth) { depth_ = depth; }
    // The part of the screen the camera draws into, normalised 0 to 1 from the bottom-left corner
    // (default the whole screen). Kept for the components that fit it to the safe area; a value that is
    // not finite is refused with a log line.
    Rect rect() const { return rect_; }
    void setRect(Rect rect);

    // The first active and enabled camera whose object is tagged "MainCamera"; null when none is.
    static Camera* main();

    // World units to screen pixels (origin bottom-left) and back, for the current screen.
    Vector2 worldToScreenPoint(Vector3 world) const;
    Vector3 screenToWorldPoint(Vector2 screen) const;

private:
    float orthographicSize_ = 5.0f;
    float depth_ = 0.0f;
    Rect rect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
