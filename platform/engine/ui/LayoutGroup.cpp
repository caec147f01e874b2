#include "platform/engine/ui/LayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UIRuntime.h"

namespace engine {

namespace ui_detail {

// One pass over `controllers` (active ones only): inputs bottom-up, placements top-down (a controller
// that sizes its own rectangle before the groups on the same object), horizontally then vertically.
void runLayoutPass(std::vector<LayoutController*> controllers) {
    std::erase_if(controllers, [](LayoutController* c) { return !c || !c->isActiveAndEnabled(); });
    if (controllers.empty()) return;
    struct Entry {
        Weak<LayoutController> controller;
        int depth;
    };
    std::vector<Entry> entries;
    entries.reserve(controllers.size());
    for (LayoutController* c : controllers) {
        int depth = 0;
        for (const GameObject* g = c->gameObject().parent(); g; g = g->parent()) ++depth;
        entries.push_back({c, depth});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.controller->controlsSelf() && !b.controller->controlsSelf();
    });
    auto each = [&](bool topDown, auto&& fn) {
        const auto run = [&](Entry& e) {
            if (LayoutController* c = e.controller.get(); c && c->isActiveAndEnabled()) fn(*c);
        };
        if (topDown) std::for_each(entries.begin(), entries.end(), run);
        else std::for_each(entries.rbegin(), entries.rend(), run);
    };
    each(false, [](LayoutController& c) { c.calculateLayoutInputHorizontal(); });
    each(true, [](LayoutController& c) { c.setLayoutHorizontal(); });
    each(false, [](LayoutController& c) { c.calculateLayoutInputVertical(); });
    each(true, [](LayoutController& c) { c.setLayoutVertical(); });
}

}  // namespace ui_detail

// ---------------------------------------------------------------------------------------------

LayoutSizes LayoutUtility::sizes(const RectTransform& rect, int axis) {
    const GameObject& g = rect.gameObject();
    LayoutSizes s;
    bool fromGroup = false;
    for (LayoutGroup* group : g.getComponents<LayoutGroup>())
        if (group->enabled()) {
            s = group->totals(axis);
            fromGroup = true;
            break;
        }
    if (!fromGroup) {
        for (Graphic* graphic : g.getComponents<Graphic>()) {
            if (!graphic->enabled()) continue;
            const Vector2 p = graphic->preferredSize();
            s.preferred = std::max(s.preferred, axis == 0 ? p.x : p.y);
        }
    }
    for (LayoutElement* e : g.getComponents<LayoutElement>()) {
        if (!e->enabled()) continue;
        const float min = axis == 0 ? e->minWidth : e->minHeight;
        const float preferred = axis == 0 ? e->preferredWidth : e->preferredHeight;
        const float flexible = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        if (min >= 0.0f) s.min = min;
        if (preferred >= 0.0f) s.preferred = preferred;
        if (flexible >= 0.0f) s.flexible = flexible;
        break;
    }
    s.preferred = std::max(s.preferred, s.min);
    return s;
}

// ---------------------------------------------------------------------------------------------

void LayoutController::onEnable() {
    if (auto* runtime = ui_detail::UIRuntime::get()) runtime->addLayoutController(*this);
}

void LayoutController::onDisable() {
    if (auto* runtime = ui_detail::UIRuntime::existing()) runtime->removeLayoutController(*this);
}

RectTransform& LayoutController::rectTransform() const { return RectTransform::ensure(gameObject()); }

void LayoutGroup::rebuild() { LayoutRebuilder::forceRebuildLayoutImmediate(rectTransform()); }

std::vector<RectTransform*> LayoutGroup::rectChildren() const {
    std::vector<RectTransform*> out;
    const GameObject& g = gameObject();
    for (size_t i = 0; i < g.childCount(); ++i) {
        GameObject* c = g.child(i);
        if (!c->activeInHierarchy()) continue;
        RectTransform* rt = RectTransform::of(*c);
        if (!rt) continue;
        bool ignore = false;
        for (LayoutElement* e : c->getComponents<LayoutElement>()) ignore = ignore || (e->enabled() && e->ignoreLayout);
        if (!ignore) out.push_back(rt);
    }
    return out;
}

float LayoutGroup::alignmentOnAxis(int axis) const {
    const int i = static_cast<int>(childAlignment_);
    // Along y, 0 is the top: children are placed from the top edge down.
    return axis == 0 ? static_cast<float>(i % 3) * 0.5f : static_cast<float>(i / 3) * 0.5f;
}

float LayoutGroup::startOffset(int axis, float requiredSpace) const {
    const float padded = requiredSpace + static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
    const Rect r = rectTransform().rect();
    const float surplus = (axis == 0 ? r.width : r.height) - padded;
    return static_cast<float>(axis == 0 ? padding_.left : padding_.top) + surplus * alignmentOnAxis(axis);
}

void LayoutGroup::setChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    child.setInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

// ---------------------------------------------------------------------------------------------

LayoutSizes HorizontalOrVerticalLayoutGroup::childSizes(const RectTransform& child, int axis) const {
    LayoutSizes s;
    if (!control_[axis]) {
        const Rect r = child.rect();
        s.min = s.preferred = axis == 0 ? r.width : r.height;
    } else {
        s = LayoutUtility::sizes(child, axis);
    }
    if (expand_[axis]) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

void HorizontalOrVerticalLayoutGroup::calcAlongAxis(int axis) {
    const float pad = static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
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
        if (total.flexible == 0.0f) pos = startOffset(axis, total.preferred - pad);
        else perFlexible = surplus / total.flexible;
    }
    float t = 0.0f;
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

// ---------------------------------------------------------------------------------------------

void GridLayoutGroup::setConstraintCount(int count) {
    if (count < 1) {
        Log::error("GridLayoutGroup.constraintCount " + std::to_string(count) + " refused");
        return;
    }
    constraintCount_ = count;
}

namespace {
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
        preferredColumns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n)))));
    }
    const float pad = static_cast<float>(padding().horizontal());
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
    const int cornerX = static_cast<int>(startCorner_) % 2;
    const int cornerY = static_cast<int>(startCorner_) / 2;
    int perLine, usedX, usedY;
    if (startAxis_ == Axis::Horizontal) {
        perLine = std::max(1, columns);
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
        if (cornerX == 1) x = usedX - 1 - x;
        if (cornerY == 1) y = usedY - 1 - y;
        setChildAlongAxis(*children[static_cast<size_t>(i)], 0, startX + (cellSize_.x + spacing_.x) * static_cast<float>(x), cellSize_.x);
        setChildAlongAxis(*children[static_cast<size_t>(i)], 1, startY + (cellSize_.y + spacing_.y) * static_cast<float>(y), cellSize_.y);
    }
}

// ---------------------------------------------------------------------------------------------

void ContentSizeFitter::fit(int axis) {
    const FitMode mode = fit_[axis];
    if (mode == FitMode::Unconstrained) return;
    RectTransform& rt = rectTransform();
    const LayoutSizes s = LayoutUtility::sizes(rt, axis);
    rt.setSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                                 mode == FitMode::MinSize ? s.min : s.preferred);
}

// ---------------------------------------------------------------------------------------------

void LayoutRebuilder::forceRebuildLayoutImmediate(RectTransform& root) {
    ui_detail::runLayoutPass(root.gameObject().getComponentsInChildren<LayoutController>());
}

void LayoutRebuilder::rebuildAll() {
    if (auto* runtime = ui_detail::UIRuntime::get()) runtime->runLayout();
}

}  // namespace engine
