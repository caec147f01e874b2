/*
 * Works out an element's sizes in layers: a group's totals or else its graphics, then the
 * LayoutElement's values on top. Group totals are those of its last calculation, so that must have
 * run first for the answer to be current.
 */
#include "platform/engine/ui/LayoutUtility.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/LayoutElement.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

LayoutSizes LayoutUtility::sizes(const RectTransform& rect, int axis) {
    const GameObject& g = rect.gameObject();
    LayoutSizes s;
    bool fromGroup = false;
    const auto enabled = [](const Component& c) { return c.enabled(); };
    // An enabled group shuts out the graphics even if its totals are 0.
    if (const LayoutGroup* group = g.firstComponent<LayoutGroup>(enabled)) {
        s = group->totals(axis);
        fromGroup = true;
    }
    if (!fromGroup) {
        g.forEachComponent<Graphic>([&](const Graphic& graphic) {
            if (!graphic.enabled()) return;
            const Vector2 p = graphic.preferredSize();
            // The largest graphic counts, not the sum: 40 and 60 give 60.
            s.preferred = std::max(s.preferred, axis == 0 ? p.x : p.y);
        });
    }
    if (const LayoutElement* e = g.firstComponent<LayoutElement>(enabled)) {
        const float min = axis == 0 ? e->minWidth() : e->minHeight();
        const float preferred = axis == 0 ? e->preferredWidth() : e->preferredHeight();
        const float flexible = axis == 0 ? e->flexibleWidth() : e->flexibleHeight();
        // Each value is replaced separately, and 0 is a real override.
        if (min >= 0.0f) s.min = min;
        if (preferred >= 0.0f) s.preferred = preferred;
        if (flexible >= 0.0f) s.flexible = flexible;
    }
    // A minimum of 50 with a preferred size of 30 gives a preferred size of 50.
    s.preferred = std::max(s.preferred, s.min);
    return s;
}

}  // namespace engine
