#pragma once
// The stage lights: one light object per phase id, one shown at a time.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class LightItem : public engine::Component {
public:
    std::vector<engine::Weak<engine::GameObject>> objs;

    // Hides every light.
    void Deactive();
    // Shows only the light at min(id, count) - 1 (phase ids start at 1; a larger id shows the last
    // light). An id below 1, or no lights at all, is ignored with a log line.
    void SetLight(int id);
};
