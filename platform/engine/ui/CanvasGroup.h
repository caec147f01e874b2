#pragma once
// CanvasGroup: fades, locks or lets pointers through a whole subtree. Groups nest: alphas multiply and
// the flags combine with "and", up to a group that ignores its parents. Only active, enabled groups count.
#include <memory>

#include "platform/engine/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    CanvasGroup() { ++live_; }
    ~CanvasGroup() override { --live_; }

    float alpha() const { return alpha_; }
    // Clamped to 0..1; a value that is not finite is refused with a log line.
    void setAlpha(float alpha);
    // False: buttons in the subtree do not react.
    bool interactable() const { return interactable_; }
    void setInteractable(bool value) { interactable_ = value; }
    // False: pointers pass through the subtree's graphics to what lies behind.
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void setBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void setIgnoreParentGroups(bool value) { ignoreParentGroups_ = value; }

    // The combined values for an object, from the groups on it and its ancestors.
    static float effectiveAlpha(const GameObject& object);
    static bool allowsInteraction(const GameObject& object);
    static bool allowsRaycasts(const GameObject& object);

    // Alpha and the three flags.
    std::unique_ptr<Component> clone() const override;

private:
    // Groups that exist: with none, the combined values are the defaults and no object is walked (the
    // buttons of a screen ask every frame).
    static inline int live_ = 0;
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
