/*
 * Runs the four layout steps over a set of controllers in an order that lets sizes flow up from
 * children and positions flow down from parents. A rebuild of one subtree collects its controllers
 * and runs the pass directly, while a rebuild of everything goes through the UI runtime.
 */
#include "platform/engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/LayoutController.h"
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
        // Held weakly because a layout step may destroy a controller that is still to come; each
        // step looks it up again and skips it if it is gone or disabled.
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
    // Sorted by depth, parents first. At one depth the self-sizing controllers lead, and other
    // ties keep the order they were given in. The bottom-up steps walk the same list backwards, so
    // there the self-sizing ones come last.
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
    // Widths are set before vertical inputs are calculated, so a height that depends on width can
    // be worked out from the new one.
    each(false, [](LayoutController& c) { c.calculateLayoutInputHorizontal(); });
    each(true, [](LayoutController& c) { c.setLayoutHorizontal(); });
    each(false, [](LayoutController& c) { c.calculateLayoutInputVertical(); });
    each(true, [](LayoutController& c) { c.setLayoutVertical(); });
}

}  // namespace ui_detail

void LayoutRebuilder::forceRebuildLayoutImmediate(RectTransform& root) {
    ui_detail::runLayoutPass(root.gameObject().getComponentsInChildren<LayoutController>());
}

void LayoutRebuilder::rebuildAll() {
    if (auto* runtime = ui_detail::UIRuntime::get()) runtime->runLayout(true);
}

}  // namespace engine
