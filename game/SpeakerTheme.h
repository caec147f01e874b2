#pragma once
// The stage's speakers: one object per theme, the current theme's shown.
#include <vector>

#include "game/Theme.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class SpeakerTheme : public engine::Component {
public:
    std::vector<engine::Weak<engine::GameObject>> themeObjs;  // by Theme value

    // Shows the object of `theme` and hides the others; a theme with no object is ignored with a log line.
    void SwitchTheme(Theme theme);
};
