#include "app/FirstScene.h"

#include "platform/engine/Engine.h"

namespace app {

void registerScenes(engine::Engine& engine) {
    // The first scene holds the long-lived objects of the game and the SDK as they are built.
    engine.registerScene(0, "Main", [] {});
}

}  // namespace app
