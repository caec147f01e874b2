#pragma once
// A sprite shown in the world rather than in the UI: the sprite and its tint. The scene has no world
// drawing, so nothing paints it; components that switch or tint world sprites set it and read it back.
#include "platform/engine/Component.h"
#include "platform/engine/ui/Geometry.h"
#include "platform/engine/ui/Sprite.h"

namespace engine {

class SpriteRenderer : public Component {
public:
    const SpritePtr& sprite() const { return sprite_; }
    void setSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }
    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }

private:
    SpritePtr sprite_;
    Color color_ = Color::white();
};

}  // namespace engine
