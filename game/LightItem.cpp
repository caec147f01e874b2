/*
 * Switches the stage lights by hiding the whole group first and then showing the one picked by
 * phase id.
 */
#include "game/LightItem.h"

#include <algorithm>
#include <string>

#include "platform/engine/Log.h"

void LightItem::Deactive() {
    for (const auto& weak : objs)
        if (auto* light = weak.get()) light->setActive(false);
}

void LightItem::SetLight(int id) {
    const int count = static_cast<int>(objs.size());
    if (id < 1 || count == 0) {
        engine::Log::warning("LightItem: no light for phase " + std::to_string(id) + " among " +
                             std::to_string(count) + ", lights left as they are");
        return;
    }
    Deactive();
    // With 3 lights, id 2 shows objs[1] and id 5 is capped at 3 and shows objs[2].
    if (auto* light = objs[static_cast<size_t>(std::min(id, count) - 1)].get()) light->setActive(true);
}
