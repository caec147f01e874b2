// The host's shown ads over the game: the full-screen card, its delayed close button and where taps go,
// banner rectangles at their positions, a screenshot with both, and what is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "platform/android/host/AdViews.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Input.h"
#include "platform/engine/ui/Png.h"
#include "platform/engine/ui/UIRasterizer.h"
#include "tests/platform/engine/ui/UITestScene.h"
#include "tests/support/TestWorld.h"

namespace {

using android::host::AdViewHandlers;
using android::host::AdViews;
using android::host::AdViewLook;
using engine::Input;
using engine::Texture2D;
using engine::UIRasterizer;

// Holds a pixel's channels as ints, because gtest and streams print uint8_t values as characters
// and a failed comparison would be unreadable.
struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Rgba& p) {
    return os << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}

// Reads a pixel with y counted from the bottom, as the layout does, while the texture stores its
// top row first. In a 320 x 480 image (284, 444) is row 480 - 1 - 444 = 35, so its bytes start at
// (35 * 320 + 284) * 4 = 45936. The coordinates must lie inside the image, as nothing here checks
// them.
Rgba pixel(const Texture2D& t, int x, int y) {
    const uint8_t* p = &t.rgba[(static_cast<size_t>(t.height - 1 - y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

constexpr Rgba kGame{255, 0, 0, 255};
constexpr Rgba kBannerFill{247, 245, 230, 255};
constexpr Rgba kCloseFill{235, 235, 235, 255};

AdViewLook card(double closeAfter) {
    AdViewLook look;
    look.network = "AdMob";
    look.format = "interstitial";
    look.placement = "level_end";
    look.closeButtonAfter = closeAfter;
    return look;
}

AdViewLook banner(int pos, std::string format = "banner") {
    AdViewLook look;
    look.network = "AdMob";
    look.format = std::move(format);
    look.placement = "home";
    look.fullScreen = false;
    look.pos = pos;
    return look;
}

// A 320 x 480 screen (one point a pixel) filled by the game's red button.
class AdViewsTest : public ::testing::Test {
protected:
    // The red button covers the whole screen, so a tap that no ad takes shows up in the trace as
    // "game click", and a pixel outside an ad reads as kGame.
    AdViewsTest() {
        engine::Screen::setResolution(320, 480);
        engine::GameObject::create("EventSystem").addComponent<engine::EventSystem>();
        engine::RectTransform& canvas = uitest::makeCanvas("Canvas").rectTransform();
        auto& button = uitest::imageBox(canvas, "Play", {0, 0, 320, 480}, engine::Color::red())
                           .gameObject()
                           .addComponent<engine::Button>();
        button.onClick().addListener([this] { trace.push_back("game click"); });
    }

    // The handlers add a suffix to their line when they run on another thread, so an exact
    // comparison of the trace checks the thread as well as the order.
    AdViewHandlers recording() {
        AdViewHandlers h;
        h.onCloseTap = [this] { trace.push_back(std::string("close") + (onMain() ? "" : " off the main thread")); };
        h.onClick = [this] { trace.push_back(std::string("ad click") + (onMain() ? "" : " off the main thread")); };
        return h;
    }
    bool onMain() const { return std::this_thread::get_id() == mainThread; }
    void tap(float x, float y) {
        Input::tap(x, y);
        world.step();
    }

    // Declared first, so it is built before the other members and torn down after them. The engine
    // already stands when the constructor body creates its objects.
    testing_support::TestWorld world;
    std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::string> trace;
};

// A shown view is listed at once but comes on screen with the next frame, and its delay counts
// from that frame. The first 0.5 s step is therefore not part of the 2 s: the later steps add up
// to 0.5 + 1/60 + 1.4 = 1.917 s with no button, then 2.017 s with it.
TEST_F(AdViewsTest, AFullScreenCardCoversTheGameAndItsCloseButtonComesAfterItsDelay) {
    const uint64_t id = AdViews::show(card(2.0), recording());
    ASSERT_NE(id, 0u);
    ASSERT_EQ(AdViews::views().size(), 1u);
    EXPECT_FALSE(AdViews::views()[0].onScreen);
    world.step(0.5);  // on screen from this frame

    Texture2D t = UIRasterizer::render();
    const Rgba backdrop = pixel(t, 20, 20);
    EXPECT_LT(backdrop.r, 40) << backdrop;  // dark, the game barely showing through
    EXPECT_EQ(pixel(t, 300, 460), backdrop);  // the corner: no close button yet
    EXPECT_NE(pixel(t, 300, 460), kCloseFill);
    // Counts the columns of one row that differ from the backdrop. The low threshold proves that
    // there is text without tying the test to the exact glyphs.
    int textPixels = 0;  // the format's line, across the middle of the screen
    for (int x = 0; x < 320; ++x) textPixels += pixel(t, x, 257) != backdrop;
    EXPECT_GT(textPixels, 10);
    const auto state = AdViews::views()[0];
    EXPECT_EQ(state.id, id);
    EXPECT_TRUE(state.onScreen);
    EXPECT_FALSE(state.closeButtonShown);
    EXPECT_EQ(state.look.placement, "level_end");

    // Before the delay the corner is part of the card: a tap there is a click on the ad.
    world.step(0.5);
    tap(284, 444);  // shown for 0.5 + 1/60
    EXPECT_EQ(trace, std::vector<std::string>{"ad click"});
    world.advance(1.4);  // shown for about 1.92 s
    EXPECT_FALSE(AdViews::views()[0].closeButtonShown);
    world.advance(0.1);
    EXPECT_TRUE(AdViews::views()[0].closeButtonShown);
    EXPECT_EQ(pixel(UIRasterizer::render(), 284, 444), kCloseFill);

    trace.clear();
    tap(284, 444);
    EXPECT_EQ(trace, std::vector<std::string>{"close"});  // on the main thread; the game's button untouched

    // The view goes with the next frame, hence the step before the list is read. The trace was
    // last cleared before the close tap, so the same spot now adds the game's click behind
    // "close".
    AdViews::hide(id);
    world.step();
    EXPECT_TRUE(AdViews::views().empty());
    tap(284, 444);
    EXPECT_EQ(trace, (std::vector<std::string>{"close", "game click"}));
}

TEST_F(AdViewsTest, ACardWithNoDelayShowsItsCloseButtonAtOnce) {
    AdViews::show(card(0.0), recording());
    world.step();
    EXPECT_TRUE(AdViews::views()[0].closeButtonShown);
    tap(284, 444);
    EXPECT_EQ(trace, std::vector<std::string>{"close"});
}

TEST_F(AdViewsTest, BannersAreDrawnAtTheirPositionAndSize) {
    struct Case {
        const char* what;
        AdViewLook look;
        int xMin, yMin, xMax, yMax;  // the rectangle expected, in pixels (exclusive maxima)
    };
    // An offset shifts the default rectangle: 10 to the right gives x 10..330, past the screen's
    // edge at 320, and 20 up from the bottom gives y 20..70.
    AdViewLook moved = banner(1);
    moved.dxCenter = 10;
    moved.dyVertical = 20;
    AdViewLook expanded = banner(0, "collapsible banner");
    expanded.expanded = true;
    // A view with its own size is centred by that size: (320 - 200) / 2 = 60 and (480 - 100) / 2 =
    // 190.
    AdViewLook sized = banner(2);
    sized.width = 200;
    sized.height = 100;
    const Case cases[] = {
        {"top", banner(0), 0, 430, 320, 480},
        {"bottom", banner(1), 0, 0, 320, 50},
        {"center", banner(2), 0, 215, 320, 265},
        {"under the top", banner(3), 0, 380, 320, 430},
        {"bottom, moved right and up", moved, 10, 20, 330, 70},
        {"center, its own size", sized, 60, 190, 260, 290},
        {"a rectangle at the bottom", banner(1, "rectangle"), 10, 0, 310, 250},
        {"expanded at the top: five banners tall", expanded, 0, 230, 320, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint64_t id = AdViews::show(c.look, recording());
        world.step();
        const Texture2D t = UIRasterizer::render();
        const int yMid = (c.yMin + c.yMax) / 2;
        EXPECT_EQ(pixel(t, c.xMin + 3, yMid), kBannerFill);  // inside, left of the centred text
        EXPECT_NE(pixel(t, c.xMin, yMid), kBannerFill);      // the frame
        EXPECT_NE(pixel(t, c.xMin + 3, c.yMin), kBannerFill);
        // The outside probes are skipped where the rectangle touches the screen's edge, since
        // pixel() would read beyond the image. The top banner ends at y 480, which would be row
        // -1.
        if (c.yMin > 0) { EXPECT_EQ(pixel(t, c.xMin + 3, c.yMin - 1), kGame); }
        if (c.yMax < 480) { EXPECT_EQ(pixel(t, c.xMin + 3, c.yMax), kGame); }
        if (c.xMin > 0) { EXPECT_EQ(pixel(t, c.xMin - 1, yMid), kGame); }
        EXPECT_FALSE(AdViews::views()[0].closeButtonShown);

        trace.clear();
        tap(static_cast<float>(c.xMin + 3), static_cast<float>(yMid));
        EXPECT_EQ(trace, std::vector<std::string>{"ad click"});
        // Taken down before the next case, so that views()[0] is that case's own view and the game
        // shows around it.
        AdViews::hide(id);
        world.step();
    }
}

TEST_F(AdViewsTest, AScreenshotShowsACardOverABanner) {
    AdViews::show(banner(1), recording());
    AdViews::show(card(0.0), recording());
    world.step();
    const auto views = AdViews::views();
    ASSERT_EQ(views.size(), 2u);
    EXPECT_FALSE(views[0].look.fullScreen);  // in the order they were put up
    EXPECT_TRUE(views[1].look.fullScreen);

    const auto file = world.dataDir() / "ads.png";
    ASSERT_TRUE(UIRasterizer::screenshot(file));
    auto read = engine::Png::read(file);
    ASSERT_TRUE(read) << read.error();
    ASSERT_EQ(read->width, 320);
    ASSERT_EQ(read->height, 480);
    EXPECT_EQ(pixel(*read, 284, 444), kCloseFill);
    // The point (3, 25) lies inside the bottom banner, whose fill has a red of 247. A value under
    // 40 there means that the card was drawn later.
    const Rgba overBanner = pixel(*read, 3, 25);
    EXPECT_LT(overBanner.r, 40) << overBanner;  // the card's backdrop over the banner
}

// A refused look returns 0 and logs one line. NaN has its own cases because a plain "less than
// zero" test is false for it. The final count of one view, the banner with position code 7, shows
// that the four refused looks added nothing.
TEST_F(AdViewsTest, BadSpecsAreRefusedAndUnknownIdsChangeNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    AdViewLook badDelay = card(-1.0);
    AdViewLook nanDelay = card(nan);
    AdViewLook badSize = banner(1);
    badSize.width = -5;
    AdViewLook badOffset = banner(1);
    badOffset.dxCenter = static_cast<float>(nan);
    for (const AdViewLook* look : {&badDelay, &nanDelay, &badSize, &badOffset}) EXPECT_EQ(AdViews::show(*look, {}), 0u);
    EXPECT_EQ(world.log().containing("AdViews.show refused").size(), 4u);

    // An unknown position code is shown at the bottom, with a warning.
    AdViews::show(banner(7), {});
    world.step();
    EXPECT_TRUE(world.log().contains("position code 7"));
    EXPECT_EQ(pixel(UIRasterizer::render(), 3, 25), kBannerFill);
    tap(3, 25);  // no handlers: the tap is taken and nothing runs
    EXPECT_TRUE(trace.empty());

    AdViews::hide(0);
    AdViews::hide(999);
    world.step();
    EXPECT_EQ(AdViews::views().size(), 1u);
}

// Uses TEST and not the fixture, so no TestWorld exists. Showing must then answer 0, and listing
// and hiding must still return normally.
TEST(AdViewsWithoutEngine, NothingIsShown) {
    EXPECT_EQ(AdViews::show(card(0.0), {}), 0u);
    EXPECT_TRUE(AdViews::views().empty());
    AdViews::hide(1);
}

}  // namespace
