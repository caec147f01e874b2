/*
 * Builds the pictures that UI elements show and reads single colours back from them. A sprite is
 * either a plain colour or an area of a shared texture: one factory leaves the texture null, the
 * other accepts a texture only after checking its pixel buffer and the area. Sampling relies on
 * those checks and indexes the buffer without testing its size again. Textures filled with one
 * colour use the same layout that the check expects, four bytes per pixel.
 */
#include "platform/engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace engine {

std::shared_ptr<const Sprite> Sprite::solid(std::string name, int width, int height, Color color) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->width = std::max(0, width);
    s->height = std::max(0, height);
    s->color = color;
    s->textureRect = Rect(0, 0, static_cast<float>(s->width), static_cast<float>(s->height));
    return s;
}

std::shared_ptr<const Sprite> Sprite::fromTexture(std::string name, std::shared_ptr<const Texture2D> texture,
                                                  std::optional<Rect> area, Vector2 pivot) {
    if (!texture) {
        Log::error("Sprite '" + name + "': no texture; refused");
        return nullptr;
    }
    // Negative sizes become 0 before the cast, since a negative int would turn into a huge size_t.
    // The product is taken in size_t, so large sizes do not overflow int.
    const size_t expected = static_cast<size_t>(std::max(0, texture->width)) * static_cast<size_t>(std::max(0, texture->height)) * 4;
    if (texture->width <= 0 || texture->height <= 0 || texture->rgba.size() != expected) {
        Log::error("Sprite '" + name + "': texture of " + std::to_string(texture->width) + "x" +
                   std::to_string(texture->height) + " with " + std::to_string(texture->rgba.size()) +
                   " bytes of pixels; refused");
        return nullptr;
    }
    const Rect r = area.value_or(Rect(0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)));
    // Written as a negated conjunction so that a NaN in the area, which fails any comparison, is
    // refused too.
    if (!(r.x >= 0 && r.y >= 0 && r.width > 0 && r.height > 0 && r.xMax() <= static_cast<float>(texture->width) &&
          r.yMax() <= static_cast<float>(texture->height))) {
        Log::error("Sprite '" + name + "': area outside its texture; refused");
        return nullptr;
    }
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->texture = std::move(texture);
    s->textureRect = r;
    s->width = static_cast<int>(std::lround(r.width));
    s->height = static_cast<int>(std::lround(r.height));
    s->pivot = pivot;
    return s;
}

std::shared_ptr<Texture2D> Sprite::makeTexture(int width, int height, Color color) {
    auto t = std::make_shared<Texture2D>();
    t->width = std::max(0, width);
    t->height = std::max(0, height);
    t->rgba.resize(static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * 4);
    // Rounds to the nearest byte after clamping: 0.5 gives 127.5 and so 128, and 1.7 gives 255.
    auto channel = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    const uint8_t px[4] = {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
    for (size_t i = 0; i < t->rgba.size(); i += 4) std::copy(px, px + 4, t->rgba.begin() + static_cast<std::ptrdiff_t>(i));
    return t;
}

Color Sprite::sample(float u, float v) const {
    if (!texture) return color;
    const Texture2D& t = *texture;
    // Texture rows run from the top; v runs from the bottom.
    const float fx = textureRect.x + std::clamp(u, 0.0f, 1.0f) * textureRect.width;
    const float fy = textureRect.y + (1.0f - std::clamp(v, 0.0f, 1.0f)) * textureRect.height;
    const int maxX = static_cast<int>(textureRect.xMax()) - 1;
    const int maxY = static_cast<int>(textureRect.yMax()) - 1;
    // At u = 1 the position lies one texel past the area: x 0 and width 4 give 4, which is clamped
    // to 3. The same holds for the row at v = 0.
    const int px = std::clamp(static_cast<int>(fx), static_cast<int>(textureRect.x), maxX);
    const int py = std::clamp(static_cast<int>(fy), static_cast<int>(textureRect.y), maxY);
    // Rows are stored one after another, four bytes per texel: column 3 of row 2 in a texture 8
    // wide starts at byte (2 * 8 + 3) * 4 = 76.
    const uint8_t* p = &t.rgba[(static_cast<size_t>(py) * static_cast<size_t>(t.width) + static_cast<size_t>(px)) * 4];
    return Color::rgba8(p[0], p[1], p[2], p[3]);
}

}  // namespace engine
