#pragma once
// The scenes of the product, assembled in code and registered with the engine by build index.
namespace engine {
class Engine;
}

namespace app {

// Registers every scene of the product; scene 0 is the first one the host loads.
void registerScenes(engine::Engine& engine);

}  // namespace app
