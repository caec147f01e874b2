#pragma once
// The layout sizes of an element. Along each axis an element has a minimum, a preferred and a flexible
// size: a LayoutElement's values where set (0 or above), else those of a layout group on it, else its
// graphics' preferred size (an image's sprite, a text's extent), else 0.
namespace engine {

class RectTransform;

// The layout sizes of an element along an axis (0 horizontal, 1 vertical).
struct LayoutSizes {
    float min = 0.0f;
    float preferred = 0.0f;
    float flexible = 0.0f;
};

class LayoutUtility {
public:
    static LayoutSizes sizes(const RectTransform& rect, int axis);
    static float preferredSize(const RectTransform& rect, int axis) { return sizes(rect, axis).preferred; }
};

}  // namespace engine
