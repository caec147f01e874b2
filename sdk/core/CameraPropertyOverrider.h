#pragma once
// Fits a camera to the device on its first frame: to the screen's safe area, to the whole screen, or
// leaves it as it is. Main thread only.
#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Geometry.h"

namespace engine {
class Camera;
}

namespace mygame::sdk {

class CameraPropertyOverrider : public engine::Component {
public:
    void awake() override;
    void start() override;

    // With isSafeAreaCamera the camera's rectangle becomes SafeSize(); else with useFullSize the whole
    // screen; else it keeps its own. A screen or safe area of no size leaves the camera as it is.
    // `offset` is not used.
    void UpdateCameraProperty(engine::Rect offset = {});

    // The camera's own rectangle (the whole screen without a camera).
    engine::Rect RectSize() const;
    // The safe area (x, y, w, h) of a W x H screen in normalised coordinates, scaled into the base
    // rectangle (the whole screen with useFullSize, else the camera's own):
    // (x/W + bx*sw, y/H + by*sh, sw*bw, sh*bh) with sw = w/W, sh = h/H. None for a size of 0.
    std::optional<engine::Rect> SafeSize() const;

    bool isSafeAreaCamera = true;
    bool useFullSize = true;
    engine::Weak<engine::Camera> myCamera;  // taken from the same object when not set
};

}  // namespace mygame::sdk
