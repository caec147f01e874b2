/*
 * Flattens the active scene tree into drawing layers. A depth-first walk passes the parent's
 * frame, group alpha, raycast blocking and layer index by value, so a change made at one object
 * reaches its descendants but not its siblings. Root canvases and those overriding sorting open
 * layers, graphics join the layer in force, and a stable sort keeps scene order among equal
 * sorting orders.
 */
#include "platform/engine/ui/UITree.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine::ui_detail {

namespace {

struct Frame {
    Affine2D toScreen;
    Rect rect;
};

struct Walker {
    std::vector<UILayer> layers;

    void walk(const GameObject& g, Frame parent, float alpha, bool blocks, int layer) {
        if (!g.activeInHierarchy()) return;
        Canvas* canvas = nullptr;
        for (Canvas* c : g.getComponents<Canvas>())
            if (c->enabled()) {
                canvas = c;
                break;
            }
        if (canvas && layer < 0) {
            // A root canvas covers the screen, whatever holds it.
            canvas->driveRootTransform();
            parent = Frame{};
        }
        Frame own = parent;
        RectTransform* rt = RectTransform::of(g);
        // Without a RectTransform the parent's frame passes through to the children unchanged.
        if (rt) {
            own.toScreen = parent.toScreen * rt->localToParent(parent.rect);
            own.rect = rt->rectIn(parent.rect);
        }
        // A nested canvas that does not override sorting adds its graphics to the enclosing layer.
        // The layer is kept as an index because a push_back deeper in the walk may move the
        // vector's storage.
        if (canvas && (layer < 0 || canvas->overrideSorting())) {
            layer = static_cast<int>(layers.size());
            layers.push_back(UILayer{canvas, canvas->sortingOrder(), {}});
        }
        for (CanvasGroup* group : g.getComponents<CanvasGroup>()) {
            if (!group->enabled()) continue;
            // Under a group of alpha 0.5, a group of 0.4 gives 0.2; if it ignores parent groups it
            // gives 0.4.
            if (group->ignoreParentGroups()) {
                alpha = group->alpha();
                blocks = group->blocksRaycasts();
            } else {
                alpha *= group->alpha();
                blocks = blocks && group->blocksRaycasts();
            }
        }
        if (layer >= 0 && rt) {
            for (Graphic* graphic : g.getComponents<Graphic>()) {
                if (!graphic->enabled()) continue;
                layers[static_cast<size_t>(layer)].elements.push_back(
                    UIElement{graphic, own.toScreen, own.rect, alpha, blocks && graphic->raycastTarget()});
            }
        }
        for (size_t i = 0; i < g.childCount(); ++i) walk(*g.child(i), own, alpha, blocks, layer);
    }
};

}  // namespace

std::vector<UILayer> collectLayers() {
    Walker walker;
    Engine* engine = Engine::current();
    if (!engine) return {};
    for (GameObject* root : engine->roots()) walker.walk(*root, Frame{}, 1.0f, true, -1);
    std::stable_sort(walker.layers.begin(), walker.layers.end(),
                     [](const UILayer& a, const UILayer& b) { return a.sortingOrder < b.sortingOrder; });
    return std::move(walker.layers);
}

}  // namespace engine::ui_detail
