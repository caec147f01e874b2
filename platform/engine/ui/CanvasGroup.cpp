/*
 * Combines the groups on an object and its ancestors into one alpha and two yes-or-no answers.
 * Each query returns its default at once when no group exists; otherwise forGroups walks up the
 * parents and hands over the groups that count. Nothing is kept between calls, so each query walks
 * the chain anew.
 */
#include "platform/engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace engine {

void CanvasGroup::setAlpha(float alpha) {
    if (!std::isfinite(alpha)) {
        Log::error("CanvasGroup.alpha of '" + name() + "': value not finite; refused");
        return;
    }
    alpha_ = std::clamp(alpha, 0.0f, 1.0f);
    ++changes_;
}

std::unique_ptr<Component> CanvasGroup::clone() const {
    // Constructing the copy already counts it as a live group and as a change, so the fields can
    // be written directly.
    auto copy = std::make_unique<CanvasGroup>();
    copy->alpha_ = alpha_;
    copy->interactable_ = interactable_;
    copy->blocksRaycasts_ = blocksRaycasts_;
    copy->ignoreParentGroups_ = ignoreParentGroups_;
    return copy;
}

namespace {
// Calls fn(group) for each counting group from the object up; stops after one that ignores its parents.
template <typename Fn>
void forGroups(const GameObject& object, Fn&& fn) {
    for (const GameObject* g = &object; g; g = g->parent()) {
        bool stop = false;
        g->forEachComponent<CanvasGroup>([&](CanvasGroup& group) {
            if (!group.isActiveAndEnabled()) return;
            fn(group);
            // Acted on only after the whole object is visited, so a second group on the same
            // object still counts.
            stop = stop || group.ignoreParentGroups();
        });
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::effectiveAlpha(const GameObject& object) {
    if (live_ == 0) return 1.0f;
    float a = 1.0f;
    // Alpha 0.5 on the object and on its parent gives 0.25.
    forGroups(object, [&](const CanvasGroup& g) { a *= g.alpha(); });
    return a;
}

bool CanvasGroup::allowsInteraction(const GameObject& object) {
    if (live_ == 0) return true;
    bool ok = true;
    forGroups(object, [&](const CanvasGroup& g) { ok = ok && g.interactable(); });
    return ok;
}

bool CanvasGroup::allowsRaycasts(const GameObject& object) {
    if (live_ == 0) return true;
    bool ok = true;
    forGroups(object, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts(); });
    return ok;
}

}  // namespace engine
