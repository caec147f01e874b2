#pragma once
// UIPainter: what a graphic draws with. Coordinates are the element's local space (from its pivot);
// the painter maps them to the target's pixels, multiplies every colour by the element's inherited
// canvas-group alpha and its state tint, and blends over what is already drawn.
#include <cstdint>

#include "platform/engine/Texture.h"
#include "platform/engine/ui/Geometry.h"

namespace engine {

struct Sprite;

class UIPainter {
public:
    // Paints into `target` (RGBA, rows from the top); screen y = 0 is the target's bottom row.
    explicit UIPainter(Texture2D& target);

    // Set per element by the rasteriser.
    void setElement(const Affine2D& toScreen, float alpha, const Color& tint);

    void fillRect(const Rect& local, const Color& color);
    // `sprite` (null: white) over `local`, tinted; `uv` selects the part of the sprite (0 to 1, from its
    // bottom-left corner) that is stretched over `local`.
    void drawSprite(const Rect& local, const Sprite* sprite, const Color& tint, const Rect& uv = {0, 0, 1, 1});
    // A radial fill: only the part of `local` within `amount` (0 to 1) of a full turn around its centre,
    // starting at `origin` (0 bottom, 1 right, 2 top, 3 left).
    void drawSpriteRadial(const Rect& local, const Sprite* sprite, const Color& tint, float amount, int origin,
                          bool clockwise);
    // A glyph of the built-in font stretched over `cell` (5 x 7 font pixels, see BitmapFont).
    void drawGlyph(const Rect& cell, char c, const Color& color);

    int pixelsPainted() const { return pixelsPainted_; }

private:
    template <typename Shade>
    void raster(const Rect& local, Shade&& shade);

    Texture2D& target_;
    Affine2D toScreen_;
    float alpha_ = 1.0f;
    Color tint_ = Color::white();
    int pixelsPainted_ = 0;
};

}  // namespace engine
