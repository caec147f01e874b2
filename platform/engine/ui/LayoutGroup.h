#pragma once
// The base of the layout groups: padding, child alignment, the group's own sizes as its last input
// calculation found them, and the placing of children along an axis.
#include <vector>

#include "platform/engine/ui/Geometry.h"
#include "platform/engine/SceneChanges.h"
#include "platform/engine/ui/LayoutController.h"
#include "platform/engine/ui/LayoutUtility.h"

namespace engine {

class RectTransform;

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

class LayoutGroup : public LayoutController {
public:
    static constexpr uint32_t kComponentKinds = LayoutController::kComponentKinds | KindLayoutGroup;
    uint32_t componentKinds() const override { return kComponentKinds; }
    RectOffset padding() const { return padding_; }
    void setPadding(RectOffset padding) { padding_ = padding; SceneChanges::valuesChanged(); }
    TextAnchor childAlignment() const { return childAlignment_; }
    void setChildAlignment(TextAnchor anchor) { childAlignment_ = anchor; SceneChanges::valuesChanged(); }

    // The group's own sizes, as its last input calculation found them.
    LayoutSizes totals(int axis) const { return totals_[axis == 0 ? 0 : 1]; }

    // Recomputes this group now: both inputs, then both placements.
    void rebuild();

protected:
    // The children laid out: active, with a RectTransform, not ignoring layout.
    std::vector<RectTransform*> rectChildren() const;
    void setTotals(int axis, LayoutSizes sizes) { totals_[axis == 0 ? 0 : 1] = sizes; }
    // Where a block of `requiredSpace` (padding excluded) starts along the axis, by the alignment.
    float startOffset(int axis, float requiredSpace) const;
    float alignmentOnAxis(int axis) const;
    // Anchors the child at the left (axis 0) or top (axis 1) edge, `pos` in, `size` long.
    static void setChildAlongAxis(RectTransform& child, int axis, float pos, float size);

private:
    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    LayoutSizes totals_[2];
};

}  // namespace engine
