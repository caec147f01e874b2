/*
 * Holds the settings of a grid whose cell size comes from the group and not from the children.
 * Each setter reports to SceneChanges, because the layout passes read these values. The passes
 * come in a calculate and a set step per axis, and the final positions are written in the vertical
 * set step.
 */
#pragma once
// Children in cells of one size, filled row by row (or column by column) from a start corner.
#include "platform/engine/ui/Geometry.h"
#include "platform/engine/SceneChanges.h"
#include "platform/engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup final : public LayoutGroup {
public:
    // The order matters: setLayoutVertical gets right from the value modulo 2 and lower from the
    // value divided by 2.
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize() const { return cellSize_; }
    void setCellSize(Vector2 size) { cellSize_ = size; SceneChanges::valuesChanged(); }
    Vector2 spacing() const { return spacing_; }
    void setSpacing(Vector2 spacing) { spacing_ = spacing; SceneChanges::valuesChanged(); }
    Corner startCorner() const { return startCorner_; }
    void setStartCorner(Corner corner) { startCorner_ = corner; SceneChanges::valuesChanged(); }
    Axis startAxis() const { return startAxis_; }
    void setStartAxis(Axis axis) { startAxis_ = axis; SceneChanges::valuesChanged(); }
    Constraint constraint() const { return constraint_; }
    void setConstraint(Constraint constraint) { constraint_ = constraint; SceneChanges::valuesChanged(); }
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
    // Ignored while the constraint is Flexible; otherwise it is the fixed number of columns or
    // rows.
    int constraintCount_ = 2;
};

}  // namespace engine
