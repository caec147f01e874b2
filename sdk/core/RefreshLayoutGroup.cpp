/*
 * Reruns the layout of a group found at wake-up, from a routine started on enable.
 */
#include "sdk/core/RefreshLayoutGroup.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/LayoutGroup.h"

namespace mygame::sdk {

void RefreshLayoutGroup::awake() { group = gameObject().getComponent<engine::LayoutGroup>(); }

void RefreshLayoutGroup::onEnable() {
    if (refreshOnEnable) startRoutine(Refresh(delay));
}

engine::Routine RefreshLayoutGroup::Refresh(float wait) {
    co_await engine::waitSeconds(wait);
    // Resolved only after the wait, because the group may have been destroyed meanwhile.
    engine::LayoutGroup* layout = group.get();
    if (!layout) co_return;
    layout->calculateLayoutInputHorizontal();
    layout->calculateLayoutInputVertical();
    layout->setLayoutVertical();
    layout->setLayoutHorizontal();
}

}  // namespace mygame::sdk
