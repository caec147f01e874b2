// The layout utilities: the canvas kept inside the safe area and the camera fitted to it, at a notched
// and a plain screen; the navigation bar's height through the Java bridge; the delayed layout refresh;
// and the image switcher's switches, tints and blink.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/SpriteRenderer.h"
#include "sdk/core/CameraPropertyOverrider.h"
#include "sdk/core/CanvasPropertyOverrider.h"
#include "sdk/core/ImageChange.h"
#include "sdk/core/RefreshLayoutGroup.h"
#include "tests/support/ScriptedJava.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Rect;
using engine::SafeArea;
using mygame::sdk::CameraPropertyOverrider;
using mygame::sdk::CanvasPropertyOverrider;
using mygame::sdk::ImageChange;
using mygame::sdk::RefreshLayoutGroup;

// Installs one set of screen metrics for the whole engine. The tests call it after building the
// TestWorld and before the first step, because the overriders read the metrics in their first
// frame.
void setScreen(int width, int height, SafeArea safe) {
    engine::ScreenMetrics metrics;
    metrics.width = width;
    metrics.height = height;
    metrics.safeArea = safe;
    engine::Screen::set(metrics);
}

// The four numbers are x, y, width and height in pixels, with y counted from the bottom, so y 0
// with height 2300 leaves out the top strip only.
constexpr SafeArea kNotched{0, 0, 1080, 2300};  // 2400 high, a notch over the top 100 pixels
constexpr SafeArea kPlain{0, 0, 1080, 2400};

