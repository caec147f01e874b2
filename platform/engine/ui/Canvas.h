#pragma once
// Canvas: the root of a drawn UI tree. A root canvas (one with no canvas above it) covers the screen:
// it drives its own RectTransform to the screen's size divided by its scale factor. Canvases are drawn
// and hit in sorting order (higher in front; equal orders by scene order, later in front). A canvas
// nested in another is drawn with its parent unless it overrides sorting, which makes it a layer of
// its own ordered by its own sorting order.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Geometry.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

class Camera;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas : public Component {
public:
    static constexpr uint32_t kComponentKinds = Component::kComponentKinds | KindCanvas;
    uint32_t componentKinds() const override { return kComponentKinds; }
    void awake() override;

    RenderMode renderMode() const { return renderMode_; }
    void setRenderMode(RenderMode mode) { renderMode_ = mode; }
    // The camera of a camera-mode canvas: events on this canvas carry it as their camera.
    Camera* worldCamera() const { return worldCamera_.get(); }
    void setWorldCamera(Camera* camera);
    // The camera pointer events on this canvas report: the world camera in camera mode, else none.
    Camera* eventCamera() const;

    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }
    bool overrideSorting() const { return overrideSorting_; }
    void setOverrideSorting(bool value) { overrideSorting_ = value; }

    // No enabled canvas on any ancestor object.
    bool isRootCanvas() const;
    // The top-most enabled canvas of this one's ancestors, or this one.
    Canvas* rootCanvas();

    // Screen pixels per canvas unit: from an enabled CanvasScaler on the same object, otherwise the
    // value set here (1 by default). A nested canvas answers its root's.
    float scaleFactor() const;
    // Values of 0 or below, or not finite, are refused with a log line.
    void setScaleFactor(float factor);

    RectTransform& rectTransform();

    // A root canvas writes the screen's rectangle into its RectTransform. Called before the tree is
    // measured; harmless at any time.
    void driveRootTransform();

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Weak<Camera> worldCamera_;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float scaleFactor_ = 1.0f;
};

}  // namespace engine
