// Tweens: eases at their ends and midpoints, moves and rotations on rect-like targets, loops, callbacks
// and their order, kill with and without completion, time scale, and targets that are destroyed.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/anim/Tween.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Tween;

// Plain structs and a component stand in for UI rects, and the tests create tweens on them, step
// the world frame by frame and compare the values written. Frames last 1/60 s, so a duration of
// 0.5 s means 30 steps, and many checks sit on the last frame of a leg or just before it. The ease
// curves are checked apart from this, as a pure function against a table. Callbacks append a name
// and frame number to a shared list, which lets one comparison cover both their order and their
// timing.
struct Vec2 {
    float x = 0.0f, y = 0.0f;
};
struct Vec3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

// A rect with accessors, as a UI rect transform has them.
struct Rect {
    Vec2 position;
    // Counts setter calls, which shows frames where a tween wrote the same value again or did not
    // write.
    int writes = 0;
    Vec2 anchoredPosition() const { return position; }
    void setAnchoredPosition(Vec2 p) {
        position = p;
        ++writes;
    }
};

// A rect with public members.
struct Spinner {
    Vec2 anchoredPosition;
    Vec3 localEulerAngles;
};

// A rect that is an engine component: its tweens end with it.
class RectComponent : public engine::Component {
public:
    Vec2 position;
    int writes = 0;
    Vec2 anchoredPosition() const { return position; }
    void setAnchoredPosition(Vec2 p) {
        position = p;
        ++writes;
    }
};

// The in-out eases in the table all give 0.5 at the middle, so their shape shows only in the
// quarter value.
struct EaseCase {
    Ease ease;
    double half;     // the value at 0.5
    double quarter;  // the value at 0.25
};

// Has no world, because easeValue depends on its arguments alone and needs no frames.
class TweenEase : public ::testing::TestWithParam<EaseCase> {};

TEST_P(TweenEase, StartsAtZeroEndsAtOneAndPassesItsMidpoints) {
    const EaseCase& c = GetParam();
    SCOPED_TRACE(engine::toString(c.ease));
    EXPECT_EQ(engine::easeValue(c.ease, 0.0), 0.0);
    EXPECT_EQ(engine::easeValue(c.ease, 1.0), 1.0);
    // Progress outside 0 to 1 is clamped, also for the eases that overshoot inside that range.
    EXPECT_EQ(engine::easeValue(c.ease, -0.5), 0.0);
    EXPECT_EQ(engine::easeValue(c.ease, 1.5), 1.0);
    EXPECT_NEAR(engine::easeValue(c.ease, 0.5), c.half, 1e-5);
    EXPECT_NEAR(engine::easeValue(c.ease, 0.25), c.quarter, 1e-5);
}

// The rows can be checked against each other. An out ease mirrors its in ease, so their midpoints
// add up to 1: 0.25 and 0.75 for Quad. An in-out ease at a quarter is half the in ease's midpoint,
// 0.125 for Quad, except for Back and Elastic, whose in-out forms do not follow that rule.
INSTANTIATE_TEST_SUITE_P(
    Curves, TweenEase,
    ::testing::Values(EaseCase{Ease::Linear, 0.5, 0.25}, EaseCase{Ease::InSine, 0.292893, 0.076120},
                      EaseCase{Ease::OutSine, 0.707107, 0.382683}, EaseCase{Ease::InOutSine, 0.5, 0.146447},
                      EaseCase{Ease::InQuad, 0.25, 0.0625}, EaseCase{Ease::OutQuad, 0.75, 0.4375},
                      EaseCase{Ease::InOutQuad, 0.5, 0.125}, EaseCase{Ease::InCubic, 0.125, 0.015625},
                      EaseCase{Ease::OutCubic, 0.875, 0.578125}, EaseCase{Ease::InOutCubic, 0.5, 0.0625},
                      EaseCase{Ease::InQuart, 0.0625, 0.00390625}, EaseCase{Ease::OutQuart, 0.9375, 0.68359375},
                      EaseCase{Ease::InOutQuart, 0.5, 0.03125}, EaseCase{Ease::InQuint, 0.03125, 0.0009765625},
                      EaseCase{Ease::OutQuint, 0.96875, 0.7626953125}, EaseCase{Ease::InOutQuint, 0.5, 0.015625},
                      EaseCase{Ease::InExpo, 0.03125, 0.005524}, EaseCase{Ease::OutExpo, 0.96875, 0.823223},
                      EaseCase{Ease::InOutExpo, 0.5, 0.015625}, EaseCase{Ease::InCirc, 0.133975, 0.031754},
                      EaseCase{Ease::OutCirc, 0.866025, 0.661438}, EaseCase{Ease::InOutCirc, 0.5, 0.066987},
                      // Back eases overshoot: below 0 on the way in, above 1 on the way out.
                      EaseCase{Ease::InBack, -0.087698, -0.064137}, EaseCase{Ease::OutBack, 1.087698, 0.817410},
                      EaseCase{Ease::InOutBack, 0.5, -0.099682}, EaseCase{Ease::InElastic, -0.015625, -0.005524},
                      EaseCase{Ease::OutElastic, 1.015625, 0.911612}, EaseCase{Ease::InOutElastic, 0.5, 0.011969},
                      EaseCase{Ease::InBounce, 0.234375, 0.027344}, EaseCase{Ease::OutBounce, 0.765625, 0.472656},
                      EaseCase{Ease::InOutBounce, 0.5, 0.117188}));

