#pragma once
// CanvasGroup: fades, locks or lets pointers through a whole subtree. Groups nest: alphas multiply and
// the flags combine with "and", up to a group that ignores its parents. Only active, enabled groups count.
#include <cstdint>
#include <memory>

#include "platform/engine/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    CanvasGroup() {
        ++live_;
        ++changes_;
    }
    ~CanvasGroup() override {
        --live_;
        ++changes_;
    }

    float alpha() const { return alpha_; }
    // Clamped to 0..1; a value that is not finite is refused with a log line.
    void setAlpha(float alpha);
    // False: buttons in the subtree do not react.
    bool interactable() const { return interactable_; }
    void setInteractable(bool value) {
        interactable_ = value;
        ++changes_;
    }
    // False: pointers pass through the subtree's graphics to what lies behind.
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void setBlocksRaycasts(bool value) {
        blocksRaycasts_ = value;
        ++changes_;
    }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void setIgnoreParentGroups(bool value) {
        ignoreParentGroups_ = value;
        ++changes_;
    }

    // The combined values for an object, from the groups on it and its ancestors.
    static float effectiveAlpha(const GameObject& object);
    static bool allowsInteraction(const GameObject& object);
    static bool allowsRaycasts(const GameObject& object);

    // A count of the changes to any group's values, and of groups made or freed: with the scene's structure
    // count (SceneChanges) it tells a caller that keeps a combined value whether it may still hold.
    static uint64_t changes() { return changes_; }

    // Alpha and the three flags.
    std::unique_ptr<Component> clone() const override;

private:
    // Groups that exist: with none, the combined values are the defaults and no object is walked (the
    // buttons of a screen ask every frame).
    static inline int live_ = 0;
    static inline uint64_t changes_ = 0;
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
