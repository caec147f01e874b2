// Canvases: a root canvas covers the screen at its scale factor; the scaler fits a reference resolution.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Screen.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "tests/platform/engine/ui/UITestScene.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Canvas;
using engine::CanvasScaler;
using engine::Rect;
using engine::RectTransform;
using uitest::expectNear;
using uitest::expectRectNear;
using Mode = engine::CanvasScaler::ScaleMode;
using Match = engine::CanvasScaler::ScreenMatchMode;

class CanvasScalerTest : public ::testing::Test {
protected:
    testing_support::TestWorld world;
};

// One row of the scale table. matchValue runs from 0 for width to 1 for height, and expected is
// the number of screen pixels per canvas unit.
struct ScalerCase {
    const char* what;
    int screenW, screenH;
    Mode mode;
    Match match;
    float matchValue;
    float expected;
};

TEST_F(CanvasScalerTest, TheScaleFitsTheReferenceResolutionToTheScreen) {
    // Reference 1080 x 1920; a tablet of 1536 x 2048 is 1.4222 times as wide and 1.0667 times as tall.
    const ScalerCase cases[] = {
        {"phone at the reference", 1080, 1920, Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0, 1.0f},
        {"tablet matching width", 1536, 2048, Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0, 1536.0f / 1080},
        {"tablet matching height", 1536, 2048, Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 1, 2048.0f / 1920},
        {"tablet half way (log blend)", 1536, 2048, Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0.5f,
         std::sqrt(1536.0f / 1080 * 2048.0f / 1920)},
        {"tablet, expand", 1536, 2048, Mode::ScaleWithScreenSize, Match::Expand, 0, 2048.0f / 1920},
        {"tablet, shrink", 1536, 2048, Mode::ScaleWithScreenSize, Match::Shrink, 0, 1536.0f / 1080},
        {"half-size phone", 540, 960, Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0.3f, 0.5f},
        {"constant pixel size", 1536, 2048, Mode::ConstantPixelSize, Match::MatchWidthOrHeight, 0, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Screen::setResolution(c.screenW, c.screenH);
        Canvas& canvas = uitest::makeCanvas(c.what);
        auto& scaler = canvas.gameObject().addComponent<CanvasScaler>();
        scaler.setUiScaleMode(c.mode);
        scaler.setReferenceResolution({1080, 1920});
        scaler.setScreenMatchMode(c.match);
        scaler.setMatchWidthOrHeight(c.matchValue);
        // Set in every case, though only ConstantPixelSize may use it; the expected values of the
        // other rows show that it is ignored there.
        scaler.setScaleFactor(2.0f);
        EXPECT_NEAR(canvas.scaleFactor(), c.expected, 1e-4f);
        // The canvas is the screen in canvas units, and its children are placed in those units.
        RectTransform& rt = canvas.rectTransform();
        // The size in canvas units is the screen divided by the scale: 1536 x 2048 at 1.4222 is
        // 1080 x 1440. The world rect stays in pixels.
        expectNear(rt.rect().size(), {c.screenW / c.expected, c.screenH / c.expected}, 1e-2f);
        expectRectNear(rt.worldRect(), Rect(0, 0, static_cast<float>(c.screenW), static_cast<float>(c.screenH)), 1e-2f);
        RectTransform& corner = uitest::box(rt, "Corner", {10, 10, 100, 50});
        // At a scale of 1.4222 the offset of 10 units lands at about 14.2 pixels and the width of
        // 100 becomes 142.2.
        expectRectNear(corner.worldRect(), {10 * c.expected, 10 * c.expected, 100 * c.expected, 50 * c.expected}, 1e-2f);
        // The canvas is destroyed and a frame is run before the next case sets another resolution,
        // so each case works with its own canvas.
        engine::destroy(canvas.gameObject());
        world.step();
    }
}

TEST_F(CanvasScalerTest, ARootCanvasCoversTheScreenWhateverHoldsItAndNestedCanvasesShareItsScale) {
    engine::Screen::setResolution(800, 600);
    // A rect transform above the canvas (moved and scaled) does not move it.
    RectTransform& holder = RectTransform::create("Holder");
    // Were the holder to count, the canvas would be shifted by this offset and drawn three times
    // as large.
    holder.setAnchoredPosition({123, 45});
    holder.setLocalScale({3, 3, 1});
    Canvas& canvas = RectTransform::create("Canvas", &holder).gameObject().addComponent<Canvas>();
    canvas.setScaleFactor(2.0f);
    expectRectNear(canvas.rectTransform().worldRect(), {0, 0, 800, 600});
    // 800 x 600 pixels at 2 pixels per unit.
    expectNear(canvas.rectTransform().rect().size(), {400, 300});

    // The box is given in the root's units, so at scale 2 it covers pixels from (100, 100) with a
    // size of 200 x 200. Adding a canvas to it must not stretch it over the screen.
    RectTransform& inner = uitest::box(canvas.rectTransform(), "Inner", {50, 50, 100, 100});
    Canvas& nested = inner.gameObject().addComponent<Canvas>();
    EXPECT_TRUE(canvas.isRootCanvas());
    EXPECT_FALSE(nested.isRootCanvas());
    EXPECT_EQ(nested.rootCanvas(), &canvas);
    // The nested canvas was given no scale of its own; it reports the root's.
    EXPECT_FLOAT_EQ(nested.scaleFactor(), 2.0f);
    // A nested canvas is placed like any element.
    expectRectNear(inner.worldRect(), {100, 100, 200, 200});

    // Following a change of screen size.
    engine::Screen::setResolution(1000, 600);
    // No frame is run after the resolution changes, so the new size must already show when the
    // rect is read.
    expectRectNear(canvas.rectTransform().worldRect(), {0, 0, 1000, 600});
}

// Two kinds of bad value: a zero reference width and a negative scale are refused, logged under
// the property's name, and leave 800 x 600 and 1 in place. A match value beyond the range is
// pulled to its nearest end instead, so 4 becomes 1.
TEST_F(CanvasScalerTest, BadSettingsAreRefused) {
    auto& scaler = uitest::makeCanvas("Canvas").gameObject().addComponent<CanvasScaler>();
    scaler.setReferenceResolution({0, 1920});
    scaler.setScaleFactor(-1.0f);
    scaler.setMatchWidthOrHeight(4.0f);
    expectNear(scaler.referenceResolution(), {800, 600});
    EXPECT_FLOAT_EQ(scaler.scaleFactor(), 1.0f);
    EXPECT_FLOAT_EQ(scaler.matchWidthOrHeight(), 1.0f);  // clamped
    EXPECT_TRUE(world.log().contains("CanvasScaler.referenceResolution"));
    EXPECT_TRUE(world.log().contains("CanvasScaler.scaleFactor"));
}

}  // namespace
