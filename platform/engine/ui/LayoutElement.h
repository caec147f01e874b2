#pragma once
// Overrides of an element's layout sizes (see LayoutUtility); -1 leaves a value to the element. The
// setters tell the layout that it must be redone.
#include "platform/engine/Component.h"
#include "platform/engine/SceneChanges.h"

namespace engine {

class LayoutElement : public Component {
public:
    static constexpr uint32_t kComponentKinds = Component::kComponentKinds | KindLayoutElement;
    uint32_t componentKinds() const override { return kComponentKinds; }
    // Layout groups leave this element alone.
    bool ignoreLayout() const { return ignoreLayout_; }
    float minWidth() const { return minWidth_; }
    float minHeight() const { return minHeight_; }
    float preferredWidth() const { return preferredWidth_; }
    float preferredHeight() const { return preferredHeight_; }
    float flexibleWidth() const { return flexibleWidth_; }
    float flexibleHeight() const { return flexibleHeight_; }

    void setIgnoreLayout(bool value) { set(ignoreLayout_, value); }
    void setMinWidth(float value) { set(minWidth_, value); }
    void setMinHeight(float value) { set(minHeight_, value); }
    void setPreferredWidth(float value) { set(preferredWidth_, value); }
    void setPreferredHeight(float value) { set(preferredHeight_, value); }
    void setFlexibleWidth(float value) { set(flexibleWidth_, value); }
    void setFlexibleHeight(float value) { set(flexibleHeight_, value); }

private:
    template <typename V>
    static void set(V& field, V value) {
        field = value;
        SceneChanges::valuesChanged();
    }
    bool ignoreLayout_ = false;
    float minWidth_ = -1.0f;
    float minHeight_ = -1.0f;
    float preferredWidth_ = -1.0f;
    float preferredHeight_ = -1.0f;
    float flexibleWidth_ = -1.0f;
    float flexibleHeight_ = -1.0f;
};

}  // namespace engine
