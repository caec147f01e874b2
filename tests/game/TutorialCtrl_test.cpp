// The tutorial overlay: the stored step and completion flags (also after a restart), a guide's placing
// after its delay, the tap on the copy running the real button once, the opacity group, two guides at
// once, a release before the delay ends, destroyed buttons, refusals, and the screen-point conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "game/TutorialCtrl.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Input.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::RectTransform;
using engine::Vector2;

// Compares each axis on its own, with a small tolerance because the positions pass through several
// float transforms.
void expectNear(Vector2 actual, Vector2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Takes the centre in world space, so rectangles with different parents, pivots or anchors can be
// compared directly.
Vector2 centreOf(const RectTransform& rt) { return rt.worldRect().center(); }

// A screen canvas with buttons, and the overlay on a canvas in front: the dark layer, the copy layer
// (stretched over the screen) and the hand, all hidden, the last two anchored at the lower-left corner.
struct Overlay {
    // Builds the scene by hand and wires the controller's public fields itself. The controller
    // sits on the overlay canvas's own object, which stays active while its three children start
    // hidden; a guide is refused when that object is inactive.
    Overlay() {
        engine::GameObject::create("EventSystem").addComponent<engine::EventSystem>();
        screen = &RectTransform::ensure(engine::GameObject::create("Screen"));
        screen->gameObject().addComponent<engine::Canvas>();

        auto& overlayCanvas = engine::GameObject::create("Tutorial").addComponent<engine::Canvas>();
        // The higher order puts the overlay in front of the button screen, so a tap at a point
        // covered by both the copy and the real button reaches the copy.
        overlayCanvas.setSortingOrder(10);
        RectTransform& root = overlayCanvas.rectTransform();
        fill = &corner(root, "Fill", {300.0f, 300.0f}).gameObject().addComponent<engine::Image>();
        fill->setColor(engine::Color(0.0f, 0.0f, 0.0f, 0.7f));
        // The dark layer is only a picture. It must not catch taps, since it lies over the same
        // point as the button and its copy.
        fill->setRaycastTarget(false);
        layer = &RectTransform::create("GuideButtonClick", &root);
        layer->stretchToParent();
        hand = &corner(root, "Hand", {60.0f, 60.0f});
        // The three pointers have different types, and a braced list needs a single one, hence the
        // casts to the common base.
        for (engine::Component* c : {static_cast<engine::Component*>(fill), static_cast<engine::Component*>(layer),
                                     static_cast<engine::Component*>(hand)})
            c->gameObject().setActive(false);

        ctrl = &root.gameObject().addComponent<TutorialCtrl>();
        ctrl->canvas = &overlayCanvas;
        ctrl->fillImage = fill;
        ctrl->guideButtonClick = layer;
        ctrl->handRectTransform = hand;
    }

    // Makes a child anchored to its parent's lower-left corner. With the default centred pivot and
    // no scaling, the anchored position is then the screen position of its centre: a button set to
    // (400, 700) is tapped at (400, 700).
    static RectTransform& corner(RectTransform& parent, const std::string& name, Vector2 size) {
        RectTransform& rt = RectTransform::create(name, &parent);
        rt.setAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rt.setSizeDelta(size);
        return rt;
    }

    // A button centred on `centre`, counting its clicks in `clicks`.
    engine::Button& button(const std::string& name, Vector2 centre, int& clicks) {
        RectTransform& rt = corner(*screen, name, {160.0f, 80.0f});
        rt.setAnchoredPosition(centre);
        rt.gameObject().addComponent<engine::Image>();
        auto& b = rt.gameObject().addComponent<engine::Button>();
        // The listener holds a reference to the caller's counter, so that variable must exist for
        // as long as the button can be pressed.
        b.onClick().addListener([&clicks] { ++clicks; });
        return b;
    }

    // Reads the opacity the button ends up with, which is 1 when no group applies. Tests can
    // therefore use it whether or not a guide has put a group on the button.
    static float alphaOf(const engine::Button& b) { return engine::CanvasGroup::effectiveAlpha(b.gameObject()); }
    bool placed() const { return hand->gameObject().activeSelf() && layer->gameObject().activeSelf(); }
    // Not the opposite of placed(): while a guide waits for its delay the dark layer shows alone,
    // and both return false.
    bool overlayHidden() const {
        return !fill->gameObject().activeSelf() && !layer->gameObject().activeSelf() && !hand->gameObject().activeSelf();
    }

    // First member, so the engine is up before the constructor body creates objects and is torn
    // down last. The pointers below own nothing; the objects belong to the scene.
    testing_support::TestWorld world;
    RectTransform* screen = nullptr;
    engine::Image* fill = nullptr;
    RectTransform* layer = nullptr;
    RectTransform* hand = nullptr;
    TutorialCtrl* ctrl = nullptr;
};

// The stored values are reached through static functions, so a bare world without any overlay is
// enough.
TEST(TutorialCtrl, TheStepAndTheCompletionFlagsAreStoredAndReadBackAfterARestart) {
    testing_support::TestWorld world;
    EXPECT_EQ(TutorialCtrl::TutorialStep(), 0);
    EXPECT_FALSE(TutorialCtrl::IsCompletedTutorial("intro"));

    TutorialCtrl::SetTutorialStep(3);
    TutorialCtrl::CompleteTutorial("intro");
    engine::PlayerPrefs::setInt("completed_tutorial_mix", 2);  // any value but 0 counts
    EXPECT_EQ(engine::PlayerPrefs::getInt("tut_step"), 3);
    EXPECT_EQ(engine::PlayerPrefs::getInt("completed_tutorial_intro"), 1);
    EXPECT_TRUE(TutorialCtrl::IsCompletedTutorial("intro"));
    // The whole name has to match: neither a shorter nor a longer name may find the flag of
    // "intro".
    EXPECT_FALSE(TutorialCtrl::IsCompletedTutorial("intr"));
    EXPECT_FALSE(TutorialCtrl::IsCompletedTutorial("introx"));

    world.restart();
    EXPECT_EQ(TutorialCtrl::TutorialStep(), 3);
    EXPECT_TRUE(TutorialCtrl::IsCompletedTutorial("intro"));
    EXPECT_TRUE(TutorialCtrl::IsCompletedTutorial("mix"));
    EXPECT_FALSE(TutorialCtrl::IsCompletedTutorial("solo"));
}

// Even a delay of 0 takes effect one frame later. The call itself only shows the dark layer and
// makes the copy; the hand, the copy layer and the hiding of the real button follow with the next
// step.
TEST(TutorialCtrl, AGuideWithDelay0PlacesTheHandAndTheCopyOnTheButtonOnTheNextFrame) {
    Overlay o;
    int clicks = 0;
    engine::Button& play = o.button("Play", {400.0f, 700.0f}, clicks);
    engine::Button* copy = o.ctrl->GuideButtonClick(play, 0.0f);
    ASSERT_NE(copy, nullptr);

    // At once: the dark layer shows and the copy sits under the copy layer; nothing is placed yet.
    EXPECT_TRUE(o.fill->gameObject().activeSelf());
    EXPECT_EQ(copy->gameObject().parent(), &o.layer->gameObject());
    // The real button's own listener must not come along with the copy. The release already runs
    // the real button, so a copied listener would count every tap twice.
    EXPECT_EQ(copy->onClick().listenerCount(), 1u);  // the release only
    EXPECT_FALSE(o.placed());
    EXPECT_FLOAT_EQ(Overlay::alphaOf(play), 1.0f);

    o.world.step();
    EXPECT_TRUE(o.placed());
    EXPECT_FLOAT_EQ(Overlay::alphaOf(play), 0.0f);
    const RectTransform& copyRect = *RectTransform::of(copy->gameObject());
    // The copy is placed by a screen point measured from the lower-left corner, so its anchors
    // have to be there, whatever anchors the guided button uses.
    EXPECT_EQ(copyRect.anchorMin(), Vector2(0.0f, 0.0f));
    EXPECT_EQ(copyRect.anchorMax(), Vector2(0.0f, 0.0f));
    const Vector2 target = centreOf(*RectTransform::of(play.gameObject()));
    expectNear(centreOf(*o.hand), target);
    expectNear(o.hand->anchoredPosition(), {400.0f, 700.0f});
    expectNear(copyRect.anchoredPosition(), {400.0f, 700.0f});
    expectNear(o.fill->rectTransform().anchoredPosition(), {400.0f, 700.0f});
    // The copy covers the button exactly.
    const engine::Rect shown = copyRect.worldRect(), real = RectTransform::of(play.gameObject())->worldRect();
    expectNear(shown.min(), real.min());
    expectNear(shown.max(), real.max());

    // The dark layer's multiplier runs from 1 to 0 over 0.5 s.
    EXPECT_FLOAT_EQ(o.fill->pixelsPerUnitMultiplier(), 1.0f);
    // Halfway through the 0.5 s only the bounds are checked, which leaves the shape of the curve
    // open. The next advance brings the total to 0.55 s, past the end.
    o.world.advance(0.25);
    EXPECT_GT(o.fill->pixelsPerUnitMultiplier(), 0.0f);
    EXPECT_LT(o.fill->pixelsPerUnitMultiplier(), 1.0f);
    o.world.advance(0.3);
    EXPECT_FLOAT_EQ(o.fill->pixelsPerUnitMultiplier(), 0.0f);
    // Showing a guide must not run the button; only a press of the copy may.
    EXPECT_EQ(clicks, 0);
}

TEST(TutorialCtrl, AGuideWithADelayIsPlacedOnceThatMuchScaledTimeHasPassed) {
    Overlay o;
    int clicks = 0;
    engine::Button& play = o.button("Play", {400.0f, 700.0f}, clicks);
    ASSERT_NE(o.ctrl->GuideButtonClick(play, 1.0f), nullptr);

    // With the time scale at 0, two seconds of frames must not use up any of the delay. After that
    // 0.95 s is still short of 1.0 s, and another 0.1 s makes 1.05 s and places the guide.
    engine::Time::setTimeScale(0.0);
    o.world.advance(2.0);
    EXPECT_FALSE(o.placed());
    engine::Time::setTimeScale(1.0);
    o.world.advance(0.95);
    EXPECT_FALSE(o.placed());
    EXPECT_FLOAT_EQ(Overlay::alphaOf(play), 1.0f);
    o.world.advance(0.1);
    EXPECT_TRUE(o.placed());
    EXPECT_FLOAT_EQ(Overlay::alphaOf(play), 0.0f);
}

TEST(TutorialCtrl, ATapOnTheCopyRunsTheRealButtonOnceAndClearsTheOverlay) {
    Overlay o;
    int clicks = 0;
    engine::Button& play = o.button("Play", {400.0f, 700.0f}, clicks);
    engine::Button* copy = o.ctrl->GuideButtonClick(play, 0.0f);
    ASSERT_NE(copy, nullptr);
    // The copy is destroyed by its own tap, so the raw pointer must not be used after that. The
    // weak handle can still be asked whether the object is alive.
    engine::Weak<engine::Button> copyHandle(copy);
    o.world.step();

    // Goes through the event system at the button's position, so it also checks that the copy, not
    // the hidden button behind it, receives the tap.
    engine::Input::tap(400.0f, 700.0f);
    o.world.step();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(o.overlayHidden());
    EXPECT_EQ(o.ctrl->activeGuideCount(), 0u);
    EXPECT_FALSE(copyHandle.alive());
    EXPECT_EQ(play.getComponent<engine::CanvasGroup>(), nullptr);

    // The copy pressed again before it is freed: the guide is over and nothing runs twice.
    copy = o.ctrl->GuideButtonClick(play, 0.0f);
    o.world.step();
    copy->press();
    // No frame passes between the two presses, so the copy still exists for the second one. The
    // count goes from 1 to 2 and not to 3, because the first press has already ended the guide.
    copy->press();
    EXPECT_EQ(clicks, 2);
}

// A guide hides the real button through a CanvasGroup. If the button has none, one is added and
// later removed; if it has its own, that one is borrowed and must return to its earlier alpha of
// 0.8, not to 1.
TEST(TutorialCtrl, TheOpacityGroupIsAddedAndRemovedOrAnOwnGroupGetsItsAlphaBack) {
    for (const bool ownGroup : {false, true}) {
        SCOPED_TRACE(ownGroup ? "the button has its own group" : "the guide adds a group");
        Overlay o;
        int clicks = 0;
        engine::Button& play = o.button("Play", {400.0f, 700.0f}, clicks);
        engine::CanvasGroup* own = nullptr;
        if (ownGroup) {
            own = &play.gameObject().addComponent<engine::CanvasGroup>();
            own->setAlpha(0.8f);
        }
        engine::Button* copy = o.ctrl->GuideButtonClick(play, 0.0f);
        ASSERT_NE(copy, nullptr);
        // One group in both variants: a second one beside the button's own would leave it unclear
        // which alpha has to be restored.
        ASSERT_EQ(play.gameObject().getComponents<engine::CanvasGroup>().size(), 1u);
        engine::CanvasGroup* group = play.getComponent<engine::CanvasGroup>();
        EXPECT_EQ(group == own, ownGroup);
        // The copy keeps the look the button had before the guide.
        const auto* copyGroup = copy->getComponent<engine::CanvasGroup>();
        // The copy has a group only when the button came with one. The group added by the guide
        // must not reach it, or the copy would turn invisible together with the button.
        EXPECT_EQ(copyGroup != nullptr, ownGroup);
        if (copyGroup) {
            EXPECT_FLOAT_EQ(copyGroup->alpha(), 0.8f);
        }

        o.world.step();
        EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
        if (copyGroup) {
            EXPECT_FLOAT_EQ(copyGroup->alpha(), 0.8f);
        }
        copy->press();
        // The look is back at once, in the frame of the press. Whether the added group itself is
        // gone is checked after a step, since destroyed components are freed with the frame.
        EXPECT_FLOAT_EQ(Overlay::alphaOf(play), ownGroup ? 0.8f : 1.0f);
        o.world.step();
        // `own` is null when the button had no group, so this one line asks for removal in the
        // first variant and for the same group to stay in the second.
        EXPECT_EQ(play.getComponent<engine::CanvasGroup>(), own);
        EXPECT_EQ(clicks, 1);
    }
}

// The guides share one dark layer, one hand and one copy layer, but each keeps its own button,
// copy, opacity and delay. Releasing one must leave the other running, and the shared parts are
// hidden only when the last guide ends.
TEST(TutorialCtrl, TwoGuidesAtOnceEachKeepTheirOwnButtonGroupAndRoutine) {
    Overlay o;
    int playClicks = 0, soloClicks = 0;
    engine::Button& play = o.button("Play", {300.0f, 500.0f}, playClicks);
    engine::Button& solo = o.button("Solo", {700.0f, 900.0f}, soloClicks);
    engine::CanvasGroup& soloGroup = solo.gameObject().addComponent<engine::CanvasGroup>();
    engine::Button* playCopy = o.ctrl->GuideButtonClick(play, 0.0f);
    engine::Button* soloCopy = o.ctrl->GuideButtonClick(solo, 1.0f);
    ASSERT_NE(playCopy, nullptr);
    ASSERT_NE(soloCopy, nullptr);
    EXPECT_EQ(o.ctrl->activeGuideCount(), 2u);

    o.world.step();
    EXPECT_FLOAT_EQ(Overlay::alphaOf(play), 0.0f);
    EXPECT_FLOAT_EQ(Overlay::alphaOf(solo), 1.0f);  // its delay is not over
    expectNear(o.hand->anchoredPosition(), {300.0f, 500.0f});

    playCopy->press();
    EXPECT_EQ(playClicks, 1);
    EXPECT_EQ(soloClicks, 0);
    EXPECT_FLOAT_EQ(Overlay::alphaOf(play), 1.0f);
    EXPECT_TRUE(o.fill->gameObject().activeSelf());  // the other guide still holds the overlay
    EXPECT_EQ(o.ctrl->activeGuideCount(), 1u);

    // The single step above and this second together exceed the 1.0 s delay, so the second guide
    // places itself now and takes over the hand from the first.
    o.world.advance(1.0);
    EXPECT_TRUE(o.placed());
    EXPECT_FLOAT_EQ(soloGroup.alpha(), 0.0f);
    expectNear(o.hand->anchoredPosition(), {700.0f, 900.0f});
    soloCopy->press();
    EXPECT_EQ(playClicks, 1);
    EXPECT_EQ(soloClicks, 1);
    EXPECT_FLOAT_EQ(soloGroup.alpha(), 1.0f);
    EXPECT_TRUE(o.overlayHidden());
}

TEST(TutorialCtrl, AReleaseBeforeTheDelayEndsStopsTheGuide) {
    Overlay o;
    int clicks = 0;
    engine::Button& play = o.button("Play", {400.0f, 700.0f}, clicks);
    engine::Button* copy = o.ctrl->GuideButtonClick(play, 1.0f);
    ASSERT_NE(copy, nullptr);
    o.world.advance(0.5);
    // The release: the copy layer is still hidden, so the copy's listeners are called from code.
    copy->onClick().invoke();
    EXPECT_EQ(clicks, 1);

    // The total is now 2.0 s, well past the 1.0 s delay. A routine that survived the release would
    // have shown the hand and hidden the button by this point.
    o.world.advance(1.5);
    EXPECT_TRUE(o.overlayHidden());
    EXPECT_EQ(play.getComponent<engine::CanvasGroup>(), nullptr);
    EXPECT_FLOAT_EQ(Overlay::alphaOf(play), 1.0f);
    EXPECT_FLOAT_EQ(o.fill->pixelsPerUnitMultiplier(), 1.0f);  // never animated
    EXPECT_EQ(clicks, 1);
}

// The guide refers to a button it does not own, and that button can go at any moment. Whatever the
// timing, its click must not run, and the overlay, the copy and the guide entry must all be
// cleared.
TEST(TutorialCtrl, ADestroyedGuidedButtonIsNeverInvoked) {
    struct Case {
        const char* name;
        float delay;
        double destroyAfter;  // seconds after the start
        bool stepBeforeTap;   // false: tapped in the frame it was destroyed in
    };
    const Case cases[] = {
        {"destroyed after the guide was placed", 0.0f, 0.1, true},
        {"destroyed in the frame of the tap", 0.0f, 0.1, false},
        {"destroyed during the delay", 1.0f, 0.5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Overlay o;
        int clicks = 0;
        engine::Button& play = o.button("Play", {400.0f, 700.0f}, clicks);
        engine::Button* copy = o.ctrl->GuideButtonClick(play, c.delay);
        ASSERT_NE(copy, nullptr);
        // The guide may remove the copy by itself once its button is gone, so the copy is reached
        // only through a weak handle from here on.
        engine::Weak<engine::Button> copyHandle(copy);
        o.world.advance(c.destroyAfter);
        engine::destroy(play.gameObject());
        // Without this advance the button is already marked as destroyed but its memory is still
        // there, so the press has to notice the mark. With it, the guide gets frames in which to
        // clean up on its own.
        if (c.stepBeforeTap) o.world.advance(1.0);
        // The handle is empty if the copy has already been freed. The checks below hold either
        // way.
        if (auto* live = copyHandle.get()) live->press();
        o.world.step();
        EXPECT_EQ(clicks, 0);
        EXPECT_TRUE(o.overlayHidden());
        EXPECT_FALSE(copyHandle.alive());
        EXPECT_EQ(o.ctrl->activeGuideCount(), 0u);
    }
}

// Each case breaks exactly one precondition. A refusal returns null, logs a line with the method's
// name and changes nothing: no dark layer, no copy, no group on the button. The checks have to
// come before the first change for that.
TEST(TutorialCtrl, AGuideIsRefusedWithAnErrorLineAndLeavesNothingBehind) {
    struct Case {
        // The NaN case needs its own check in the controller: every comparison with NaN is false,
        // so a test for "less than 0" alone would let it through.
        const char* name;
        float delay;
        bool withoutLayer, destroyed, inactiveOverlay;
    };
    const Case cases[] = {
        {"a negative delay", -1.0f, false, false, false},
        {"a delay that is not a number", std::numeric_limits<float>::quiet_NaN(), false, false, false},
        {"no copy layer", 0.0f, true, false, false},
        {"a destroyed button", 0.0f, false, true, false},
        {"the overlay's object inactive", 0.0f, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Overlay o;
        int clicks = 0;
        engine::Button& play = o.button("Play", {400.0f, 700.0f}, clicks);
        if (c.withoutLayer) o.ctrl->guideButtonClick = nullptr;
        // No step follows, so the reference can still be passed, but the button counts as
        // destroyed and must be refused.
        if (c.destroyed) engine::destroy(play.gameObject());
        if (c.inactiveOverlay) o.ctrl->gameObject().setActive(false);
        EXPECT_EQ(o.ctrl->GuideButtonClick(play, c.delay), nullptr);
        EXPECT_TRUE(o.world.log().contains("TutorialCtrl.GuideButtonClick"));
        EXPECT_TRUE(o.overlayHidden());
        // Read through the fixture's own pointer, which stays valid in the case where only the
        // controller's field was set to null.
        EXPECT_EQ(o.layer->childCount(), 0u);
        EXPECT_EQ(o.ctrl->activeGuideCount(), 0u);
        if (!c.destroyed) {
            EXPECT_EQ(play.getComponent<engine::CanvasGroup>(), nullptr);
        }
    }
}

TEST(TutorialCtrl, WorldPositionsGoThroughTheMainCameraAndTheCanvasScale) {
    Overlay o;
    // Canvas units are screen pixels divided by this factor, so the screen point (100, 40) becomes
    // (50, 20).
    o.ctrl->canvas->setScaleFactor(2.0f);
    // Without a main camera the position is taken as a screen point.
    expectNear(o.ctrl->WorldToScreenPoint(engine::Vector3(100.0f, 40.0f)), {50.0f, 20.0f});
    EXPECT_TRUE(o.world.log().contains("no main camera"));

    // 1080 x 1920 with an orthographic size of 5: 192 pixels per unit around the screen's centre.
    engine::GameObject& cameraObject = engine::GameObject::create("Camera");
    // The main camera is found by this tag.
    cameraObject.setTag("MainCamera");
    cameraObject.addComponent<engine::Camera>();
    // The size of 5 is half the visible height, so 1920 / 10 gives the 192 pixels per unit. The
    // point lands at (732, 1344) on the screen, and the canvas scale of 2 halves that to (366,
    // 672).
    expectNear(o.ctrl->WorldToScreenPoint(engine::Vector3(1.0f, 2.0f)), {(540.0f + 192.0f) / 2, (960.0f + 384.0f) / 2});
}

TEST(TutorialCtrl, TheRectangleConversionPutsTheHandsCentreOnTheTargetsWhateverTheirSpaces) {
    Overlay o;
    // The hand under a moved, scaled parent, with a pivot off its centre; the target with another pivot.
    RectTransform& frame = Overlay::corner(*o.hand->parent(), "Frame", {400.0f, 400.0f});
    frame.setAnchoredPosition({120.0f, 80.0f});
    frame.setLocalScale({2.0f, 2.0f, 1.0f});
    o.hand->setParent(&frame, false);
    o.hand->setPivot({0.0f, 1.0f});
    o.hand->gameObject().setActive(true);
    // Size 90 x 50 with its lower-right corner at (640, 310), so its centre is (595, 335), which
    // the hand has to match.
    RectTransform& target = Overlay::corner(*o.screen, "Target", {90.0f, 50.0f});
    target.setPivot({1.0f, 0.0f});
    target.setAnchoredPosition({640.0f, 310.0f});

    // The result depends on the hand's parent, scale and pivot, so all of them are set first. At
    // the doubled scale the hand is 120 wide and its upper-left pivot belongs at (535, 395). The
    // frame's lower-left corner is at (-280, -320), so the anchored position is (815 / 2, 715 / 2)
    // = (407.5, 357.5).
    o.hand->setAnchoredPosition(o.ctrl->WorldToScreenPoint(target));
    expectNear(centreOf(*o.hand), centreOf(target));
}

}  // namespace
