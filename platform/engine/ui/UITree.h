#pragma once
// The drawn UI, measured: every canvas layer with its graphics in drawing order. Shared by the
// raycaster and the rasteriser; internal to platform/engine/ui.
#include <vector>

#include "platform/engine/ui/Geometry.h"

namespace engine {
class Canvas;
class Graphic;
}  // namespace engine

namespace engine::ui_detail {

struct UIElement {
    Graphic* graphic = nullptr;
    Affine2D toScreen;  // the element's local space to screen pixels
    Rect rect;          // its rectangle in local space
    float alpha = 1.0f; // canvas-group alpha
    bool raycastable = false;
};

struct UILayer {
    Canvas* canvas = nullptr;
    int sortingOrder = 0;
    std::vector<UIElement> elements;  // back to front
};

// Layers back to front: by sorting order, then in scene order (depth first, parents before children).
std::vector<UILayer> collectLayers();

}  // namespace engine::ui_detail
