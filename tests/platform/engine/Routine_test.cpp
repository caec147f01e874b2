// Routines: when each wait is over, nested routines, stopping, and the end of a routine with its host.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "tests/platform/engine/EngineProbe.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Routine;
using engine::Time;
using enginetest::only;
using enginetest::Probe;
using enginetest::Trace;

// A routine without any wait: it is finished within the call that starts it. The text is taken by
// value, so the coroutine keeps its own copy.
Routine note(Trace& trace, std::string line) {
    trace.push_back(std::move(line));
    co_return;
}

// Records the frame at which a wait of `seconds` (scaled or real) ends.
Routine timed(std::optional<int64_t>& endFrame, double seconds, bool realtime) {
    // The result stays empty until the wait is over, so the tests use it both as the finished flag
    // and as the frame number.
    if (realtime) co_await engine::waitSecondsRealtime(seconds);
    else co_await engine::waitSeconds(seconds);
    endFrame = Time::frameCount();
}

class RoutineTest : public ::testing::Test {
protected:
    Trace trace;  // before the world: the engine's shutdown still writes to it
    testing_support::TestWorld world;
    // Initialized after the trace and the world, in the order of declaration: creating an object
    // needs the running engine, and the probe needs the trace.
    GameObject& object = GameObject::create("Host");
    Probe& host = object.addComponent<Probe>(trace, "H");

    void SetUp() override {
        host.traceFrames = false;
        // Gets the host's start out of the way, so every test begins between frames, at frame 1,
        // with an empty trace.
        world.step();
        trace.clear();
    }
};

TEST_F(RoutineTest, RunsAtOnceUpToTheFirstWait) {
    host.startRoutine([](Trace& t) -> Routine {
        t.push_back("first");
        co_await engine::nextFrame();
        t.push_back("second");
    }(trace));
    EXPECT_EQ(trace, (Trace{"first"}));
    // A waiting routine is counted as running; one that has reached its end is dropped from the
    // count without being stopped.
    EXPECT_EQ(world.engine().routineCount(), 1u);
    world.step();
    EXPECT_EQ(trace, (Trace{"first", "second"}));
    EXPECT_EQ(world.engine().routineCount(), 0u);
}

struct DeadlineCase {
    const char* name;
    double seconds;
    std::vector<double> dts;  // the frame times, in order; the wait must end on the last one
};

// Runs one deadline check over many series of frame times, on the fixture's host.
class WaitSecondsDeadline : public RoutineTest, public ::testing::WithParamInterface<DeadlineCase> {};

TEST_P(WaitSecondsDeadline, EndsOnTheFirstFrameThatReachesTheTime) {
    const DeadlineCase& c = GetParam();
    std::optional<int64_t> endFrame;
    const int64_t startFrame = Time::frameCount();
    host.startRoutine(timed(endFrame, c.seconds, false));
    // Every frame but the last must leave the wait open. Writing i + 1 < size keeps the unsigned
    // arithmetic from wrapping, and with a single frame the loop is skipped.
    for (size_t i = 0; i + 1 < c.dts.size(); ++i) {
        world.step(c.dts[i]);
        ASSERT_FALSE(endFrame) << "ended early, after " << (i + 1) << " frames";
    }
    world.step(c.dts.back());
    ASSERT_TRUE(endFrame) << "not ended after " << c.dts.size() << " frames";
    // Guards the other side as well: a wait that ended before the first step would give a
    // difference of 0 and fail.
    EXPECT_EQ(*endFrame - startFrame, static_cast<int64_t>(c.dts.size()));
}

// Frames of equal length: 120 frames at 60 per second make two seconds.
std::vector<double> even(int frames, int fps) { return std::vector<double>(static_cast<size_t>(frames), 1.0 / fps); }

