/*
 * Shows the speaker object whose position in the list equals the theme's index and hides the
 * others; an index outside the list is logged and changes nothing.
 */
#include "game/SpeakerTheme.h"

#include <string>

#include "platform/engine/Log.h"

void SpeakerTheme::SwitchTheme(Theme theme) {
    const int index = themeIndex(theme);
    if (index < 0 || index >= static_cast<int>(themeObjs.size())) {
        engine::Log::warning("SpeakerTheme: no speaker for theme " + std::to_string(index) + " among " +
                             std::to_string(themeObjs.size()) + ", speakers left as they are");
        return;
    }
    for (size_t i = 0; i < themeObjs.size(); ++i)
        if (auto* object = themeObjs[i].get()) object->setActive(static_cast<int>(i) == index);
}
