#pragma once
// A phase: one set of sounds offered together, with its look. The home screen shows one button per
// phase; the in-game screen shows one skill item per sound, in list order.
#include <memory>
#include <string>
#include <vector>

#include "game/SoundQuilbet.h"
#include "game/Theme.h"
#include "platform/engine/ui/Sprite.h"

struct QuilbetSO {
    int id = 0;  // phase number, from 1; also selects the stage lights
    engine::SpritePtr icon;
    engine::SpritePtr Bg;
    Theme theme = Theme::NORMAL;
    std::string nameQuil;       // display name
    engine::SpritePtr sticker;  // or none
    std::vector<SoundQuilbetPtr> soundQuilbets;  // in skill-list order
};

using QuilbetSOPtr = std::shared_ptr<const QuilbetSO>;
