/*
 * Binds the shared row and column code to a row by passing false for vertical, and maps the four
 * layout passes to axis 0 (width) and axis 1 (height).
 */
#include "platform/engine/ui/HorizontalLayoutGroup.h"

namespace engine {

HorizontalLayoutGroup::HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
void HorizontalLayoutGroup::calculateLayoutInputHorizontal() { calcAlongAxis(0); }
void HorizontalLayoutGroup::calculateLayoutInputVertical() { calcAlongAxis(1); }
void HorizontalLayoutGroup::setLayoutHorizontal() { setChildrenAlongAxis(0); }
void HorizontalLayoutGroup::setLayoutVertical() { setChildrenAlongAxis(1); }

}  // namespace engine
