/*
 * Works out how many equal cells fit in a line and places the children in them. The two calculate
 * methods report the size wanted per axis through setTotals, and the two set methods then write to
 * the children. The vertical calculation of a flexible grid reads the current width, so the width
 * has to be settled before it runs. setLayoutVertical does the positioning on both axes, since the
 * column and row counts depend on both sizes.
 */
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/SceneChanges.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

void GridLayoutGroup::setConstraintCount(int count) {
    SceneChanges::valuesChanged();  // layout reads it
    if (count < 1) {
        Log::error("GridLayoutGroup.constraintCount " + std::to_string(count) + " refused");
        return;
    }
    // Stays at 1 or more, because the count is used as a divisor when lines are worked out.
    constraintCount_ = count;
}

namespace {
// Number of lines of b cells needed for a cells: 7 children in lines of 3 give (7 + 3 - 1) / 3 =
// 3.
int ceilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }
}  // namespace

void GridLayoutGroup::calculateLayoutInputHorizontal() {
    const int n = static_cast<int>(rectChildren().size());
    int minColumns = 1, preferredColumns = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount_;
    } else if (constraint_ == Constraint::FixedRowCount) {
        minColumns = preferredColumns = std::max(1, ceilDiv(n, constraintCount_));
    } else {
        // A flexible grid can shrink to one column but prefers a nearly square shape: 7 children
        // give a root of about 2.65, so 3 columns.
        preferredColumns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n)))));
    }
    const float pad = static_cast<float>(padding().horizontal());
    // Each column brings one spacing, and the last one is taken off again: 3 columns of 100 with
    // spacing 10 need 330 - 10 = 320 plus padding.
    setTotals(0, {pad + (cellSize_.x + spacing_.x) * static_cast<float>(minColumns) - spacing_.x,
                  pad + (cellSize_.x + spacing_.x) * static_cast<float>(preferredColumns) - spacing_.x, 0.0f});
}

void GridLayoutGroup::calculateLayoutInputVertical() {
    const int n = static_cast<int>(rectChildren().size());
    int rows = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        rows = std::max(1, ceilDiv(n, constraintCount_));
    } else if (constraint_ == Constraint::FixedRowCount) {
        rows = constraintCount_;
    } else {
        const float width = rectTransform().rect().width;
        const float step = cellSize_.x + spacing_.x;
        // One spacing is added to the width because the last cell has none after it: 320 wide,
        // cells 100, spacing 10 and no padding give 330 / 110 = 3. The extra 0.001 keeps an exact
        // fit from losing a column to rounding. A step of zero or less would break the division,
        // so one row is assumed.
        const int perRow = step <= 0.0f ? std::max(1, n)
                                        : std::max(1, static_cast<int>(std::floor((width - static_cast<float>(padding().horizontal()) +
                                                                                   spacing_.x + 0.001f) / step)));
        rows = std::max(1, ceilDiv(n, perRow));
    }
    const float pad = static_cast<float>(padding().vertical());
    const float h = pad + (cellSize_.y + spacing_.y) * static_cast<float>(rows) - spacing_.y;
    setTotals(1, {h, h, 0.0f});
}

void GridLayoutGroup::setLayoutHorizontal() {
    // Cells are placed once both sizes are known (setLayoutVertical); only the widths are set here.
    for (RectTransform* child : rectChildren()) {
        child->setSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, cellSize_.x);
    }
}

void GridLayoutGroup::setLayoutVertical() {
    const auto children = rectChildren();
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    const Rect r = rectTransform().rect();
    const auto fitting = [](float space, float pad, float cell, float gap) {
        const float step = cell + gap;
        return step <= 0.0f ? INT_MAX : std::max(1, static_cast<int>(std::floor((space - pad + gap + 0.001f) / step)));
    };
    int columns = fitting(r.width, static_cast<float>(padding().horizontal()), cellSize_.x, spacing_.x);
    int rows = fitting(r.height, static_cast<float>(padding().vertical()), cellSize_.y, spacing_.y);
    if (constraint_ == Constraint::FixedColumnCount) {
        columns = constraintCount_;
        rows = ceilDiv(n, columns);
    } else if (constraint_ == Constraint::FixedRowCount) {
        rows = constraintCount_;
        columns = ceilDiv(n, rows);
    }
    // Relies on the order of Corner: an odd value is a right corner, and a value of 2 or 3 is a
    // lower one.
    const int cornerX = static_cast<int>(startCorner_) % 2;
    const int cornerY = static_cast<int>(startCorner_) / 2;
    int perLine, usedX, usedY;
    if (startAxis_ == Axis::Horizontal) {
        perLine = std::max(1, columns);
        // The used counts are limited by the number of children, so that a short grid is aligned
        // by the cells it fills and not by the room it has.
        usedX = std::clamp(columns, 1, n);
        usedY = std::clamp(rows, 1, ceilDiv(n, perLine));
    } else {
        perLine = std::max(1, rows);
        usedY = std::clamp(rows, 1, n);
        usedX = std::clamp(columns, 1, ceilDiv(n, perLine));
    }
    const float needX = static_cast<float>(usedX) * cellSize_.x + static_cast<float>(usedX - 1) * spacing_.x;
    const float needY = static_cast<float>(usedY) * cellSize_.y + static_cast<float>(usedY - 1) * spacing_.y;
    const float startX = startOffset(0, needX);
    const float startY = startOffset(1, needY);
    for (int i = 0; i < n; ++i) {
        int x = startAxis_ == Axis::Horizontal ? i % perLine : i / perLine;
        int y = startAxis_ == Axis::Horizontal ? i / perLine : i % perLine;
        // Mirrors the cell index for a right or lower start corner: with 3 used columns, column 0
        // becomes 2.
        if (cornerX == 1) x = usedX - 1 - x;
        if (cornerY == 1) y = usedY - 1 - y;
        setChildAlongAxis(*children[static_cast<size_t>(i)], 0, startX + (cellSize_.x + spacing_.x) * static_cast<float>(x), cellSize_.x);
        setChildAlongAxis(*children[static_cast<size_t>(i)], 1, startY + (cellSize_.y + spacing_.y) * static_cast<float>(y), cellSize_.y);
    }
}

}  // namespace engine