class TweenTest : public ::testing::Test {
protected:
    testing_support::TestWorld world;
    std::vector<std::string> calls;

    // The frame number is read when the returned function runs, not when record() is called, so an
    // entry tells when the callback fired. The name is captured by value and outlives the call.
    std::function<void()> record(std::string what) {
        return [this, what] { calls.push_back(what + "@" + std::to_string(engine::Time::frameCount())); };
    }
};

TEST_F(TweenTest, MoveReachesItsEndOnTheFrameItsDurationIsOverAndCompletesOnce) {
    Rect rect;
    rect.position = {10.0f, 20.0f};
    Tween::moveAnchored(rect, Vec2{110.0f, -30.0f}, 0.5).setEase(Ease::Linear).onComplete(record("done"));
    world.stepFrames(15);
    // Half of the 30 frames gives half of each distance: 10 + 50 = 60 and 20 - 25 = -5.
    EXPECT_NEAR(rect.position.x, 60.0f, 1e-4f);
    EXPECT_NEAR(rect.position.y, -5.0f, 1e-4f);
    world.stepFrames(14);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(Tween::isTweening(rect));
    world.step();  // 30 frames of 1/60 s: 0.5 s
    // Compared exactly, since the last frame must land on the end value without rounding left over
    // from the steps.
    EXPECT_EQ(rect.position.x, 110.0f);
    EXPECT_EQ(rect.position.y, -30.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"done@30"}));
    world.stepFrames(10);
    EXPECT_EQ(calls.size(), 1u);
    // One write per frame of the tween: none when it is created and none in the ten frames after
    // its end.
    EXPECT_EQ(rect.writes, 30);
    EXPECT_FALSE(Tween::isTweening(rect));
    EXPECT_EQ(Tween::activeCount(), 0u);
}

TEST_F(TweenTest, OneAxisMovesLeaveTheOtherAxisAndTheDefaultEaseIsOutQuad) {
    Spinner spinner;
    spinner.anchoredPosition = {5.0f, 0.0f};
    Tween::moveAnchoredY(spinner, 100.0f, 1.0);
    world.stepFrames(30);
    EXPECT_EQ(spinner.anchoredPosition.x, 5.0f);
    // No ease was set, and OutQuad at one half is 0.75, where a linear move would be at 50.
    EXPECT_NEAR(spinner.anchoredPosition.y, 75.0f, 1e-3f);
    // Stops the Y tween halfway; otherwise it would go on changing y during the X move below.
    Tween::kill(spinner);
    Tween::moveAnchoredX(spinner, -5.0f, 0.1).setEase(Ease::Linear);
    world.stepFrames(6);
    EXPECT_EQ(spinner.anchoredPosition.x, -5.0f);
    EXPECT_NEAR(spinner.anchoredPosition.y, 75.0f, 1e-3f);
}

