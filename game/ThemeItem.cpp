/*
 * Puts the sprite stored under a theme's index on the object's own Image; when the Image or that
 * index is missing, it logs a warning and keeps the current look.
 */
#include "game/ThemeItem.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Image.h"

void ThemeItem::SwitchTheme(Theme theme) {
    const int index = themeIndex(theme);
    auto* image = getComponent<engine::Image>();
    if (!image || index < 0 || index >= static_cast<int>(sprites.size())) {
        engine::Log::warning("ThemeItem '" + gameObject().name() + "': no sprite for theme " + std::to_string(index) +
                             ", left as it is");
        return;
    }
    image->setSprite(sprites[static_cast<size_t>(index)]);
}
