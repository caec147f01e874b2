#pragma once
// Overrides of an element's layout sizes (see LayoutUtility); -1 leaves a value to the element.
#include "platform/engine/Component.h"

namespace engine {

class LayoutElement : public Component {
public:
    bool ignoreLayout = false;  // layout groups leave this element alone
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;
};

}  // namespace engine