TEST_F(TweenTest, RotateZTakesTheShortestWay) {
    struct Case {
        float from, to;
        float middle;  // the angle written halfway
    };
    // The turn is reduced to at most half a circle either way. From 350 to 10 is +20, so halfway
    // is 360, not wrapped to 0. From -90 to 180 is 270, taken as -90, so halfway is -135. Two
    // whole turns reduce to no turn at all.
    for (const Case& c : {Case{350.0f, 10.0f, 360.0f}, Case{10.0f, 350.0f, 0.0f}, Case{0.0f, 90.0f, 45.0f},
                          Case{-90.0f, 180.0f, -135.0f}, Case{30.0f, 30.0f + 720.0f, 30.0f}}) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        Spinner spinner;
        spinner.localEulerAngles = {1.0f, 2.0f, c.from};
        Tween::rotateZ(spinner, c.to, 0.5).setEase(Ease::Linear);
        world.stepFrames(15);
        EXPECT_NEAR(spinner.localEulerAngles.z, c.middle, 1e-3f);
        world.stepFrames(15);
        // The end may differ from the requested angle by whole turns, such as 370 for 10, so the
        // difference is compared modulo 360.
        EXPECT_NEAR(std::remainder(spinner.localEulerAngles.z - c.to, 360.0f), 0.0f, 1e-3f);
        EXPECT_EQ(spinner.localEulerAngles.x, 1.0f);
        EXPECT_EQ(spinner.localEulerAngles.y, 2.0f);
    }
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncrementAtEachLegEnd) {
    struct Case {
        LoopType type;
        std::vector<float> legEnds;
    };
    // A leg's last frame shows that leg's end, not the start of the next one, which is why Restart
    // reads 10 each time and never 0. Incremental begins each leg where the one before ended.
    for (const Case& c : {Case{LoopType::Restart, {10, 10, 10, 10}}, Case{LoopType::Yoyo, {10, 0, 10, 0}},
                          Case{LoopType::Incremental, {10, 20, 30, 40}}}) {
        Spinner s;
        int steps = 0;
        bool complete = false;
        Tween::moveAnchoredY(s, 10.0f, 0.25)
            .setEase(Ease::InOutBack)
            .setLoops(4, c.type)
            .onStepComplete([&] { ++steps; })
            .onComplete([&] { complete = true; });
        std::vector<float> ends;
        float lowest = 0.0f;
        for (int leg = 0; leg < 4; ++leg) {
            for (int f = 0; f < 15; ++f) {
                world.step();
                // The dip below the start falls inside a leg, where the values sampled at the leg
                // ends would miss it.
                lowest = std::min(lowest, s.anchoredPosition.y);
            }
            ends.push_back(s.anchoredPosition.y);
        }
        EXPECT_EQ(ends, c.legEnds);
        // The last leg reports its step too, besides the completion of the whole tween.
        EXPECT_EQ(steps, 4);
        EXPECT_TRUE(complete);
        EXPECT_LT(lowest, 0.0f);  // in-out back overshoots below the start
        EXPECT_FALSE(Tween::isTweening(s));
    }

    // For ever, back and forth, a quarter of a leg in: the value moves back from the end.
    Spinner forever;
    Tween t = Tween::moveAnchoredY(forever, 10.0f, 0.25).setEase(Ease::Linear).setLoops(-1, LoopType::Yoyo);
    world.stepFrames(15 * 101 + 3);  // 101 legs, then 3 frames of the backward 102nd
    EXPECT_TRUE(t.isActive());
    // Legs are counted, not round trips. An odd number done means the value stood at 10 and is on
    // its way back; 3 of 15 frames is a fifth of the leg, so it has reached 8.
    EXPECT_EQ(t.completedLoops(), 101);
    EXPECT_NEAR(forever.anchoredPosition.y, 8.0f, 1e-3f);
}

TEST_F(TweenTest, CallbacksRunInCreationOrderAndAChainedTweenStartsNextFrameFromWhereTheLastEnded) {
    Spinner a, b;
    float valueAtChain = 0.0f;
    // With no setter the tween writes nothing and serves as a timer for its callback.
    Tween::floatTo(0.0f, 1.0f, 0.2, nullptr).onComplete(record("first"));
    Tween::moveAnchoredY(a, 10.0f, 0.1).onComplete([&] {
        record("second")();
        Tween::moveAnchoredY(a, 30.0f, 0.1).setEase(Ease::Linear).onUpdate([&] {
            // Keeps the first value only, with 0 meaning not yet set; this works because the
            // chained tween starts from 10.
            if (valueAtChain == 0.0f) valueAtChain = a.anchoredPosition.y;
        });
    });
    Tween::moveAnchoredX(b, 5.0f, 0.2).onComplete(record("third"));
    // Throws on frame 3, while the other tweens are still running. Their later callbacks must
    // arrive as usual, so the exception has to be caught for each callback and not end the update.
    Tween::floatTo(0.0f, 1.0f, 0.05, nullptr).onComplete([] { throw std::runtime_error("broken callback"); });
    world.stepFrames(12);
    // 0.1 s legs end on frame 6, the 0.2 s ones on frame 12 in the order they were made.
    EXPECT_EQ(calls, (std::vector<std::string>{"second@6", "first@12", "third@12"}));
    EXPECT_NEAR(valueAtChain, 10.0f + 20.0f / 6.0f, 1e-3f);  // from 10, one frame of six
    EXPECT_EQ(a.anchoredPosition.y, 30.0f);
    EXPECT_TRUE(world.log().contains("Exception in a tween callback: broken callback"));
}

