#pragma once
// Children in a row (horizontal) or a column (vertical, from the top), `spacing` apart. With control of
// a child's size along an axis the group sets it (from the child's layout sizes and the space left); without
// it the child keeps its size. Force-expand gives every child a share of the spare room.
#include "platform/engine/ui/LayoutGroup.h"
#include "platform/engine/SceneChanges.h"
#include "platform/engine/ui/LayoutUtility.h"

namespace engine {

class RectTransform;

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return spacing_; }
    void setSpacing(float spacing) { spacing_ = spacing; SceneChanges::valuesChanged(); }
    bool childControlWidth() const { return control_[0]; }
    bool childControlHeight() const { return control_[1]; }
    void setChildControlWidth(bool v) { control_[0] = v; SceneChanges::valuesChanged(); }
    void setChildControlHeight(bool v) { control_[1] = v; SceneChanges::valuesChanged(); }
    bool childForceExpandWidth() const { return expand_[0]; }
    bool childForceExpandHeight() const { return expand_[1]; }
    void setChildForceExpandWidth(bool v) { expand_[0] = v; SceneChanges::valuesChanged(); }
    void setChildForceExpandHeight(bool v) { expand_[1] = v; SceneChanges::valuesChanged(); }

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    void calcAlongAxis(int axis);
    void setChildrenAlongAxis(int axis);

private:
    LayoutSizes childSizes(const RectTransform& child, int axis) const;
    bool vertical_;
    float spacing_ = 0.0f;
    bool control_[2] = {false, false};
    bool expand_[2] = {false, false};
};

}  // namespace engine
