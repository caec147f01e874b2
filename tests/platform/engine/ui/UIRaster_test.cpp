// The rasteriser, checked pixel by pixel on a small screen: fills, tinted sprites, group alpha, drawing
// order, text in the built-in font, and PNG files.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Files.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/BitmapFont.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Png.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIRasterizer.h"
#include "tests/platform/engine/ui/UITestScene.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Color;
using engine::Image;
using engine::RectTransform;
using engine::Texture2D;
using engine::UIRasterizer;
using uitest::imageBox;

// Plain ints, so that a failure prints numbers; uint8_t would stream as characters.
struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Rgba& p) {
    return os << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}

// The pixel at screen column x and row y counted from the bottom.
Rgba pixel(const Texture2D& t, int x, int y) {
    // Rows are stored from the top, so y is flipped: on the 40 x 20 screen, (5, 15) lies in stored
    // row 4 and starts at byte (4 x 40 + 5) x 4 = 660. Nothing checks the range; x and y must lie
    // inside the texture.
    const uint8_t* p = &t.rgba[(static_cast<size_t>(t.height - 1 - y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

bool near(const Rgba& a, const Rgba& b, int tolerance = 1) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

// Also what render() paints behind everything when no background is given, which the tests rely on
// for untouched pixels.
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kRed{255, 0, 0, 255};

class UIRasterTest : public ::testing::Test {
protected:
    UIRasterTest() {
        engine::Screen::setResolution(40, 20);
        canvas = &uitest::makeCanvas("Canvas").rectTransform();
    }
    // The columns and rows (from the bottom) of the screen whose pixels differ from `expected(x, y)`.
    static std::vector<std::string> mismatches(const Texture2D& t, const std::function<Rgba(int, int)>& expected) {
        // Returns coordinates instead of a count, so comparing with an empty list names the wrong
        // pixels on failure. Colours are compared through near(), so a difference of 1 in a
        // channel passes.
        std::vector<std::string> out;
        for (int y = 0; y < t.height; ++y)
            for (int x = 0; x < t.width; ++x)
                if (!near(pixel(t, x, y), expected(x, y)))
                    out.push_back(std::to_string(x) + "," + std::to_string(y));
        return out;
    }
    testing_support::TestWorld world;
    RectTransform* canvas = nullptr;
};

struct FillCase {
    const char* what;
    Image::Type type;
    Image::FillMethod method;
    // Where the fill starts, read according to the method: 0 and 1 are left and right for
    // Horizontal, bottom and top for Vertical; for Radial360, 0 is the bottom and 2 the top.
    int origin;
    bool clockwise;
    float amount;
    std::function<bool(int x, int y)> filled;  // inside the 20 x 10 image
};

TEST_F(UIRasterTest, AFilledImageShowsOnlyItsFillAmount) {
    using M = Image::FillMethod;
    // The amounts come out at whole pixels: 0.25 of 20 columns from the right is 15..19, and 0.3
    // of 10 rows from the bottom is 0..2. Clockwise from the bottom runs up the left side, so half
    // a turn is the left half; counter-clockwise from the top, a quarter turn is the upper left.
    const FillCase cases[] = {
        {"left half", Image::Type::Filled, M::Horizontal, 0, true, 0.5f, [](int x, int) { return x < 10; }},
        {"right quarter", Image::Type::Filled, M::Horizontal, 1, true, 0.25f, [](int x, int) { return x >= 15; }},
        {"bottom 30%", Image::Type::Filled, M::Vertical, 0, true, 0.3f, [](int, int y) { return y < 3; }},
        {"top half", Image::Type::Filled, M::Vertical, 1, true, 0.5f, [](int, int y) { return y >= 5; }},
        {"radial half clockwise from the bottom", Image::Type::Filled, M::Radial360, 0, true, 0.5f,
         [](int x, int) { return x < 10; }},
        {"radial quarter counter-clockwise from the top", Image::Type::Filled, M::Radial360, 2, false, 0.25f,
         [](int x, int y) { return x < 10 && y >= 5; }},
        {"empty", Image::Type::Filled, M::Horizontal, 0, true, 0.0f, [](int, int) { return false; }},
        {"simple images ignore the amount", Image::Type::Simple, M::Horizontal, 0, true, 0.5f, [](int, int) { return true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image& image = imageBox(*canvas, "Bar", {0, 0, 20, 10}, Color::red());
        image.setType(c.type);
        image.setFillMethod(c.method);
        image.setFillOrigin(c.origin);
        image.setFillClockwise(c.clockwise);
        image.setFillAmount(c.amount);
        const Texture2D t = UIRasterizer::render();
        EXPECT_EQ(mismatches(t, [&](int x, int y) { return x < 20 && y < 10 && c.filled(x, y) ? kRed : kBlack; }),
                  std::vector<std::string>{});
        // Removed, and a frame stepped, before the next row adds its own bar; a leftover bar would
        // show through where that one is unfilled.
        engine::destroy(image.gameObject());
        world.step();
    }
}

TEST_F(UIRasterTest, ASpriteIsStretchedAndTintedAndAGroupFadesIt) {
    // Two by two texels, rows from the top: red green / blue white.
    auto texture = std::make_shared<Texture2D>();
    texture->width = texture->height = 2;
    texture->rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    Image& image = imageBox(*canvas, "Picture", {0, 0, 20, 20});
    image.setSprite(engine::Sprite::fromTexture("quad", texture));
    // The tint multiplies: red 255 x 0.5 = 127.5 becomes 128, while the green and blue texels have
    // no red to lose.
    image.setColor({0.5f, 1, 1, 1});
    Texture2D t = UIRasterizer::render();
    EXPECT_TRUE(near(pixel(t, 5, 15), {128, 0, 0, 255})) << pixel(t, 5, 15);
    EXPECT_TRUE(near(pixel(t, 15, 15), {0, 255, 0, 255})) << pixel(t, 15, 15);
    EXPECT_TRUE(near(pixel(t, 5, 5), {0, 0, 255, 255})) << pixel(t, 5, 5);
    EXPECT_TRUE(near(pixel(t, 15, 5), {128, 255, 255, 255})) << pixel(t, 15, 5);
    EXPECT_EQ(pixel(t, 25, 5), kBlack);

    image.gameObject().addComponent<engine::CanvasGroup>().setAlpha(0.5f);
    t = UIRasterizer::render();
    EXPECT_TRUE(near(pixel(t, 5, 15), {64, 0, 0, 255})) << pixel(t, 5, 15);
    // White is halved in red by the tint and then in all colour channels by the group: 255 x 0.5 x
    // 0.5 gives 64, 255 x 0.5 gives 128. Alpha stays 255 because the background is opaque.
    EXPECT_TRUE(near(pixel(t, 15, 5), {64, 128, 128, 255})) << pixel(t, 15, 5);

    // Over a transparent background the alpha is kept.
    t = UIRasterizer::render(Color::clear());
    // Colour is kept unmultiplied: green remains 255 and only the alpha, 255 x 0.5, carries the
    // fade.
    EXPECT_TRUE(near(pixel(t, 15, 15), {0, 255, 0, 128})) << pixel(t, 15, 15);
    EXPECT_EQ(pixel(t, 25, 5), (Rgba{0, 0, 0, 0}));
}

TEST_F(UIRasterTest, CanvasesAndSiblingsPaintBackToFrontAndTurnedImagesStayInsideTheirEdges) {
    engine::Canvas& top = uitest::makeCanvas("Top", 1);
    imageBox(top.rectTransform(), "Red", {30, 10, 10, 10}, Color::red());
    engine::Canvas& under = uitest::makeCanvas("Under", 0);
    imageBox(under.rectTransform(), "Green", {0, 0, 40, 20}, Color::green());
    imageBox(under.rectTransform(), "Blue", {0, 0, 10, 10}, Color::blue());
    imageBox(under.rectTransform(), "Hidden", {0, 0, 10, 10}, Color::red()).gameObject().setActive(false);
    imageBox(under.rectTransform(), "Off", {0, 0, 10, 10}, Color::red()).setEnabled(false);
    // A 10 x 10 square turned an eighth about its centre (20, 10): its bounds' corners are not painted.
    Image& turned = imageBox(under.rectTransform(), "Turned", {0, 0, 10, 10}, Color::white());
    turned.rectTransform().setPivot({0.5f, 0.5f});
    // With the pivot in the middle, this places the centre. Half the diagonal is 5 x 1.414 = 7.07,
    // so a point is inside when its distances from the centre in x and y add up to no more than
    // that.
    turned.rectTransform().setAnchoredPosition({20, 10});
    turned.rectTransform().setLocalEulerAngles({0, 0, 45});

    engine::RenderStats stats;
    Texture2D t = UIRasterizer::render(Color::black(), &stats);
    EXPECT_EQ(pixel(t, 35, 15), kRed);
    EXPECT_EQ(pixel(t, 5, 5), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(pixel(t, 12, 5), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(pixel(t, 20, 10), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(pixel(t, 24, 14), (Rgba{0, 255, 0, 255}));  // inside the bounds (13..27), outside the square
    // The pixel's centre is (20.5, 16.5): 0.5 + 6.5 = 7, just inside 7.07. For (24, 14) above the
    // sum is 4.5 + 4.5 = 9.
    EXPECT_EQ(pixel(t, 20, 16), (Rgba{255, 255, 255, 255}));  // the upper tip reaches 17
    EXPECT_EQ(stats.layers, 3);  // with the fixture's empty canvas
    // Red, Green, Blue and Turned; the inactive and the disabled image are not counted.
    EXPECT_EQ(stats.elements, 4);

    // Now below Under's 0, so the full-screen green covers the red. The order is read at each
    // render, without a frame between.
    top.setSortingOrder(-1);
    t = UIRasterizer::render();
    EXPECT_EQ(pixel(t, 35, 15), (Rgba{0, 255, 0, 255}));
}

TEST_F(UIRasterTest, TextIsDrawnInTheBuiltInFontInsideItsRectangle) {
    // At font size 16 a font pixel is 2 x 2 screen pixels; the glyph hangs from the top of the line.
    RectTransform& label = uitest::box(*canvas, "Label", {2, 2, 36, 16});
    auto& text = label.gameObject().addComponent<engine::Text>();
    text.setFontSize(16);
    text.setColor(Color::white());
    text.setText("H");
    Texture2D t = UIRasterizer::render();
    auto expected = [](int x, int y) {
        // Integer division rounds towards zero, so x = 1 also gives column 0 and y = 18 also gives
        // row 0; the bounds test on the next line is what keeps those edge pixels out.
        const int col = (x - 2) / 2, row = (17 - y) / 2;  // glyph columns from x = 2, rows from y = 17 down
        const bool inside = x >= 2 && x < 12 && y >= 4 && y < 18;
        return inside && engine::BitmapFont::covers('H', col, row) ? Rgba{255, 255, 255, 255} : kBlack;
    };
    EXPECT_EQ(mismatches(t, expected), std::vector<std::string>{});

    // Wrapped between words and cut at the rectangle's height: "Hi" / "there" fit two lines of 8 units at
    // size 8, "you" is dropped.
    text.setFontSize(8);
    text.setText("Hi there you");
    label.setSizeDelta({36, 16});
    // Wrapping goes by width alone and still returns "you"; the cut by height happens when
    // drawing.
    EXPECT_EQ(text.lines(36), (std::vector<std::string>{"Hi", "there", "you"}));
    t = UIRasterizer::render();
    int lit = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool on = pixel(t, x, y) != kBlack;
            lit += on ? 1 : 0;
            if (on) {
                EXPECT_TRUE(x >= 2 && x < 38 && y >= 2 && y < 18) << x << "," << y;
            }
        }
    // An empty picture would satisfy the bounds check above, so some pixels have to be lit.
    EXPECT_GT(lit, 20);
    EXPECT_EQ(pixel(t, 2, 17), (Rgba{255, 255, 255, 255}));  // the top-left of the 'H'

    text.setAlignment(engine::TextAnchor::LowerRight);
    text.setText("i");
    t = UIRasterizer::render();
    // 'i' covers font columns 1..3; right-aligned its glyph ends at x = 38 and its line at the bottom, y = 2.
    EXPECT_EQ(pixel(t, 36, 3), (Rgba{255, 255, 255, 255}));
    // The glyph's five columns are x = 33..37, so 37 is its blank last one. Row y = 3 is the
    // lowest of its seven rows, 9 down to 3, in a line that spans 9 to 2.
    EXPECT_EQ(pixel(t, 37, 3), kBlack);
}

TEST_F(UIRasterTest, ScreenshotsAreWrittenAsPngFilesThatReadBack) {
    imageBox(*canvas, "Bar", {0, 0, 20, 10}, Color(1, 0.5f, 0, 1));
    const auto file = world.dataDir() / "shot.png";
    std::filesystem::create_directories(world.dataDir());
    ASSERT_TRUE(UIRasterizer::screenshot(file));

    auto bytes = engine::Files::readBytes(file);
    ASSERT_TRUE(bytes);
    const auto& b = bytes.value();
    // 33 bytes are the 8 of the signature plus the IHDR chunk: 4 for length, 4 for type, 13 of
    // data and 4 of checksum. Stopping here keeps the fixed offsets below in range.
    ASSERT_GT(b.size(), 33u);
    const std::vector<uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 8), signature);
    EXPECT_EQ(std::string(b.begin() + 12, b.begin() + 16), "IHDR");
    // PNG stores its integers with the highest byte first; width is at 16 and height at 20, after
    // the signature, chunk length and type.
    auto be32 = [&](size_t at) { return (b[at] << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3]; };
    EXPECT_EQ(be32(16), 40);
    EXPECT_EQ(be32(20), 20);
    EXPECT_EQ(b[24], 8);  // bits a channel
    EXPECT_EQ(b[25], 6);  // RGBA

    auto read = engine::Png::read(file);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->rgba, UIRasterizer::render().rgba);
    EXPECT_EQ(pixel(*read, 3, 3), (Rgba{255, 128, 0, 255}));

    EXPECT_FALSE(UIRasterizer::screenshot(world.dataDir() / "missing" / "shot.png"));
    EXPECT_TRUE(world.log().contains("Screenshot not written"));
    Texture2D broken;
    broken.width = 4;
    broken.height = 4;
    // 4 x 4 pixels of 4 bytes need 64; encode() compares the size with the dimensions and returns
    // an error instead of a result.
    broken.rgba.resize(10);
    const auto encoded = engine::Png::encode(broken);
    ASSERT_FALSE(encoded);
    EXPECT_EQ(encoded.error(), "texture of 4x4 holds 10 bytes instead of 64");
    EXPECT_FALSE(engine::Png::read(world.dataDir() / "nothing.png"));
}

}  // namespace
