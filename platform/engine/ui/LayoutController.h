#pragma once
// Automatic layout. Layout controllers (layout groups, content size fitters) are recomputed by the
// engine before input is delivered and after lateUpdate, and on demand: each controller's four steps
// (calculateLayoutInputHorizontal, calculateLayoutInputVertical, setLayoutHorizontal, setLayoutVertical),
// or LayoutRebuilder for a whole subtree. A frame pass computes inputs bottom-up and places top-down,
// first horizontally, then vertically. An enabled controller is known to the UI runtime.
#include "platform/engine/Component.h"

namespace engine {

class RectTransform;

class LayoutController : public Component {
public:
    static constexpr uint32_t kComponentKinds = Component::kComponentKinds | KindLayoutController;
    uint32_t componentKinds() const override { return kComponentKinds; }
    void onEnable() override;
    void onDisable() override;

    virtual void calculateLayoutInputHorizontal() {}
    virtual void calculateLayoutInputVertical() {}
    virtual void setLayoutHorizontal() {}
    virtual void setLayoutVertical() {}
    // A controller that sizes its own rectangle (placed before the groups on the same object).
    virtual bool controlsSelf() const { return false; }

    RectTransform& rectTransform() const;
};

}  // namespace engine
