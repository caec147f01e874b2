/*
 * Draws rectangles, sprites, radial fills and glyphs into a pixel buffer in software. Every shape
 * goes through one loop, which maps the element's rectangle to the screen, walks the pixels it may
 * cover and asks a small shading function for the colour at each. The loop then applies the
 * element's alpha and tint and blends the result over the buffer. Transform, alpha and tint are
 * shared state that stays in force until it is set again, so they must be set before an element
 * draws.
 */
#include "platform/engine/ui/UIPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ui/BitmapFont.h"
#include "platform/engine/ui/Sprite.h"

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979323846f;

uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

UIPainter::UIPainter(Texture2D& target) : target_(target) {}

void UIPainter::setElement(const Affine2D& toScreen, float alpha, const Color& tint) {
    toScreen_ = toScreen;
    alpha_ = alpha;
    tint_ = tint;
}

namespace {
// Straight alpha over straight alpha; `c` is already tinted and faded.
inline void blendPixel(uint8_t* px, const Color& c) {
    const float a = c.a >= 1.0f ? 1.0f : c.a;
    if (a >= 1.0f) {
        px[0] = toByte(c.r);
        px[1] = toByte(c.g);
        px[2] = toByte(c.b);
        px[3] = 255;
        return;
    }
    // The old pixel counts only as far as the new one lets it through. Half alpha over an opaque
    // pixel gives keep 0.5, outA 1 and equal shares; over an empty pixel keep is 0 and the new
    // colour is stored unchanged. The division needs a above 0, which the caller ensures by
    // skipping clear colours.
    const float keep = static_cast<float>(px[3]) * (1.0f / 255.0f) * (1.0f - a);
    const float outA = a + keep;
    const float inv = 1.0f / outA;
    const float src = a * inv;
    const float dst = keep * inv * (1.0f / 255.0f);
    px[0] = toByte(c.r * src + static_cast<float>(px[0]) * dst);
    px[1] = toByte(c.g * src + static_cast<float>(px[1]) * dst);
    px[2] = toByte(c.b * src + static_cast<float>(px[2]) * dst);
    px[3] = toByte(outA);
}
}  // namespace

// Calls shade(u, v) for every target pixel whose centre falls inside `local` (u, v from 0 at the
// rectangle's lower-left corner to 1 at its upper-right), and blends the answer.
template <typename Shade>
void UIPainter::raster(const Rect& local, Shade&& shade) {
    const int w = target_.width;
    const int h = target_.height;
    if (!(local.width > 0.0f) || !(local.height > 0.0f) || w <= 0 || h <= 0 || alpha_ <= 0.0f) return;
    // The loop below writes through raw pointers, so a buffer that does not match its size is left
    // alone.
    if (target_.rgba.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) return;
    Affine2D inverse;
    // A transform without an inverse, such as a scale of 0, covers no area and draws nothing.
    if (!toScreen_.inverse(inverse)) return;

    // All four corners are needed because a rotated rectangle can have its extremes at any of
    // them. The box around them only limits the search; the u, v test in the loop decides each
    // pixel.
    const Vector2 corners[4] = {toScreen_.apply(local.min()), toScreen_.apply({local.xMin(), local.yMax()}),
                                toScreen_.apply(local.max()), toScreen_.apply({local.xMax(), local.yMin()})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vector2& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // Must come before the casts below, as converting a non-finite float to int is undefined.
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1)) return;
    const int c0 = std::max(0, static_cast<int>(std::floor(x0)));
    const int c1 = std::min(w - 1, static_cast<int>(std::ceil(x1)) - 1);
    // Screen y grows upwards, rows downwards.
    const int r0 = std::max(0, h - static_cast<int>(std::ceil(y1)));
    // With a target 100 high, y from 10 to 20 covers rows 80 to 89.
    const int r1 = std::min(h - 1, h - 1 - static_cast<int>(std::floor(y0)));
    if (c0 > c1 || r0 > r1) return;

    // (u, v) moves by a fixed step from one pixel to the next along a row.
    int painted = 0;
    const float du = inverse.a / local.width;
    const float dv = inverse.b / local.height;
    for (int r = r0; r <= r1; ++r) {
        // Starts at the centre of the row's first pixel: row 80 of 100 has its centre at y = 19.5.
        // Starting afresh on each row keeps the rounding of the steps from adding up down the
        // shape.
        const Vector2 start = inverse.apply({static_cast<float>(c0) + 0.5f, static_cast<float>(h - r) - 0.5f});
        float u = (start.x - local.x) / local.width;
        float v = (start.y - local.y) / local.height;
        uint8_t* px = &target_.rgba[(static_cast<size_t>(r) * static_cast<size_t>(w) + static_cast<size_t>(c0)) * 4];
        for (int c = c0; c <= c1; ++c, u += du, v += dv, px += 4) {
            // The upper edges are excluded, so a pixel centre on the edge shared by two rectangles
            // is not blended twice.
            if (u < 0.0f || u >= 1.0f || v < 0.0f || v >= 1.0f) continue;
            Color col = shade(u, v);
            col.a *= tint_.a * alpha_;
            // Shading functions return a clear colour to leave a pixel out, as the gaps in a glyph
            // do; such pixels are not counted as painted.
            if (col.a <= 0.0f) continue;
            col.r *= tint_.r;
            col.g *= tint_.g;
            col.b *= tint_.b;
            blendPixel(px, col);
            ++painted;
        }
    }
    pixelsPainted_ += painted;
}

