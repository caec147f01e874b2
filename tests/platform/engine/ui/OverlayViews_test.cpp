// Overlay views: drawn over every canvas from the frame after they are added, taking their pointers before
// the game, delayed elements, removal, rebuilding on a new screen size and refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Screen.h"
#include "platform/engine/ui/Input.h"
#include "platform/engine/ui/OverlayViews.h"
#include "platform/engine/ui/UIRasterizer.h"
#include "tests/platform/engine/ui/UITestScene.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Color;
using engine::Input;
using engine::OverlayView;
using engine::OverlayViews;
using engine::Rect;
using engine::Texture2D;
using engine::UIRasterizer;

// Channels are int rather than uint8_t so that a stream prints them as numbers, not characters.
struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

// Google Test uses this to print both colours when a pixel comparison fails.
std::ostream& operator<<(std::ostream& os, const Rgba& p) {
    return os << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}

// Column x, row y from the bottom.
Rgba pixel(const Texture2D& t, int x, int y) {
    // The texture stores its top row first, so y is flipped. In a 100 x 60 image, (15, 15) is row
    // 44 from the top and starts at byte (44 * 100 + 15) * 4 = 17660.
    const uint8_t* p = &t.rgba[(static_cast<size_t>(t.height - 1 - y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

// A 100 x 60 screen, a red full-screen image under a recorder (the game), and an event system.
class OverlayViewsTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the world already exists when the resolution
    // is set and the objects are created.
    OverlayViewsTest() {
        engine::Screen::setResolution(100, 60);
        engine::GameObject::create("EventSystem").addComponent<engine::EventSystem>();
        engine::RectTransform& canvas = uitest::makeCanvas("Canvas").rectTransform();
        engine::Image& game = uitest::imageBox(canvas, "Game", {0, 0, 100, 60}, Color::red());
        // The recorder sits on an image that fills the screen, so a pointer the overlay lets
        // through leaves an entry in gameTrace wherever it lands.
        game.gameObject().addComponent<uitest::Recorder>(gameTrace);
    }

    // A blue 40 x 20 view at (10, 10) with a white frame; one tap area over its left half, and a green
    // one over its right half that comes up after `after` seconds.
    OverlayView panel(double after = 0.0) {
        // Fills and taps are placed relative to the view's rect: the right half {20, 0, 20, 20}
        // covers screen x from 30 to 50 and y from 10 to 30.
        OverlayView v;
        v.rect = {10, 10, 40, 20};
        v.fills.push_back({{0, 0, 40, 20}, Color::blue()});
        v.frameColor = Color::white();
        v.frameWidth = 2;
        // Fills are drawn in order, so green covers the blue beneath it. Until its delay has
        // passed, the right half stays blue.
        v.fills.push_back({{20, 0, 20, 20}, Color::green(), after});
        v.taps.push_back({{0, 0, 20, 20}, [this] { taps.push_back("left"); }});
        v.taps.push_back({{20, 0, 20, 20}, [this] { taps.push_back("right"); }, after});
        return v;
    }

    testing_support::TestWorld world;
    std::vector<std::string> gameTrace;
    std::vector<std::string> taps;
};

// add() and remove() change the picture only at the next frame, so the pixels are read both before
// and after a step. The status is quicker on removal: it is gone at once, while the view is still
// drawn.
TEST_F(OverlayViewsTest, AViewIsDrawnOverTheCanvasesFromTheNextFrameUntilItIsRemoved) {
    const uint64_t id = OverlayViews::add(panel());
    ASSERT_NE(id, 0u);
    EXPECT_EQ(pixel(UIRasterizer::render(), 15, 15), kRed);  // not applied before a frame
    EXPECT_FALSE(OverlayViews::status(id)->onScreen);

    world.step();
    Texture2D t = UIRasterizer::render();
    EXPECT_EQ(pixel(t, 15, 15), kBlue);
    // Screen (40, 15) is (30, 5) within the view, in the right half. With no delay, the green fill
    // is up in the first frame.
    EXPECT_EQ(pixel(t, 40, 15), kGreen);
    EXPECT_EQ(pixel(t, 10, 20), kWhite);  // the frame, inside the left edge
    EXPECT_EQ(pixel(t, 9, 20), kRed);
    EXPECT_EQ(pixel(t, 60, 40), kRed);
    EXPECT_TRUE(OverlayViews::status(id)->onScreen);

    OverlayViews::remove(id);
    EXPECT_FALSE(OverlayViews::status(id).has_value());
    EXPECT_EQ(pixel(UIRasterizer::render(), 15, 15), kBlue);  // still there until the next frame
    world.step();
    EXPECT_EQ(pixel(UIRasterizer::render(), 15, 15), kRed);
    OverlayViews::remove(id);  // already gone: nothing
    world.step();
}

// The second view covers (0, 0) to (20, 20) and overlaps the panel's lower left corner, so drawing
// order and hit order can be checked at the same point.
TEST_F(OverlayViewsTest, ALaterViewIsDrawnAndHitOnTopAndTextUsesTheBuiltInFont) {
    OverlayViews::add(panel());
    OverlayView top;
    top.rect = {0, 0, 20, 20};
    top.fills.push_back({{0, 0, 20, 20}, Color::black()});
    top.texts.push_back({"I", {0, 0, 20, 20}, 16, Color::white()});
    top.taps.push_back({{0, 0, 20, 20}, [this] { taps.push_back("top"); }});
    OverlayViews::add(top);
    world.step();

    const Texture2D t = UIRasterizer::render();
    // "I" at size 16: 2-pixel font pixels, 10 x 14 centred; its stem is the middle column.
    EXPECT_EQ(pixel(t, 10, 10), kWhite);
    // The glyph is 10 pixels wide in a box of 20, so it starts at column 5; column 2 shows the
    // background.
    EXPECT_EQ(pixel(t, 2, 10), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(pixel(t, 15, 15), (Rgba{0, 0, 0, 255}));  // over the panel's corner

    // (15, 15) lies in both views and goes to the later one. (25, 15) lies in the panel alone, 15
    // units from its left edge and so in the left area. Both taps are queued before a single frame
    // and must be handled in that order.
    Input::tap(15, 15);
    Input::tap(25, 15);
    world.step();
    EXPECT_EQ(taps, (std::vector<std::string>{"top", "left"}));
    EXPECT_TRUE(gameTrace.empty());
}

// Where the pointer goes down decides who owns it until it comes up. A view that took the press
// keeps the release even when that lands outside, and a press on the game stays with the game when
// released over the view.
TEST_F(OverlayViewsTest, PointersOnAViewNeverReachTheGameAndATapNeedsDownAndUpInOneArea) {
    OverlayViews::add(panel());
    world.step();
    struct Case {
        const char* what;
        engine::Vector2 down, up;
        std::vector<std::string> taps;
        bool gameSeesIt;
    };
    const Case cases[] = {
        {"a tap on an area", {15, 15}, {16, 16}, {"left"}, false},
        {"down on one area, up on the other", {15, 15}, {45, 15}, {}, false},
        {"down on the view, up off it", {15, 15}, {80, 50}, {}, false},
        {"down on the game, up on the view", {80, 50}, {15, 15}, {}, true},
        {"a tap on the game", {80, 50}, {80, 50}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        taps.clear();
        gameTrace.clear();
        // Press and release fall in different frames, so the owner has to be remembered from one
        // frame to the next.
        Input::pointerDown(0, c.down.x, c.down.y);
        world.step();
        Input::pointerMove(0, c.up.x, c.up.y);
        Input::pointerUp(0, c.up.x, c.up.y);
        world.step();
        EXPECT_EQ(taps, c.taps);
        EXPECT_EQ(!gameTrace.empty(), c.gameSeesIt);
        // A pointer swallowed by a view must still be released in Input, or it would count as held
        // in the next case.
        EXPECT_FALSE(Input::isPointerHeld());
    }
}

// The frame that applies the view counts as 0 whatever its length; later frames add theirs. The
// clock goes 0, 0.5, 0.74, 0.75 and 1.0, and the green half comes up when it reaches the delay of
// 1.
TEST_F(OverlayViewsTest, ADelayedElementComesUpAfterItsFrameTime) {
    const uint64_t id = OverlayViews::add(panel(1.0));
    world.step(0.25);  // applied: shown for 0
    EXPECT_EQ(pixel(UIRasterizer::render(), 40, 15), kBlue);
    world.step(0.5);
    world.step(0.25 - 0.01);
    EXPECT_NEAR(OverlayViews::status(id)->shownFor, 0.74, 1e-9);
    // Not up yet: a tap there hits the view but no area.
    Input::tap(40, 15);
    // This frame brings the clock to 0.75, so the tap is handled while the right area is still
    // waiting.
    world.step(0.01);
    EXPECT_TRUE(taps.empty());
    EXPECT_TRUE(gameTrace.empty());
    world.step(0.25);
    EXPECT_EQ(pixel(UIRasterizer::render(), 40, 15), kGreen);
    Input::tap(40, 15);
    world.step();
    EXPECT_EQ(taps, std::vector<std::string>{"right"});
}

TEST_F(OverlayViewsTest, AViewRemovedWhileAPointerIsOnItKeepsThatPointerFromTheGame) {
    const uint64_t id = OverlayViews::add(panel());
    world.step();
    Input::pointerDown(0, 15, 15);
    world.step();
    // The view is removed and the pointer released before the same frame, so the release arrives
    // when its view is no longer there. It is dropped rather than passed to the game as an up
    // without a down.
    OverlayViews::remove(id);
    Input::pointerUp(0, 15, 15);
    world.step();
    EXPECT_TRUE(taps.empty());
    EXPECT_TRUE(gameTrace.empty());  // the game never had the pointer
    // A fresh press finds no view at this point and goes to the game in full.
    Input::tap(15, 15);
    world.step();
    EXPECT_EQ(gameTrace.size(), 3u);  // down, up, click
}

TEST_F(OverlayViewsTest, AHandlerMayRemoveItsViewAndOneThatThrowsIsLogged) {
    uint64_t id = 0;
    OverlayView v = panel();
    // The handler takes id by reference because the number is known only once add() has returned,
    // after the view was built. It is read when the tap is handled, in a later frame.
    v.taps[0].onTap = [&] {
        taps.push_back("closing");
        OverlayViews::remove(id);
        throw std::runtime_error("handler failed");
    };
    id = OverlayViews::add(v);
    world.step();
    Input::tap(15, 15);
    world.step();
    EXPECT_EQ(taps, std::vector<std::string>{"closing"});
    EXPECT_TRUE(world.log().contains("handler failed"));
    // The handler ran in the previous frame; one more is run so that the removal it asked for
    // shows in the picture.
    world.step();
    EXPECT_EQ(pixel(UIRasterizer::render(), 15, 15), kRed);
}

// A builder is called when its view is applied and again when the screen size changes, not every
// frame: three steps give two calls. Neither the rebuild nor the update restarts the clock, which
// goes 0, 0.5, 1.0 and 1.5.
TEST_F(OverlayViewsTest, ABuiltViewFollowsTheScreenSizeAndUpdatesKeepItsShownTime) {
    std::vector<std::pair<int, int>> builtFor;
    const uint64_t id = OverlayViews::add([&](int w, int h) {
        builtFor.emplace_back(w, h);
        OverlayView v;
        v.rect = {static_cast<float>(w) - 10, 0, 10, 10};  // the bottom-right corner
        v.fills.push_back({{0, 0, 10, 10}, Color::blue()});
        return v;
    });
    world.step(0.5);
    engine::Screen::setResolution(120, 60);
    world.step(0.5);
    world.step(0.5);
    EXPECT_EQ(builtFor, (std::vector<std::pair<int, int>>{{100, 60}, {120, 60}}));
    EXPECT_EQ(pixel(UIRasterizer::render(), 115, 5), kBlue);

    // The update replaces the builder with a fixed view, so the corner square disappears and the
    // panel takes its place under the same id.
    EXPECT_TRUE(OverlayViews::update(id, panel()));
    world.step(0.5);
    EXPECT_EQ(pixel(UIRasterizer::render(), 15, 15), kBlue);
    EXPECT_NE(pixel(UIRasterizer::render(), 115, 5), kBlue);
    EXPECT_NEAR(OverlayViews::status(id)->shownFor, 1.5, 1e-9);
}

// The three bad views differ in where the fault lies: the view's own rect, a fill and a tap's
// delay. Views passed directly are checked in add(), which answers 0 and logs.
TEST_F(OverlayViewsTest, BadViewsAndUnknownIdsAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    OverlayView notFinite = panel();
    notFinite.rect.x = nan;
    OverlayView negative = panel();
    negative.fills[0].rect.width = -1;
    OverlayView badDelay = panel();
    badDelay.taps[1].after = -1;
    for (const OverlayView* v : {&notFinite, &negative, &badDelay}) EXPECT_EQ(OverlayViews::add(*v), 0u);
    EXPECT_EQ(world.log().containing("OverlayViews.add refused").size(), 3u);

    EXPECT_FALSE(OverlayViews::update(12345, panel()));
    // A builder's result is not known until it runs, so add() hands out an id here. The failure
    // comes in the next frame, where an exception or a bad view is logged and the entry dropped.
    const uint64_t throwing = OverlayViews::add([](int, int) -> OverlayView { throw std::runtime_error("no layout"); });
    const uint64_t builtBad = OverlayViews::add([&](int, int) { return notFinite; });
    ASSERT_NE(throwing, 0u);
    world.step();
    EXPECT_TRUE(world.log().contains("no layout"));
    EXPECT_TRUE(world.log().contains("OverlayViews.build refused"));
    EXPECT_FALSE(OverlayViews::status(throwing).has_value());
    EXPECT_FALSE(OverlayViews::status(builtBad).has_value());
    // The frame that dropped both views still leaves the game drawn as before.
    EXPECT_EQ(pixel(UIRasterizer::render(), 15, 15), kRed);
}

// Uses no fixture, so there is no TestWorld and no engine, and the log needs a capture of its own.
// add() answers 0, the same as for a refused view; status() and remove() find nothing and do
// nothing.
TEST(OverlayViewsWithoutEngine, AddAnswersZero) {
    testing_support::LogCapture log;
    EXPECT_EQ(OverlayViews::add(OverlayView{}), 0u);
    EXPECT_TRUE(log.contains("no engine is running"));
    EXPECT_FALSE(OverlayViews::status(1).has_value());
    OverlayViews::remove(1);
}

}  // namespace
