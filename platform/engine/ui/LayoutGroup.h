#pragma once
// Automatic layout. Layout controllers (layout groups, content size fitters) are recomputed by the
// engine before input is delivered and after lateUpdate, and on demand: each controller's four steps
// (calculateLayoutInputHorizontal, calculateLayoutInputVertical, setLayoutHorizontal, setLayoutVertical),
// or LayoutRebuilder for a whole subtree. A frame pass computes inputs bottom-up and places top-down,
// first horizontally, then vertically.
//
// Along each axis an element has a minimum, a preferred and a flexible size: a LayoutElement's values
// where set (0 or above), else those of a layout group on it, else its graphics' preferred size (an
// image's sprite, a text's extent), else 0.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ui/Geometry.h"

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

// Overrides of an element's layout sizes; -1 leaves a value to the element.
class LayoutElement : public Component {
public:
    bool ignoreLayout = false;  // layout groups leave this element alone
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;
};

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

class LayoutController : public Component {
public:
    void onEnable() override;
    void onDisable() override;

    virtual void calculateLayoutInputHorizontal() {}
    virtual void calculateLayoutInputVertical() {}
    virtual void setLayoutHorizontal() {}
    virtual void setLayoutVertical() {}
    // A controller that sizes its own rectangle (placed before the groups on the same object).
    virtual bool controlsSelf() const { return false; }

    RectTransform& rectTransform() const;
};

class LayoutGroup : public LayoutController {
public:
    RectOffset padding() const { return padding_; }
    void setPadding(RectOffset padding) { padding_ = padding; }
    TextAnchor childAlignment() const { return childAlignment_; }
    void setChildAlignment(TextAnchor anchor) { childAlignment_ = anchor; }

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

// Children in a row (horizontal) or a column (vertical, from the top), `spacing` apart. With control of
// a child's size along an axis the group sets it (from the child's layout sizes and the space left); without
// it the child keeps its size. Force-expand gives every child a share of the spare room.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return spacing_; }
    void setSpacing(float spacing) { spacing_ = spacing; }
    bool childControlWidth() const { return control_[0]; }
    bool childControlHeight() const { return control_[1]; }
    void setChildControlWidth(bool v) { control_[0] = v; }
    void setChildControlHeight(bool v) { control_[1] = v; }
    bool childForceExpandWidth() const { return expand_[0]; }
    bool childForceExpandHeight() const { return expand_[1]; }
    void setChildForceExpandWidth(bool v) { expand_[0] = v; }
    void setChildForceExpandHeight(bool v) { expand_[1] = v; }

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    void calcAlongAxis(int axis);
    void setChildrenAlongAxis(int axis);

private:
    LayoutSizes childSizes(const RectTransform& child, int axis) const;
    bool vertical_;
    float spacing_ = 0.0f;
    bool control_[2] = {false, false};
    bool expand_[2] = {false, false};
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
    void calculateLayoutInputHorizontal() override { calcAlongAxis(0); }
    void calculateLayoutInputVertical() override { calcAlongAxis(1); }
    void setLayoutHorizontal() override { setChildrenAlongAxis(0); }
    void setLayoutVertical() override { setChildrenAlongAxis(1); }
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
    void calculateLayoutInputHorizontal() override { calcAlongAxis(0); }
    void calculateLayoutInputVertical() override { calcAlongAxis(1); }
    void setLayoutHorizontal() override { setChildrenAlongAxis(0); }
    void setLayoutVertical() override { setChildrenAlongAxis(1); }
};

// Children in cells of one size, filled row by row (or column by column) from a start corner.
class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize() const { return cellSize_; }
    void setCellSize(Vector2 size) { cellSize_ = size; }
    Vector2 spacing() const { return spacing_; }
    void setSpacing(Vector2 spacing) { spacing_ = spacing; }
    Corner startCorner() const { return startCorner_; }
    void setStartCorner(Corner corner) { startCorner_ = corner; }
    Axis startAxis() const { return startAxis_; }
    void setStartAxis(Axis axis) { startAxis_ = axis; }
    Constraint constraint() const { return constraint_; }
    void setConstraint(Constraint constraint) { constraint_ = constraint; }
    int constraintCount() const { return constraintCount_; }
    // Below 1: refused with a log line.
    void setConstraintCount(int count);

    void calculateLayoutInputHorizontal() override;
    void calculateLayoutInputVertical() override;
    void setLayoutHorizontal() override;
    void setLayoutVertical() override;

private:
    Vector2 cellSize_{100.0f, 100.0f};
    Vector2 spacing_{};
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

// Sizes its own rectangle to its content's minimum or preferred size (a layout group or graphics on the
// same object), per axis.
class ContentSizeFitter final : public LayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit() const { return fit_[0]; }
    FitMode verticalFit() const { return fit_[1]; }
    void setHorizontalFit(FitMode mode) { fit_[0] = mode; }
    void setVerticalFit(FitMode mode) { fit_[1] = mode; }

    void setLayoutHorizontal() override { fit(0); }
    void setLayoutVertical() override { fit(1); }
    bool controlsSelf() const override { return true; }

private:
    void fit(int axis);
    FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

class LayoutRebuilder {
public:
    // Recomputes every active layout controller in `root`'s subtree now, as a frame's pass does.
    static void forceRebuildLayoutImmediate(RectTransform& root);
    // The same over every active layout controller of the scene.
    static void rebuildAll();
};

}  // namespace engine