INSTANTIATE_TEST_SUITE_P(
    Frames, WaitSecondsDeadline,
    ::testing::Values(DeadlineCase{"TwoSecondsAt60", 2.0, even(120, 60)},
                      DeadlineCase{"TwoSecondsAt30", 2.0, even(60, 30)},
                      DeadlineCase{"HalfSecondAt50", 0.5, even(25, 50)},
                      DeadlineCase{"TenthsAddUpToTwo", 2.0, std::vector<double>(20, 0.1)},
                      DeadlineCase{"UnevenExact", 2.0, {0.5, 0.25, 0.75, 0.4, 0.1}},
                      DeadlineCase{"UnevenOvershoot", 2.0, {0.9, 0.9, 0.9}},
                      DeadlineCase{"UnevenWithAPause", 1.0, {0.3, 0.0, 0.0, 0.6, 0.05, 0.05}},
                      DeadlineCase{"ZeroSecondsIsNextFrame", 0.0, {0.0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, WaitStartedDuringAFrameCountsFromThatFrame) {
    std::optional<int64_t> endFrame;
    // Time already lies behind when the wait begins, so a wait measured from the engine's start
    // instead of its own would end too early.
    world.stepFrames(7);
    bool started = false;
    host.onUpdate = [&] {
        // The exchange returns the old value, so the routine is started in the first update only.
        if (!std::exchange(started, true)) host.startRoutine(timed(endFrame, 1.0, false));
    };
    world.step();
    const int64_t startFrame = Time::frameCount();
    // At 60 frames a second, 59 frames fall just short of one second. The frame in which the wait
    // was started does not count towards it.
    world.stepFrames(59);
    EXPECT_FALSE(endFrame);
    world.step();
    ASSERT_TRUE(endFrame);
    EXPECT_EQ(*endFrame, startFrame + 60);
}

TEST_F(RoutineTest, ScaledWaitsFollowTheTimeScaleAndRealtimeWaitsDoNot) {
    std::optional<int64_t> scaled, real, half;
    host.startRoutine(timed(scaled, 1.0, false));
    host.startRoutine(timed(real, 1.0, true));
    // With a scale of zero, scaled time stands still: 120 frames do not move the first wait, while
    // the real one ends on schedule.
    engine::Time::setTimeScale(0.0);
    world.stepFrames(120);
    EXPECT_FALSE(scaled);
    ASSERT_TRUE(real);
    // Frame 1 was used by SetUp, and one real second takes 60 more.
    EXPECT_EQ(*real, 1 + 60);

    // At half speed one scaled second takes 120 frames. The first wait gained nothing while time
    // stood still, so it ends in the same frame as the new one.
    engine::Time::setTimeScale(0.5);
    host.startRoutine(timed(half, 1.0, false));
    const int64_t from = Time::frameCount();
    world.stepFrames(119);
    EXPECT_FALSE(scaled);
    EXPECT_FALSE(half);
    world.step();
    ASSERT_TRUE(scaled);
    ASSERT_TRUE(half);
    EXPECT_EQ(*half - from, 120);
}

TEST_F(RoutineTest, NextFrameAndEndOfFrameResumeAtTheirPointsOfTheFrame) {
    // The host's own frame entries are wanted here, as they mark where in the frame each wait
    // ends.
    host.traceFrames = true;
    host.startRoutine([](Trace& t) -> Routine {
        co_await engine::endOfFrame();  // made between frames: the end of the next frame
        t.push_back("end1");
        co_await engine::nextFrame();
        t.push_back("next");
        co_await engine::endOfFrame();  // made in the routine pass: the end of this same frame
        t.push_back("end2");
        co_await engine::endOfFrame();  // made at the end of a frame: the end of the next one
        t.push_back("end3");
    }(trace));
    world.stepFrames(3);
    // The routine pass lies between update and lateUpdate, and the end of the frame after
    // lateUpdate. The third frame has no routine entry before its lateUpdate.
    EXPECT_EQ(trace, (Trace{"H.update", "H.lateUpdate", "end1", "H.update", "next", "H.lateUpdate", "end2",
                            "H.update", "H.lateUpdate", "end3"}));
}

TEST_F(RoutineTest, WaitUntilChecksOnceAFrame) {
    int checks = 0;
    bool ready = false;
    host.startRoutine([](Trace& t, int& n, bool& r) -> Routine {
        // Capturing by reference is fine here: the parameters live in the coroutine's own frame,
        // which lasts as long as the wait does.
        co_await engine::waitUntil([&] {
            ++n;
            return r;
        });
        t.push_back("done at " + std::to_string(Time::frameCount()));
    }(trace, checks, ready));
    world.stepFrames(3);
    // Three frames, three checks: the condition is not tested when the wait begins.
    EXPECT_EQ(checks, 3);
    EXPECT_TRUE(trace.empty());
    ready = true;
    world.step();
    EXPECT_EQ(checks, 4);
    // SetUp used frame 1 and three frames passed in vain, so the condition holds in frame 5. After
    // that it is not asked again.
    EXPECT_EQ(trace, (Trace{"done at 5"}));
    world.stepFrames(2);
    EXPECT_EQ(checks, 4);
}

TEST_F(RoutineTest, WaitForAnOperationCompletedElsewhere) {
    auto operation = std::make_shared<engine::AsyncOperation>();
    // The pointer is taken by value, so the waiting routine shares ownership of the operation.
    host.startRoutine([](Trace& t, std::shared_ptr<const engine::AsyncOperation> op) -> Routine {
        co_await engine::waitFor(op);
        t.push_back("loaded");
    }(trace, operation));
    world.stepFrames(5);
    EXPECT_TRUE(trace.empty());
    operation->setProgress(0.5f);
    EXPECT_FLOAT_EQ(operation->progress(), 0.5f);
    Probe& finisher = GameObject::create("Finisher").addComponent<Probe>(trace, "F");
    finisher.traceFrames = false;
    // Completes the operation from lateUpdate, which is later in the frame than the routine pass.
    // The waiting routine can notice it only in the next frame.
    finisher.onLateUpdate = [&] { operation->complete(); };
    trace.clear();
    world.step();  // completed after the routine pass of this frame
    EXPECT_EQ(trace, (Trace{"F.start"}));
    world.step();
    EXPECT_EQ(trace, (Trace{"F.start", "loaded"}));
    // Completing sets the progress to 1, although the last value reported was 0.5.
    EXPECT_FLOAT_EQ(operation->progress(), 1.0f);
}

TEST_F(RoutineTest, AwaitedRoutineRunsAtOnceAndTheOuterGoesOnAfterIt) {
    auto inner = [](Trace& t) -> Routine {
        t.push_back("inner start");
        co_await engine::nextFrame();
        t.push_back("inner end");
    };
    host.startRoutine([](Trace& t, auto makeInner) -> Routine {
        t.push_back("outer start");
        // The inner routine starts inside this expression, without waiting for a frame. When it
        // ends, the outer goes on in the same pass.
        co_await makeInner(t);
        t.push_back("outer after inner");
        co_await note(t, "instant inner");  // a child that never waits
        t.push_back("outer end");
    }(trace, inner));
    EXPECT_EQ(trace, (Trace{"outer start", "inner start"}));
    world.step();
    // One step covers the rest: neither the return from the inner routine nor the child that does
    // not wait costs a frame.
    EXPECT_EQ(trace, (Trace{"outer start", "inner start", "inner end", "outer after inner", "instant inner",
                            "outer end"}));
    EXPECT_EQ(world.engine().routineCount(), 0u);
}

TEST_F(RoutineTest, ErrorInAnAwaitedRoutineReachesTheOuter) {
    host.startRoutine([](Trace& t) -> Routine {
        try {
            // The error is thrown a frame after the await began and still comes out of this
            // expression, where the outer can catch it like that of a plain call.
            co_await [](Trace& tt) -> Routine {
                co_await engine::nextFrame();
                tt.push_back("inner throws");
                throw std::runtime_error("inner failed");
            }(t);
        } catch (const std::exception& e) {
            t.push_back(std::string("outer caught ") + e.what());
        }
        // The wait stands after the handler because C++ does not allow co_await inside a catch
        // block.
        co_await engine::nextFrame();
        t.push_back("outer end");
    }(trace));
    world.stepFrames(2);
    EXPECT_EQ(trace, (Trace{"inner throws", "outer caught inner failed", "outer end"}));
    // An error that the outer routine caught is not logged.
    EXPECT_EQ(world.log().count(engine::LogLevel::Error), 0u);
}

TEST_F(RoutineTest, UncaughtErrorIsLoggedAndEndsOnlyThatRoutine) {
    // A neighbour that never ends by itself. Its count going on without a gap shows that the
    // failure touched only the other routine.
    auto ticker = [](Trace& t, const char* name) -> Routine {
        for (int i = 0;; ++i) {
            co_await engine::nextFrame();
            t.push_back(std::string(name) + std::to_string(i));
        }
    };
    host.startRoutine(ticker(trace, "a"));
    host.startRoutine([](Trace& t) -> Routine {
        co_await engine::nextFrame();
        co_await [](Trace& tt) -> Routine {
            tt.push_back("failing");
            throw std::runtime_error("routine broke");
            // Not reached, but without a coroutine keyword in its body the lambda would be an
            // ordinary function that throws while being called.
            co_return;
        }(t);
        t.push_back("never");
    }(trace));
    world.stepFrames(3);
    EXPECT_EQ(trace, (Trace{"a0", "failing", "a1", "a2"}));
    const auto lines = world.log().containing("routine broke");
    ASSERT_EQ(lines.size(), 1u);
    // The line names the component type and the object that host the routine, as the errors from
    // hooks do.
    EXPECT_NE(lines[0].find("Probe"), std::string::npos);
    EXPECT_NE(lines[0].find("'Host'"), std::string::npos);
    EXPECT_EQ(world.engine().routineCount(), 1u);
}

TEST_F(RoutineTest, ThrowingWaitConditionEndsTheRoutineWithALogLine) {
    host.startRoutine([](Trace& t) -> Routine {
        // The condition is first tested in the next frame's pass, so the error arises in the
        // engine's check and not in the routine's own code.
        co_await engine::waitUntil([]() -> bool { throw std::runtime_error("bad predicate"); });
        t.push_back("never");
    }(trace));
    world.stepFrames(2);
    EXPECT_TRUE(trace.empty());
    // Two frames but one line: the routine is gone after the first failure and its condition is
    // not tested again.
    EXPECT_EQ(world.log().containing("bad predicate").size(), 1u);
    EXPECT_EQ(world.engine().routineCount(), 0u);
}

// Writes the name with a running number, one per frame, until it is stopped. The number tells how
// many frames the routine got.
Routine forever(Trace& t, std::string name) {
    for (int i = 0;; ++i) {
        co_await engine::nextFrame();
        t.push_back(name + std::to_string(i));
    }
}

TEST_F(RoutineTest, StopOneStopAllAndStopItself) {
    const auto a = host.startRoutine(forever(trace, "a"));
    const auto b = host.startRoutine(forever(trace, "b"));
    Probe& other = GameObject::create("Other").addComponent<Probe>(trace, "O");
    other.traceFrames = false;
    const auto c = other.startRoutine(forever(trace, "c"));
    EXPECT_TRUE(a.valid());
    EXPECT_NE(a, b);
    world.step();
    trace.clear();

    // A handle stops a routine only through the component that started it, so the host can end "a"
    // but not "c".
    host.stopRoutine(a);
    host.stopRoutine(c);  // not the host's: nothing happens
    world.step();
    EXPECT_EQ(only(trace, "1"), (Trace{"b1", "c1"}));
    host.stopAllRoutines();
    trace.clear();
    world.step();
    EXPECT_EQ(trace, (Trace{"c2"}));

    // A routine that stops itself runs to its next wait and ends there.
    auto handle = std::make_shared<engine::RoutineHandle>();
    *handle = host.startRoutine([](Trace& t, engine::Component& self, std::shared_ptr<engine::RoutineHandle> h)
                                    -> Routine {
        // This wait is needed: the shared handle is assigned only after startRoutine has returned,
        // and by the next frame it holds this routine's own handle.
        co_await engine::nextFrame();
        self.stopRoutine(*h);
        t.push_back("after stop");
        co_await engine::nextFrame();
        t.push_back("never");
    }(trace, host, handle));
    other.startRoutine([](Trace& t, engine::Component& self) -> Routine {
        co_await engine::nextFrame();
        // Stopping a routine while it is running must not pull its frame away beneath it. It keeps
        // going up to its next wait.
        self.stopAllRoutines();  // this one and "c"
        t.push_back("after stop all");
        co_await engine::nextFrame();
        t.push_back("never either");
    }(trace, other));
    trace.clear();
    world.stepFrames(3);
    // In the first of the three frames "c" still ticks, as it was started earlier and comes first
    // in the pass. Nothing follows in the other two.
    EXPECT_EQ(trace, (Trace{"c3", "after stop", "after stop all"}));
    EXPECT_EQ(world.engine().routineCount(), 0u);
}

TEST_F(RoutineTest, RoutineEndsWithItsHostOrWhenItsObjectIsDeactivated) {
    // Kept apart from the fixture's trace, so that hook entries do not mix with the ticks.
    Trace ticks;
    GameObject& doomed = GameObject::create("Doomed");
    Probe& doomedHost = doomed.addComponent<Probe>(trace, "D");
    doomedHost.startRoutine(forever(ticks, "d"));
    host.startRoutine(forever(ticks, "h"));
    world.step();
    engine::destroy(doomedHost);
    world.step();  // the host lives to the end of this frame, and so does its routine
    // Deactivating ends the routine for good: making the object active again does not bring it
    // back.
    object.setActive(false);
    world.step();
    object.setActive(true);
    world.stepFrames(2);
    EXPECT_EQ(ticks, (Trace{"d0", "h0", "d1", "h1"}));
    EXPECT_EQ(world.engine().routineCount(), 0u);
}

TEST_F(RoutineTest, ObjectDeactivatedByItsOwnRoutineEndsIt) {
    host.startRoutine([](Trace& t, GameObject& g) -> Routine {
        co_await engine::nextFrame();
        // The routine ends the very thing it runs on, but still reaches its next wait, so the
        // entry below is written.
        g.setActive(false);
        t.push_back("deactivated");
        co_await engine::nextFrame();
        t.push_back("never");
    }(trace, object));
    world.step();
    object.setActive(true);
    world.stepFrames(2);
    EXPECT_EQ(only(trace, "deactivated"), (Trace{"deactivated"}));
    EXPECT_EQ(enginetest::countOf(trace, "never"), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
    object.setActive(false);
    // The routine object is made before startRoutine can refuse it. The missing "ran" entry shows
    // that the body does not begin until the routine is started.
    const auto handle = host.startRoutine(note(trace, "ran"));
    EXPECT_FALSE(handle.valid());
    EXPECT_EQ(trace, (Trace{"H.onDisable"}));
    EXPECT_EQ(world.log().containing("inactive").size(), 1u);
    EXPECT_EQ(world.engine().routineCount(), 0u);

    // Removes the earlier refusal, so the error count below belongs to the empty routine alone.
    world.log().clear();
    object.setActive(true);
    EXPECT_FALSE(host.startRoutine(Routine{}).valid());
    EXPECT_EQ(world.log().count(engine::LogLevel::Error), 1u);
}

TEST_F(RoutineTest, DisabledHostKeepsItsRoutines) {
    host.startRoutine(forever(trace, "r"));
    // Disabling the component is weaker than deactivating its object: routines go on.
    host.setEnabled(false);
    world.stepFrames(2);
    EXPECT_EQ(only(trace, "r1"), (Trace{"r1"}));
}

TEST_F(RoutineTest, RoutineThatLoadsASceneBetweenFramesSurvivesItsHost) {
    world.engine().registerScene(3, "Elsewhere", [] {});
    host.startRoutine([](Trace& t) -> Routine {
        // Between frames the load takes place inside this call and frees the host, while the
        // routine started on it is still running.
        engine::Engine::get().loadScene(3);
        t.push_back("loaded");
        // The error leaves the routine when its host no longer exists, so handling it must not
        // reach back to the host.
        throw std::runtime_error("after the load");
        co_return;
    }(trace));
    EXPECT_EQ(only(trace, "loaded"), (Trace{"loaded"}));
    EXPECT_EQ(world.engine().roots().size(), 0u);
    // A further frame must run without touching the finished routine or its freed host.
    world.step();
    EXPECT_EQ(world.engine().routineCount(), 0u);
}

}  // namespace
