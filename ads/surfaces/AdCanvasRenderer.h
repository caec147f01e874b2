#pragma once
// The renderer of one picture of an in-scene ad board (a mesh with a material). The engine draws no 3D
// scene, so the renderer is its state: switched on or off (the component's enabled flag) and the main
// texture of its material, when the material has one. Main thread only.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Texture.h"

namespace mygame::sdk {

class AdCanvasRenderer : public engine::Component {
public:
    std::unique_ptr<engine::Component> clone() const override {
        auto copy = std::make_unique<AdCanvasRenderer>();
        copy->hasMainTexture = hasMainTexture;
        copy->mainTexture = mainTexture;
        return copy;
    }

    bool hasMainTexture = false;  // the material has a main-texture slot
    std::shared_ptr<const engine::Texture2D> mainTexture;
};

}  // namespace mygame::sdk
