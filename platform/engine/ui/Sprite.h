#pragma once
// A sprite: a named picture that images show. Either an area of a texture (RGBA, rows from the top)
// or, without a texture, a plain rectangle of one colour.
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Texture.h"
#include "platform/engine/ui/Geometry.h"

namespace engine {

struct Sprite {
    std::string name;
    int width = 0;   // pixels, the image's native size
    int height = 0;
    std::shared_ptr<const Texture2D> texture;  // null: a solid sprite of `color`
    Rect textureRect;                          // the area of `texture` in pixels, from its top-left corner
    Vector2 pivot{0.5f, 0.5f};
    Color color = Color::white();              // the colour of a solid sprite

    // A solid sprite of `width` x `height` pixels. Sizes below 0 count as 0.
    static std::shared_ptr<const Sprite> solid(std::string name, int width, int height, Color color = Color::white());
    // A sprite over `area` of `texture` (the whole texture when absent). Null, with an error line, when the
    // texture is null, its pixel buffer does not match its size, or the area lies outside it.
    static std::shared_ptr<const Sprite> fromTexture(std::string name, std::shared_ptr<const Texture2D> texture,
                                                     std::optional<Rect> area = std::nullopt,
                                                     Vector2 pivot = {0.5f, 0.5f});
    // A texture of one colour, for content made in code.
    static std::shared_ptr<Texture2D> makeTexture(int width, int height, Color color);

    // The sprite's colour at (u, v), both 0 to 1 from the bottom-left corner (nearest texel).
    Color sample(float u, float v) const;
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
