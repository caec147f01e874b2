#pragma once
// The list of other games: up to numOfItem promoted-game buttons, the first the scene's own (obPref)
// and the others copies of it made when the list is created, filled from the remote-configuration
// front's list pick on the first frame and again at every later enable. With no game to show the
// list's container is hidden. A scene component; main thread only.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Sprite.h"

namespace engine {
class GameObject;
}
namespace mygame::sdk {
class PromoGame;
}

class ListOtherGame : public engine::Component {
public:
    // Builds the items from obPref, so obPref is set before the object's first activation.
    void awake() override;
    void start() override;
    void onEnable() override;

    void showListOther();

    engine::Weak<engine::GameObject> obList;
    engine::SpritePtr spGameDef;
    int32_t numOfItem = 3;
    engine::Weak<mygame::sdk::PromoGame> obPref;
    bool isStart = false;
    std::vector<engine::Weak<mygame::sdk::PromoGame>> listGames;
};