void UIPainter::fillRect(const Rect& local, const Color& color) {
    if (color.a <= 0.0f) return;
    raster(local, [&](float, float) { return color; });
}

void UIPainter::drawSprite(const Rect& local, const Sprite* sprite, const Color& tint, const Rect& uv) {
    if (tint.a <= 0.0f) return;
    if (!sprite || !sprite->texture) {
        const Color solid = sprite ? sprite->color * tint : tint;
        fillRect(local, solid);
        return;
    }
    // Nearest texel, inlined: (u, v) from the bottom-left, texture rows from the top.
    const Texture2D& tex = *sprite->texture;
    const Rect& area = sprite->textureRect;
    const int x0 = static_cast<int>(area.x), y0 = static_cast<int>(area.y);
    const int xMax = static_cast<int>(area.xMax()) - 1, yMax = static_cast<int>(area.yMax()) - 1;
    // Folds uv into one offset and scale per axis. An area at x 16, 32 wide, with uv.x and
    // uv.width of 0.5 gives ox 32 and sx 16, so u runs over texels 32 to 47. Vertically the offset
    // counts back from the lower edge, as v grows upwards.
    const float sx = area.width * uv.width, ox = area.x + area.width * uv.x;
    const float sy = area.height * uv.height, oy = area.yMax() - area.height * uv.y;
    const uint8_t* texels = tex.rgba.data();
    const size_t stride = static_cast<size_t>(tex.width) * 4;
    const float k = 1.0f / 255.0f;
    // The byte-to-float factor is merged into the tint, so each channel needs one multiplication
    // per pixel.
    const Color t{tint.r * k, tint.g * k, tint.b * k, tint.a * k};
    raster(local, [&](float u, float v) {
        // Clamping holds reads inside the sprite's area, so neighbouring pictures in the same
        // texture do not bleed in at the edges.
        const int px = std::clamp(static_cast<int>(ox + u * sx), x0, xMax);
        const int py = std::clamp(static_cast<int>(oy - v * sy), y0, yMax);
        const uint8_t* p = texels + static_cast<size_t>(py) * stride + static_cast<size_t>(px) * 4;
        return Color{p[0] * t.r, p[1] * t.g, p[2] * t.b, p[3] * t.a};
    });
}

void UIPainter::drawSpriteRadial(const Rect& local, const Sprite* sprite, const Color& tint, float amount, int origin,
                                 bool clockwise) {
    if (tint.a <= 0.0f || amount <= 0.0f) return;
    static constexpr float kOriginAngle[4] = {-kPi / 2, 0.0f, kPi / 2, kPi};  // bottom, right, top, left
    const float start = kOriginAngle[std::clamp(origin, 0, 3)];
    const float limit = std::min(amount, 1.0f) * 2.0f * kPi;
    raster(local, [&](float u, float v) {
        // The angle is taken in u, v rather than in pixels, so an eighth of a turn from the top
        // reaches a corner whatever the rectangle's proportions.
        float turn = std::atan2(v - 0.5f, u - 0.5f);
        turn = clockwise ? start - turn : turn - start;
        // fmod keeps the sign of its input, so two full turns are added first. Clockwise from the
        // top, a point straight left gives pi/2 - pi = -pi/2, which becomes 3/2 pi, three quarters
        // of a turn.
        turn = std::fmod(turn + 4.0f * kPi, 2.0f * kPi);
        if (turn > limit) return Color::clear();
        return (sprite ? sprite->sample(u, v) : Color::white()) * tint;
    });
}

void UIPainter::drawGlyph(const Rect& cell, char c, const Color& color) {
    if (color.a <= 0.0f || c == ' ') return;
    raster(cell, [&](float u, float v) {
        const int col = static_cast<int>(u * BitmapFont::kGlyphWidth);
        // Font rows count from the top while v grows upwards, hence 1 - v.
        const int row = static_cast<int>((1.0f - v) * BitmapFont::kGlyphHeight);
        return BitmapFont::covers(c, col, row) ? color : Color::clear();
    });
}

}  // namespace engine
