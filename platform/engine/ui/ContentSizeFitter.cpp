/*
 * Writes the measured minimum or preferred size of its own rectangle back to it, one axis at a
 * time, and leaves an unconstrained axis untouched.
 */
#include "platform/engine/ui/ContentSizeFitter.h"

#include "platform/engine/ui/LayoutUtility.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::fit(int axis) {
    const FitMode mode = fit_[axis];
    if (mode == FitMode::Unconstrained) return;
    RectTransform& rt = rectTransform();
    const LayoutSizes s = LayoutUtility::sizes(rt, axis);
    rt.setSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                                 mode == FitMode::MinSize ? s.min : s.preferred);
}

}  // namespace engine
