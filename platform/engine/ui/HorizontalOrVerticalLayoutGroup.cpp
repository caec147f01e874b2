/*
 * Lays out children in a line, with one code path for rows and columns. calcAlongAxis adds up the
 * children's sizes along the line, or takes the largest across it, and stores the result with
 * setTotals. setChildrenAlongAxis reads those totals back to share out the space, so the
 * calculation for an axis must run before its placement. Both take child sizes from childSizes,
 * which keeps them consistent.
 */
#include "platform/engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "platform/engine/ui/LayoutUtility.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

LayoutSizes HorizontalOrVerticalLayoutGroup::childSizes(const RectTransform& child, int axis) const {
    LayoutSizes s;
    if (!control_[axis]) {
        const Rect r = child.rect();
        // Without control the current size is both minimum and preferred, so the slot never
        // shrinks below what the child occupies.
        s.min = s.preferred = axis == 0 ? r.width : r.height;
    } else {
        s = LayoutUtility::sizes(child, axis);
    }
    if (expand_[axis]) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

void HorizontalOrVerticalLayoutGroup::calcAlongAxis(int axis) {
    const float pad = static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
    // For a row this is true on axis 1, for a column on axis 0.
    const bool across = vertical_ != (axis == 1);  // the axis the children are not lined up along
    LayoutSizes total{pad, pad, 0.0f};
    const auto children = rectChildren();
    for (RectTransform* child : children) {
        const LayoutSizes s = childSizes(*child, axis);
        if (across) {
            total.min = std::max(total.min, s.min + pad);
            total.preferred = std::max(total.preferred, s.preferred + pad);
            total.flexible = std::max(total.flexible, s.flexible);
        } else {
            total.min += s.min + spacing_;
            total.preferred += s.preferred + spacing_;
            total.flexible += s.flexible;
        }
    }
    // Spacing was added after every child, so the one after the last is removed; with no children
    // there is none to remove.
    if (!across && !children.empty()) {
        total.min -= spacing_;
        total.preferred -= spacing_;
    }
    total.preferred = std::max(total.preferred, total.min);
    setTotals(axis, total);
}

void HorizontalOrVerticalLayoutGroup::setChildrenAlongAxis(int axis) {
    const Rect r = rectTransform().rect();
    const float size = axis == 0 ? r.width : r.height;
    const float pad = static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
    const bool across = vertical_ != (axis == 1);
    const auto children = rectChildren();
    if (across) {
        const float inner = size - pad;
        for (RectTransform* child : children) {
            const LayoutSizes s = childSizes(*child, axis);
            // A flexible child fills the inner space, others stop at their preferred size: inner
            // 80, minimum 20 and preferred 50 give 50, or 80 when flexible.
            const float required = std::clamp(inner, s.min, std::max(s.min, s.flexible > 0.0f ? size : s.preferred));
            const float start = startOffset(axis, required);
            if (control_[axis]) {
                setChildAlongAxis(*child, axis, start, required);
            } else {
                const Rect cr = child->rect();
                const float own = axis == 0 ? cr.width : cr.height;
                setChildAlongAxis(*child, axis, start + (required - own) * alignmentOnAxis(axis), own);
            }
        }
        return;
    }
    const LayoutSizes total = totals(axis);
    float pos = static_cast<float>(axis == 0 ? padding().left : padding().top);
    float perFlexible = 0.0f;
    const float surplus = size - total.preferred;
    if (surplus > 0.0f) {
        // The total includes padding, which is taken off to leave the extent of the children
        // alone. With flexible children the surplus is split by weight instead: 100 spare over a
        // total weight of 2 gives 50 per unit.
        if (total.flexible == 0.0f) pos = startOffset(axis, total.preferred - pad);
        else perFlexible = surplus / total.flexible;
    }
    float t = 0.0f;
    // How far the sizes go from minimum to preferred: totals of 100 and 300 in a size of 200 give
    // 0.5, so a child of 20 to 60 gets 40. Equal totals would divide by zero and keep t at 0.
    if (total.min != total.preferred) t = std::clamp((size - total.min) / (total.preferred - total.min), 0.0f, 1.0f);
    for (RectTransform* child : children) {
        const LayoutSizes s = childSizes(*child, axis);
        const float slot = s.min + (s.preferred - s.min) * t + s.flexible * perFlexible;
        if (control_[axis]) {
            setChildAlongAxis(*child, axis, pos, slot);
        } else {
            const Rect cr = child->rect();
            const float own = axis == 0 ? cr.width : cr.height;
            setChildAlongAxis(*child, axis, pos + (slot - own) * alignmentOnAxis(axis), own);
        }
        pos += slot + spacing_;
    }
}

}  // namespace engine
