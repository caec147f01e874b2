/*
 * Paints small country flags pixel by pixel and registers them as sprites. flags() pairs each
 * country code with a painter, a function from a position in the unit square to a colour; draw()
 * samples that function once per pixel, and registerFlags() wraps the texture in a sprite under
 * its resource path. Both public functions read the same list, so a flag added there shows up in
 * the codes and in the resources alike.
 */
#include "app/content/FlagPictures.h"

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

#include "platform/engine/Resources.h"
#include "platform/engine/ui/Sprite.h"

namespace app {

namespace {

using engine::Color;

// The 3:2 shape matters beyond the size: painters of round shapes scale x by kWidth / kHeight =
// 1.5, so that both axes count in flag heights and a disc is not stretched.
constexpr int kWidth = 90;
constexpr int kHeight = 60;

// The colour at (x, y), both 0 to 1 from the top-left corner.
using Painter = std::function<Color(float x, float y)>;

std::shared_ptr<engine::Texture2D> draw(const Painter& paint) {
    auto texture = std::make_shared<engine::Texture2D>();
    texture->width = kWidth;
    texture->height = kHeight;
    texture->rgba.resize(static_cast<size_t>(kWidth) * kHeight * 4);
    for (int py = 0; py < kHeight; ++py) {
        for (int px = 0; px < kWidth; ++px) {
            // Sampled at pixel centres: the first column is at 0.5 / 90 and the last at 89.5 / 90,
            // so no sample falls on the border.
            const Color c = paint((static_cast<float>(px) + 0.5f) / kWidth, (static_cast<float>(py) + 0.5f) / kHeight);
            uint8_t* out = &texture->rgba[(static_cast<size_t>(py) * kWidth + px) * 4];
            out[0] = static_cast<uint8_t>(std::lround(c.r * 255.0f));
            out[1] = static_cast<uint8_t>(std::lround(c.g * 255.0f));
            out[2] = static_cast<uint8_t>(std::lround(c.b * 255.0f));
            out[3] = 255;
        }
    }
    return texture;
}

Painter bands(std::array<Color, 3> colours, bool vertical) {
    return [colours, vertical](float x, float y) {
        const float t = vertical ? x : y;
        return colours[t < 1.0f / 3.0f ? 0 : t < 2.0f / 3.0f ? 1 : 2];
    };
}

// Inside the five-pointed star of outer radius `r` centred at (cx, cy), in flag-height units.
bool inStar(float x, float y, float cx, float cy, float r) {
    const float dx = (x - cx) * kWidth / kHeight, dy = y - cy;
    const float radius = std::sqrt(dx * dx + dy * dy);
    if (radius > r) return false;
    const float angle = std::atan2(dx, -dy);  // 0 at the top point
    const float sector = 2.0f * std::numbers::pi_v<float> / 5.0f;
    // The added full turn keeps the remainder from going negative, and the fold leaves 0 to 36
    // degrees: 100 degrees gives 460 mod 72 = 28, while 60 gives 60 and is folded to 12.
    float a = std::fmod(angle + 2.0f * std::numbers::pi_v<float>, sector);
    if (a > sector / 2.0f) a = sector - a;
    // The star's edge runs from the point (radius r, angle 0) to the inner corner (0.382 r, sector / 2).
    const float inner = 0.382f * r;
    const float px = r, qx = inner * std::cos(sector / 2.0f), qy = inner * std::sin(sector / 2.0f);
    const float ex = radius * std::cos(a), ey = radius * std::sin(a);
    return (qx - px) * ey - qy * (ex - px) <= 0.0f;
}

const Color kRed = Color::rgba8(206, 17, 38);
const Color kWhite = Color::rgba8(255, 255, 255);
const Color kBlue = Color::rgba8(0, 40, 104);
const Color kYellow = Color::rgba8(255, 205, 0);
const Color kGreen = Color::rgba8(0, 151, 57);

struct Flag {
    const char* country;
    Painter paint;
};

std::vector<Flag> flags() {
    return {
        {"us", [](float x, float y) {
             // The blue corner is tested first because it covers the top seven stripes. Elsewhere
             // y * 13 truncates to 0 to 12 and even numbers are red, so the flag begins and ends
             // in red.
             if (x < 0.4f && y < 7.0f / 13.0f) return kBlue;
             return static_cast<int>(y * 13.0f) % 2 == 0 ? kRed : kWhite;
         }},
        {"fr", bands({Color::rgba8(0, 85, 164), kWhite, Color::rgba8(239, 65, 53)}, true)},
        {"de", bands({Color::rgba8(0, 0, 0), Color::rgba8(221, 0, 0), kYellow}, false)},
        {"es", [](float, float y) { return y < 0.25f || y >= 0.75f ? Color::rgba8(170, 21, 27) : kYellow; }},
        {"br", [](float x, float y) {
             const float dx = (x - 0.5f) * kWidth / kHeight, dy = y - 0.5f;
             // The front shape is tested first: the disc lies inside the yellow rhombus, which
             // would otherwise hide it.
             if (dx * dx + dy * dy < 0.2f * 0.2f) return Color::rgba8(0, 39, 118);
             if (std::abs(x - 0.5f) / 0.42f + std::abs(y - 0.5f) / 0.4f <= 1.0f) return kYellow;
             return kGreen;
         }},
        {"vn", [](float x, float y) { return inStar(x, y, 0.5f, 0.5f, 0.32f) ? kYellow : Color::rgba8(218, 37, 29); }},
        {"jp", [](float x, float y) {
             const float dx = (x - 0.5f) * kWidth / kHeight, dy = y - 0.5f;
             return dx * dx + dy * dy < 0.3f * 0.3f ? Color::rgba8(188, 0, 45) : kWhite;
         }},
    };
}

}  // namespace

std::vector<std::string> flagCountries() {
    std::vector<std::string> out;
    for (const Flag& flag : flags()) out.emplace_back(flag.country);
    return out;
}

void registerFlags(engine::ResourceRegistry& resources) {
    for (const Flag& flag : flags()) {
        const std::string path = std::string("Flags/") + flag.country;
        resources.registerSprite(path, engine::Sprite::fromTexture(path, draw(flag.paint)));
    }
}

}  // namespace app
