/*
 * Binds the shared layout code to a column: each override forwards to the base with axis 0 for
 * horizontal or 1 for vertical work.
 */
#include "platform/engine/ui/VerticalLayoutGroup.h"

namespace engine {

VerticalLayoutGroup::VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
void VerticalLayoutGroup::calculateLayoutInputHorizontal() { calcAlongAxis(0); }
void VerticalLayoutGroup::calculateLayoutInputVertical() { calcAlongAxis(1); }
void VerticalLayoutGroup::setLayoutHorizontal() { setChildrenAlongAxis(0); }
void VerticalLayoutGroup::setLayoutVertical() { setChildrenAlongAxis(1); }

}  // namespace engine
