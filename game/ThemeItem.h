#pragma once
// An image that changes with the theme: its Image shows the sprite of the theme.
#include <vector>

#include "game/Theme.h"
#include "platform/engine/Component.h"
#include "platform/engine/ui/Sprite.h"

class ThemeItem : public engine::Component {
public:
    std::vector<engine::SpritePtr> sprites;  // by Theme value

    // This object's Image shows sprites[theme]; a theme with no sprite, or no Image, is ignored with a
    // log line.
    void SwitchTheme(Theme theme);
};
