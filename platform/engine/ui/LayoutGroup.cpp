/*
 * Holds the arithmetic that layout groups share: which children take part, where a block of them
 * starts and how one child is pinned to an edge. The offset from startOffset is measured from the
 * left or top edge, the same edges setChildAlongAxis places from.
 */
#include "platform/engine/ui/LayoutGroup.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/LayoutElement.h"
#include "platform/engine/ui/LayoutRebuilder.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

// Covers the whole subtree, so controllers on descendants are recomputed too.
void LayoutGroup::rebuild() { LayoutRebuilder::forceRebuildLayoutImmediate(rectTransform()); }

std::vector<RectTransform*> LayoutGroup::rectChildren() const {
    std::vector<RectTransform*> out;
    const GameObject& g = gameObject();
    for (size_t i = 0; i < g.childCount(); ++i) {
        GameObject* c = g.child(i);
        if (!c->activeInHierarchy()) continue;
        RectTransform* rt = RectTransform::of(*c);
        if (!rt) continue;
        const bool ignore =
            c->firstComponent<LayoutElement>([](const LayoutElement& e) { return e.enabled() && e.ignoreLayout(); });
        if (!ignore) out.push_back(rt);
    }
    return out;
}

float LayoutGroup::alignmentOnAxis(int axis) const {
    // The anchor's value is read as row * 3 + column. Value 5 gives column 2, so 1.0 along x, and
    // row 1, so 0.5 along y.
    const int i = static_cast<int>(childAlignment_);
    // Along y, 0 is the top: children are placed from the top edge down.
    return axis == 0 ? static_cast<float>(i % 3) * 0.5f : static_cast<float>(i / 3) * 0.5f;
}

float LayoutGroup::startOffset(int axis, float requiredSpace) const {
    const float padded = requiredSpace + static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
    const Rect r = rectTransform().rect();
    // With a width of 200, padding of 10 on each side and 100 required, the surplus is 80, so a
    // centred block starts at 10 + 40 = 50. When the content is too long the surplus is negative
    // and a centred block starts before the padding.
    const float surplus = (axis == 0 ? r.width : r.height) - padded;
    return static_cast<float>(axis == 0 ? padding_.left : padding_.top) + surplus * alignmentOnAxis(axis);
}

void LayoutGroup::setChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    child.setInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

}  // namespace engine
