#pragma once
// Recomputes the layout group of its object a given time after the object is enabled, for groups whose
// children change size once they have been laid out. Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace engine {
class LayoutGroup;
}

namespace mygame::sdk {

class RefreshLayoutGroup : public engine::Component {
public:
    void awake() override;
    void onEnable() override;

    // Waits `wait` seconds of game time, then recomputes the group: horizontal and vertical layout input,
    // then vertical and horizontal layout. Without a group nothing happens.
    engine::Routine Refresh(float wait);

    bool refreshOnEnable = false;
    float delay = 0.0f;
    engine::Weak<engine::LayoutGroup> group;  // the layout group on the same object
};

}  // namespace mygame::sdk