TEST(CanvasPropertyOverrider, TheCanvasStopsAtTheTopOfTheSafeAreaOnItsFirstFrame) {
    // The expected top is the upper edge of the safe area over the screen height. With the home
    // bar that edge is 60 + 2240 = 2300, the same as for the notch alone, so both rows expect 2300
    // / 2400, about 0.958.
    const struct {
        const char* name;
        SafeArea safe;
        bool isSafeCanvas;
        float top;  // anchor max y afterwards
    } cases[] = {
        {"notched", kNotched, true, 2300.0f / 2400.0f},
        {"notched and a home bar below", {0, 60, 1080, 2240}, true, 2300.0f / 2400.0f},
        {"plain", kPlain, true, 1.0f},
        {"switched off", kNotched, false, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestWorld world;
        setScreen(1080, 2400, c.safe);
        engine::RectTransform& rect = engine::RectTransform::create("Canvas");
        rect.setAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        auto& overrider = rect.gameObject().addComponent<CanvasPropertyOverrider>();
        // The flag can still be set after addComponent because the component does its work in its
        // first frame, not when it is added.
        overrider.isSafeCanvas = c.isSafeCanvas;
        EXPECT_EQ(rect.anchorMax(), engine::Vector2(1.0f, 1.0f)) << "nothing before the first frame";
        world.step();
        EXPECT_FLOAT_EQ(rect.anchorMax().y, c.top);
        EXPECT_FLOAT_EQ(rect.anchorMax().x, 1.0f);
        // This matters most in the home bar row: the 60 pixels below the safe area are not cut
        // off, only the top is.
        EXPECT_EQ(rect.anchorMin(), engine::Vector2(0.0f, 0.0f)) << "the lower anchor stays";
    }
}

TEST(CameraPropertyOverrider, TheCameraFitsTheSafeAreaTheScreenOrStaysOnItsFirstFrame) {
    const Rect own{0.1f, 0.2f, 0.5f, 0.6f};
    // Height of the safe area as a share of the screen, about 0.9167; it scales both the y and the
    // height of the camera's own rectangle.
    const float sh = 2200.0f / 2400.0f;
    // In the row with its own base, y is 100 / 2400 + 0.2 * 0.9167 = 0.225 and the height is 0.6 *
    // 0.9167 = 0.55. The safe area is as wide as the screen, so x and width keep 0.1 and 0.5.
    const struct {
        const char* name;
        SafeArea safe;
        // fullSize picks the base rectangle, the whole screen or the camera's own, and safeCamera
        // decides whether that base is scaled into the safe area. With both off the camera keeps
        // its rectangle; a safe area of zero size also keeps it, even with both on.
        bool safeCamera, fullSize;
        Rect expected;
    } cases[] = {
        {"notched, full base", {0, 100, 1080, 2200}, true, true, {0.0f, 100.0f / 2400.0f, 1.0f, sh}},
        // The safe area scaled into the camera's own rectangle.
        {"notched, own base", {0, 100, 1080, 2200}, true, false,
         {0.1f, 100.0f / 2400.0f + 0.2f * sh, 0.5f, 0.6f * sh}},
        {"plain, full base", kPlain, true, true, {0.0f, 0.0f, 1.0f, 1.0f}},
        {"full screen", {0, 100, 1080, 2200}, false, true, {0.0f, 0.0f, 1.0f, 1.0f}},
        {"own rectangle", {0, 100, 1080, 2200}, false, false, own},
        {"a safe area of no size leaves the camera", {0, 0, 0, 0}, true, true, own},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestWorld world;
        setScreen(1080, 2400, c.safe);
        GameObject& object = GameObject::create("Camera");
        auto& camera = object.addComponent<engine::Camera>();
        // The own rectangle has to be in place before the first frame, since the overrider starts
        // from it when useFullSize is off.
        camera.setRect(own);
        auto& overrider = object.addComponent<CameraPropertyOverrider>();
        overrider.isSafeAreaCamera = c.safeCamera;
        overrider.useFullSize = c.fullSize;
        EXPECT_EQ(camera.rect(), own);
        world.step();
        const Rect got = camera.rect();
        EXPECT_FLOAT_EQ(got.x, c.expected.x);
        EXPECT_FLOAT_EQ(got.y, c.expected.y);
        EXPECT_FLOAT_EQ(got.width, c.expected.width);
        EXPECT_FLOAT_EQ(got.height, c.expected.height);
    }
}

// The height takes two Java calls, first the resource's identifier and then its size in pixels.
// The rows stop that chain at different points, and each break must end in a height of 0.
TEST(CanvasPropertyOverrider, TheNavigationBarHeightComesFromTheActivitysResources) {
    const char* resources = "android.content.res.Resources";
    const struct {
        const char* name;
        // Android answers 0 for a resource it does not know. In that row the script would still
        // give 126 for the size, so a result of 0 shows that the identifier was checked.
        int32_t identifier;
        bool fails;
        int32_t height;
    } cases[] = {
        {"found", 17, false, 126},
        {"no such resource", 0, false, 0},
        {"the bridge fails", 17, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestWorld world;
        testing_support::ScriptedJava java;
        java.answer("android.app.Activity", "getResources", java.makeObject(resources));
        java.answer(resources, "getIdentifier", c.identifier);
        if (c.fails)
            java.fail(resources, "getDimensionPixelSize", android::JavaException("java.lang.RuntimeException", "gone"));
        else
            java.answer(resources, "getDimensionPixelSize", int32_t{126});
        EXPECT_EQ(CanvasPropertyOverrider::GetNavigationBarHeight(), c.height);
        // The offset carries the bar's height in the rectangle's last field and leaves the other
        // three at zero.
        EXPECT_EQ(CanvasPropertyOverrider::offset(), Rect(0.0f, 0.0f, 0.0f, static_cast<float>(c.height)));
        // Only the Java exception is logged. A missing resource gives the same height of 0 but
        // leaves no such line.
        EXPECT_EQ(world.log().contains("navigation bar height not read"), c.fails);
    }
}

// A layout group that notes the steps asked of it.
class NotingGroup : public engine::LayoutGroup {
public:
    // Stays null until the test attaches its list, so layout passes that the engine makes before
    // then are not noted.
    std::vector<std::string>* steps = nullptr;
    void calculateLayoutInputHorizontal() override { note("input horizontal"); }
    void calculateLayoutInputVertical() override { note("input vertical"); }
    void setLayoutHorizontal() override { note("layout horizontal"); }
    void setLayoutVertical() override { note("layout vertical"); }

private:
    void note(const char* step) {
        if (steps) steps->push_back(step);
    }
};

TEST(RefreshLayoutGroup, TheGroupIsRecomputedInOrderAfterTheDelay) {
    testing_support::TestWorld world;
    std::vector<std::string> steps;
    engine::RectTransform& rect = engine::RectTransform::create("List");
    // The object is inactive while its components are added, so that refreshOnEnable and delay are
    // already set when setActive(true) enables the refresher.
    rect.gameObject().setActive(false);
    rect.gameObject().addComponent<NotingGroup>();
    auto& refresh = rect.gameObject().addComponent<RefreshLayoutGroup>();
    refresh.refreshOnEnable = true;
    refresh.delay = 1.0f;
    rect.gameObject().setActive(true);
    world.stepFrames(3);  // the engine's own layout passes of the new object
    // The test never assigns group: the refresher has found it on its own object. The cast is
    // valid because the NotingGroup is the only layout group there.
    static_cast<NotingGroup*>(refresh.group.get())->steps = &steps;
    // The three frames already count towards the delay of 1.0, so 0.9 more must still fall short
    // of it, and the next 0.2 carries the time past it.
    world.advance(0.9);
    EXPECT_TRUE(steps.empty());
    world.advance(0.2);
    // Both inputs come before both layouts, and the vertical layout precedes the horizontal one.
    // The comparison is exact, so a second refresh would fail it as well.
    EXPECT_EQ(steps, (std::vector<std::string>{"input horizontal", "input vertical", "layout vertical",
                                               "layout horizontal"}));

    // Without a group, or without refreshOnEnable, nothing happens.
    GameObject& bare = GameObject::create("Bare");
    bare.setActive(false);
    auto& lonely = bare.addComponent<RefreshLayoutGroup>();
    lonely.refreshOnEnable = true;
    bare.setActive(true);
    world.advance(0.1);
    EXPECT_EQ(lonely.group.get(), nullptr);
}

// An object with an image switcher over three solid sprites, a renderer and a UI image.
struct Switcher {
    Switcher() {
        // All sprites measure 10 by 20, which lets a test recognise the native size on the
        // rectangle.
        for (const char* name : {"a", "b", "c"}) sprites.push_back(engine::Sprite::solid(name, 10, 20));
        engine::RectTransform& rect = engine::RectTransform::create("Switcher");
        object = &rect.gameObject();
        renderer = &object->addComponent<engine::SpriteRenderer>();
        image = &object->addComponent<engine::Image>();
        change = &object->addComponent<ImageChange>();
        change->listSprite = sprites;
        // The callback keeps a pointer to this Switcher, which therefore must not be moved or
        // copied and must be alive for every switch.
        change->changeCallBack = [this](int32_t index) { reported.push_back(index); };
    }
    // Reads the world renderer, not the UI image, so it says nothing about ChangeImageUI.
    std::string shown() const { return renderer->sprite() ? renderer->sprite()->name : "none"; }

    std::vector<engine::SpritePtr> sprites;
    GameObject* object = nullptr;
    engine::SpriteRenderer* renderer = nullptr;
    engine::Image* image = nullptr;
    ImageChange* change = nullptr;
    std::vector<int32_t> reported;
};

TEST(ImageChange, AWorldSpriteSwitchClampsToTheLastAndIgnoresWhatItCannotShow) {
    testing_support::TestWorld world;
    Switcher s;
    // The rows share one switcher and build on each other: 7 is clamped to the last index, 2,
    // which is also the index reported, and -1 then leaves the "c" of the row before.
    const struct {
        int32_t index;
        std::string shown;
        std::vector<int32_t> reported;
    } cases[] = {
        {1, "b", {1}},
        {7, "c", {2}},
        {-1, "c", {}},  // ignored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        s.reported.clear();
        s.change->ChangeImage(c.index);
        EXPECT_EQ(s.shown(), c.shown);
        EXPECT_EQ(s.reported, c.reported);
    }
    s.change->listSprite.clear();
    s.change->ChangeImage(0);
    EXPECT_EQ(s.shown(), "c") << "an empty list changes nothing";
    EXPECT_TRUE(s.reported.empty());
}

TEST(ImageChange, AUIImageSwitchHidesOnAnEmptyEntryAndIgnoresAnIndexOutsideTheList) {
    testing_support::TestWorld world;
    Switcher s;
    // An entry without a sprite is a valid index: the switch disables the image and makes no
    // report.
    s.change->listSprite[1] = nullptr;
    s.change->ChangeImageUI(1, false);
    EXPECT_FALSE(s.image->enabled());
    EXPECT_TRUE(s.reported.empty());
    // A later switch to a real sprite has to enable the image again. The true asks for the native
    // size, which is checked below.
    s.change->ChangeImageUI(2, true);
    EXPECT_TRUE(s.image->enabled());
    EXPECT_EQ(s.image->sprite()->name, "c");
    EXPECT_EQ(engine::RectTransform::of(*s.object)->sizeDelta(), engine::Vector2(10.0f, 20.0f)) << "native size";
    EXPECT_EQ(s.reported, std::vector<int32_t>{2});
    // 3 is one past the end. Unlike ChangeImage, the UI switch does not clamp it to the last
    // sprite.
    for (int32_t outside : {3, -1}) {
        s.change->ChangeImageUI(outside, false);
        EXPECT_TRUE(s.image->enabled());
        EXPECT_EQ(s.image->sprite()->name, "c");
    }
    EXPECT_EQ(s.reported, std::vector<int32_t>{2});
}

TEST(ImageChange, SwitchesAndTintsReachTheDirectChildrenOnly) {
    testing_support::TestWorld world;
    Switcher s;
    engine::RectTransform& childRect = engine::RectTransform::create("Child", engine::RectTransform::of(*s.object));
    auto& childRenderer = childRect.gameObject().addComponent<engine::SpriteRenderer>();
    auto& childChange = childRect.gameObject().addComponent<ImageChange>();
    childChange.listSprite = s.sprites;
    engine::RectTransform::create("Plain", engine::RectTransform::of(*s.object));  // no switcher: skipped
    engine::RectTransform& grandRect = engine::RectTransform::create("Grandchild", &childRect);
    auto& grandRenderer = grandRect.gameObject().addComponent<engine::SpriteRenderer>();
    auto& grandChange = grandRect.gameObject().addComponent<ImageChange>();
    // The grandchild has a renderer, a switcher and sprites of its own, so its depth alone keeps
    // the switch and the tint from it.
    grandChange.listSprite = s.sprites;

    s.change->ChangeAll(1, false);
    EXPECT_EQ(s.shown(), "b");
    EXPECT_EQ(childRenderer.sprite()->name, "b");
    EXPECT_EQ(grandRenderer.sprite(), nullptr);

    const engine::Color tint{0.5f, 0.2f, 0.1f, 1.0f};
    s.change->SetColorAll(tint);
    EXPECT_EQ(s.renderer->color(), tint);
    EXPECT_EQ(childRenderer.color(), tint);
    EXPECT_EQ(grandRenderer.color(), engine::Color::white());
    // The reset goes down to the child as well, back to white.
    s.change->SetDefautColor();
    EXPECT_EQ(childRenderer.color(), engine::Color::white());
}

TEST(ImageChange, WithoutItsOwnRendererOrSpritesItStillReachesItsChildren) {
    testing_support::TestWorld world;
    engine::RectTransform& rect = engine::RectTransform::create("Bare");
    auto& change = rect.gameObject().addComponent<ImageChange>();  // no renderer, no image, no sprites
    engine::RectTransform& childRect = engine::RectTransform::create("Child", &rect);
    auto& childRenderer = childRect.gameObject().addComponent<engine::SpriteRenderer>();
    auto& childChange = childRect.gameObject().addComponent<ImageChange>();
    childChange.listSprite = {engine::Sprite::solid("a", 1, 1), engine::Sprite::solid("b", 1, 1)};

    const engine::Color tint{0.3f, 0.6f, 0.9f, 1.0f};
    // The switcher has nothing of its own to tint, but must not return before it has passed the
    // colour on.
    change.SetColorAll(tint);
    EXPECT_EQ(childRenderer.color(), tint);
    change.ChangeImage(0);
    change.ChangeImageUI(0, true);
    change.Fade();  // an empty list: every switch of its own does nothing
    // Its own switch finds no sprite, while the child has two and shows index 1.
    change.ChangeAll(1, false);
    EXPECT_EQ(childRenderer.sprite()->name, "b");
    change.StopFade();
}

TEST(ImageChange, TheBlinkAlternatesEveryThreeTenthsAndStopsOnTheLastSpriteShown) {
    testing_support::TestWorld world;
    Switcher s;
    // The blink shows index 1 at once and then swaps with index 0 at 0.3 s and 0.6 s. The checks
    // at 0.25, 0.35 and 0.65 s keep clear of those moments, so frame rounding cannot change them.
    s.change->Fade();
    EXPECT_EQ(s.shown(), "b");
    world.advance(0.25);
    EXPECT_EQ(s.shown(), "b");
    world.advance(0.1);  // 0.35 s
    EXPECT_EQ(s.shown(), "a");
    world.advance(0.3);  // 0.65 s
    EXPECT_EQ(s.shown(), "b");
    s.change->StopFade();
    world.advance(2.0);
    EXPECT_EQ(s.shown(), "b");
    // The list is exact, so it also proves that no swap came in the 2 s after StopFade, time
    // enough for six more.
    EXPECT_EQ(s.reported, (std::vector<int32_t>{1, 0, 1}));
}

}  // namespace
