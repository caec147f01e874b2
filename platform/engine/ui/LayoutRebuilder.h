#pragma once
// Layout on demand, as a frame's pass does it (see LayoutController).
namespace engine {

class RectTransform;

class LayoutRebuilder {
public:
    // Recomputes every active layout controller in `root`'s subtree now, as a frame's pass does.
    static void forceRebuildLayoutImmediate(RectTransform& root);
    // The same over every active layout controller of the scene.
    static void rebuildAll();
};

}  // namespace engine