TEST_F(TweenTest, KillStopsATargetsTweensWhereTheyAreUnlessAskedToComplete) {
    Rect rect, other;
    std::vector<float> updates;
    Tween::moveAnchored(rect, Vec2{100.0f, 100.0f}, 1.0).setEase(Ease::Linear).onComplete(record("rect"));
    // The setter is a bare lambda, so the last argument is what ties this tween to rect and lets
    // kill(rect) find it and return 2.
    Tween::floatTo(0.0f, 1.0f, 1.0, [&](float v) { updates.push_back(v); }, &rect).onComplete(record("float"));
    Tween::moveAnchored(other, Vec2{100.0f, 100.0f}, 1.0).setEase(Ease::Linear).onComplete(record("other"));
    world.stepFrames(30);

    EXPECT_EQ(Tween::kill(rect), 2);
    world.stepFrames(60);
    EXPECT_NEAR(rect.position.x, 50.0f, 1e-3f);  // left where it was
    EXPECT_EQ(updates.size(), 30u);
    EXPECT_EQ(calls, (std::vector<std::string>{"other@60"}));  // no completion for the killed ones
    EXPECT_EQ(Tween::kill(rect), 0);

    Tween t = Tween::moveAnchored(other, Vec2{0.0f, 0.0f}, 1.0).onComplete(record("completed"));
    world.stepFrames(10);
    EXPECT_EQ(Tween::kill(other, true), 1);
    EXPECT_EQ(other.position.x, 0.0f);  // at its end, at once
    // The callback runs inside kill() itself: 30 + 60 + 10 frames have passed and no further step
    // is needed.
    EXPECT_EQ(calls.back(), "completed@100");
    EXPECT_FALSE(t.isActive());
    t.setEase(Ease::Linear).kill();  // a handle of an ended tween does nothing
}

TEST_F(TweenTest, ScaledTweensFreezeAtTimeScaleZeroAndUnscaledOnesRun) {
    Rect scaled, unscaled;
    Tween::moveAnchoredX(scaled, 10.0f, 0.5).setEase(Ease::Linear);
    Tween::moveAnchoredX(unscaled, 10.0f, 0.5).setEase(Ease::Linear).setUnscaled();
    world.stepFrames(15);
    engine::Time::setTimeScale(0.0);
    world.stepFrames(30);
    EXPECT_NEAR(scaled.position.x, 5.0f, 1e-4f);
    // The unscaled tween had half its time left and needed only 15 of the 30 frozen frames to
    // finish.
    EXPECT_EQ(unscaled.position.x, 10.0f);
    engine::Time::setTimeScale(1.0);
    world.stepFrames(15);
    EXPECT_EQ(scaled.position.x, 10.0f);
}

TEST_F(TweenTest, DelayedTweenReadsItsStartWhenItStarts) {
    Rect rect;
    Tween::moveAnchoredX(rect, 10.0f, 0.25).setEase(Ease::Linear).setDelay(0.25);
    world.stepFrames(10);
    EXPECT_EQ(rect.writes, 0);
    rect.position.x = 6.0f;  // moved during the delay: the tween starts from here
    world.stepFrames(5);     // the delay is over: the start value is written
    EXPECT_EQ(rect.writes, 1);
    EXPECT_EQ(rect.position.x, 6.0f);
    world.stepFrames(6);
    // 6 of 15 frames over the distance from 6 to 10: 6 + 0.4 * 4 = 7.6. A start read at creation
    // would have given 4.
    EXPECT_NEAR(rect.position.x, 7.6f, 1e-4f);
    world.stepFrames(9);
    EXPECT_EQ(rect.position.x, 10.0f);
    // The write of the start value when the delay ends, plus one for each of the 15 frames of
    // movement.
    EXPECT_EQ(rect.writes, 16);
}

TEST_F(TweenTest, TweenOfADestroyedComponentStopsQuietly) {
    auto& object = engine::GameObject::create("Character");
    auto& rect = object.addComponent<RectComponent>();
    engine::Weak<RectComponent> weak(rect);
    // The weak handle is captured by value, so the update callback can tell whether the component
    // is gone without touching it, and leaves an entry if it still runs then.
    Tween::moveAnchoredY(rect, 100.0f, 1.0).onComplete(record("never")).onUpdate([this, weak] {
        if (!weak) calls.push_back("written after the end");
    });
    world.stepFrames(10);
    // Shows that the tween was really running before the object goes; the count is read here
    // because rect must not be used after that.
    const int writes = rect.writes;
    EXPECT_GT(writes, 0);
    engine::destroy(object);
    // Well past the 50 frames the tween had left, so a surviving tween would have reached its
    // completion and left an entry.
    world.stepFrames(120);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Tween::activeCount(), 0u);
}

}  // namespace
