/*
 * Declares the row form of the shared layout: it adds no state, only the constructor and the four
 * passes that forward to the base class.
 */
#pragma once
// Children in a row (see HorizontalOrVerticalLayoutGroup).
#include "platform/engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup();
    void calculateLayoutInputHorizontal() override;
    void calculateLayoutInputVertical() override;
    void setLayoutHorizontal() override;
    void setLayoutVertical() override;
};

}  // namespace engine
