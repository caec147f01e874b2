// Frame time: scaled and unscaled deltas and sums, frame count, time scale, target frame rate.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/engine/Time.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Time;

// Each test gets its own world, so the frame count, the sums, the scale and the target rate start
// afresh.
class TimeTest : public ::testing::Test {
protected:
    testing_support::TestWorld world;
};

TEST_F(TimeTest, DeltasAndSumsFollowEachFrameAndTheScale) {
    struct Frame {
        double dt;
        double scale;  // set before the frame
    };
    // The third frame adds 0.02 * 0.5 = 0.01 to scaled time but 0.02 to unscaled; the fifth adds
    // only unscaled time, and the last adds none yet still counts as a frame.
    const std::vector<Frame> frames = {{0.016, 1.0}, {0.05, 1.0}, {0.02, 0.5}, {0.1, 2.0}, {0.03, 0.0}, {0.0, 1.0}};
    double time = 0, unscaled = 0;
    int64_t count = 0;
    for (const Frame& f : frames) {
        Time::setTimeScale(f.scale);
        world.step(f.dt);
        time += f.dt * f.scale;
        unscaled += f.dt;
        ++count;
        SCOPED_TRACE(count);
        EXPECT_DOUBLE_EQ(Time::deltaTime(), f.dt * f.scale);
        EXPECT_DOUBLE_EQ(Time::unscaledDeltaTime(), f.dt);
        EXPECT_DOUBLE_EQ(Time::time(), time);
        EXPECT_DOUBLE_EQ(Time::unscaledTime(), unscaled);
        EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), unscaled);
        EXPECT_EQ(Time::frameCount(), count);
        EXPECT_DOUBLE_EQ(Time::timeScale(), f.scale);
    }
}

TEST_F(TimeTest, ScaleZeroFreezesScaledTimeOnly) {
    world.stepFrames(10);
    const double frozen = Time::time();
    Time::setTimeScale(0.0);
    world.stepFrames(30);
    EXPECT_EQ(Time::time(), frozen);
    EXPECT_EQ(Time::deltaTime(), 0.0);
    // 10 frames before the freeze and 30 during it, each 1/60 s; the tolerance absorbs rounding
    // from the repeated additions.
    EXPECT_NEAR(Time::unscaledTime(), 40.0 / 60.0, 1e-12);
    EXPECT_EQ(Time::frameCount(), 40);
}

TEST_F(TimeTest, BadScalesAreRefusedWithALogLine) {
    // A scale other than 1, so that a refused value resetting it to 1 would show.
    Time::setTimeScale(1.5);
    for (double bad : {-1.0, -0.0001, std::nan(""), std::numeric_limits<double>::infinity()}) {
        // Cleared for each value, so the count of one below belongs to this refusal alone.
        world.log().clear();
        Time::setTimeScale(bad);
        EXPECT_EQ(Time::timeScale(), 1.5) << bad;
        EXPECT_EQ(world.log().count(engine::LogLevel::Error), 1u) << bad;
    }
}

TEST_F(TimeTest, BadFrameTimesCountAsZero) {
    for (double bad : {-0.5, std::nan(""), std::numeric_limits<double>::infinity()}) {
        world.engine().step(bad);
        EXPECT_EQ(Time::unscaledDeltaTime(), 0.0) << bad;
    }
    // A single NaN or infinity added to the sum would stay in it, so zero here shows that none got
    // in.
    EXPECT_EQ(Time::unscaledTime(), 0.0);
    EXPECT_EQ(Time::frameCount(), 3);
}

TEST_F(TimeTest, TargetFrameRateIsSettable) {
    EXPECT_EQ(Time::targetFrameRate(), 60);
    Time::setTargetFrameRate(30);
    EXPECT_EQ(Time::targetFrameRate(), 30);
    // A negative rate is kept as given, neither clamped nor refused.
    Time::setTargetFrameRate(-1);
    EXPECT_EQ(Time::targetFrameRate(), -1);
}

TEST_F(TimeTest, AdvanceStepsWholeFramesUntilTheTimeIsReached) {
    world.advance(2.0, 60);
    EXPECT_EQ(Time::frameCount(), 120);
    // 0.5 s at 30 frames per second is 15 more frames: 120 + 15 = 135.
    world.advance(0.5, 30);
    EXPECT_EQ(Time::frameCount(), 135);
    world.advance(1.0, 0);  // no frames rather than a division by zero
    EXPECT_EQ(Time::frameCount(), 135);
}

// Without the fixture there is no world, hence no running engine to ask.
TEST(TimeWithoutEngine, AskingTimeOutsideAnEngineIsAClearError) {
    EXPECT_THROW(Time::deltaTime(), engine::NoEngineError);
}

}  // namespace
