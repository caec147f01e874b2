#pragma once
// Adapts a canvas's scaling to tablets: on creation its CanvasScaler matches the height on a tablet and
// the width otherwise.
#include "platform/engine/Component.h"

class CheckIpad : public engine::Component {
public:
    void awake() override;
};
