// Delayed calls by name: when they fire, repeating calls, cancelling, and their end with the host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "tests/platform/engine/EngineProbe.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Time;
using enginetest::Probe;
using enginetest::Trace;

// Every test starts just after frame 1 with one live host and an empty trace, so the frame numbers
// expected below count from there.
class InvokeTest : public ::testing::Test {
protected:
    Trace trace;  // before the world: the engine's shutdown still writes to it
    testing_support::TestWorld world;
    // Declared after the world and the trace because members are initialised in order, and
    // creating the host uses both.
    Probe& host = GameObject::create("Host").addComponent<Probe>(trace, "H");
    std::vector<int64_t> calls;  // the frames at which a call ran

    // The step takes the host through its first frame; the clear then drops whatever it wrote
    // while starting, so tests can compare the trace exactly.
    void SetUp() override {
        host.traceFrames = false;
        world.step();
        trace.clear();
    }
    // The frame number is read when the call runs, not when this function is called, so the same
    // helper serves one-shot and repeating calls.
    std::function<void()> recordFrame() {
        return [this] { calls.push_back(Time::frameCount()); };
    }
};

// One row of the delay table; name becomes the suffix of the test's name, so it must be unique and
// made of letters, digits or underscores.
struct DueCase {
    const char* name;
    double seconds;
    int fps;
    int64_t framesAfter;  // the call runs this many frames after it was made, and only then
};

class InvokeDue : public InvokeTest, public ::testing::WithParamInterface<DueCase> {};

// Example: 0.02 s at 60 frames a second isn't reached after one frame (about 0.0167 s) but is
// after two (about 0.0333 s), so the call runs two frames after it was made.
TEST_P(InvokeDue, FiresOnceOnTheFirstFrameThatReachesTheDelay) {
    const DueCase& c = GetParam();
    const int64_t made = Time::frameCount();
    host.invoke("call", c.seconds, recordFrame());
    EXPECT_TRUE(host.isInvoking("call"));
    EXPECT_EQ(world.engine().pendingInvokeCount(), 1u);
    // Stops one frame short of the due frame. For framesAfter = 1 this steps nothing, which checks
    // that invoke() doesn't run the call on the spot.
    world.stepFrames(static_cast<int>(c.framesAfter) - 1, 1.0 / c.fps);
    EXPECT_TRUE(calls.empty());
    // Goes well past twice the delay: for 60 frames, 59 + 65 = 124. A call that wrongly repeated
    // at its delay would show up again at frame 120.
    world.stepFrames(static_cast<int>(c.framesAfter) + 5, 1.0 / c.fps);
    EXPECT_EQ(calls, (std::vector<int64_t>{made + c.framesAfter}));
    EXPECT_FALSE(host.isInvoking("call"));
    EXPECT_EQ(world.engine().pendingInvokeCount(), 0u);
}

// In the whole-second rows the delay equals the sum of 60 frame times, so rounding in that sum
// must not push the call to the 61st frame.
INSTANTIATE_TEST_SUITE_P(Delays, InvokeDue,
                         ::testing::Values(DueCase{"ZeroIsTheNextFrame", 0.0, 60, 1},
                                           DueCase{"NegativeIsTheNextFrame", -3.0, 60, 1},
                                           DueCase{"OneSecondAt60", 1.0, 60, 60},
                                           DueCase{"TwoSecondsAt30", 2.0, 30, 60},
                                           DueCase{"BetweenFrames", 0.01, 60, 1},
                                           DueCase{"JustOverAFrame", 0.02, 60, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InvokeTest, ZeroDelayMadeDuringAFrameWaitsForTheNextOne) {
    bool made = false;
    host.onUpdate = [&] {
        // std::exchange returns the old value, so only the first update makes the call; later
        // updates see true and do nothing.
        if (!std::exchange(made, true)) host.invoke("now", 0.0, recordFrame());
    };
    world.step();  // frame 2
    EXPECT_TRUE(calls.empty());
    world.step();
    EXPECT_EQ(calls, (std::vector<int64_t>{3}));

    // Made by a delayed call itself: also the next frame, not again in this pass.
    calls.clear();
    // Made after frame 3, so outer runs in frame 4 and inner in frame 5. The third step shows that
    // nothing runs again.
    host.invoke("outer", 0.0, [&] {
        calls.push_back(Time::frameCount());
        host.invoke("inner", 0.0, recordFrame());
    });
    world.stepFrames(3);
    EXPECT_EQ(calls, (std::vector<int64_t>{4, 5}));
}

TEST_F(InvokeTest, RepeatingCallsRunAtTheFirstDelayThenAtTheRate) {
    // Made at frame 1: the first delay is 60 frames, giving 61, and each further 0.5 s adds 30, up
    // to 181, the last frame stepped.
    host.invokeRepeating("tick", 1.0, 0.5, recordFrame());
    world.advance(3.0);  // frames 2..181
    EXPECT_EQ(calls, (std::vector<int64_t>{61, 91, 121, 151, 181}));
    EXPECT_TRUE(host.isInvoking("tick"));
    EXPECT_TRUE(host.isInvoking());
    // A repeating call stays a single pending entry however often it has run.
    EXPECT_EQ(world.engine().pendingInvokeCount(), 1u);

    // A rate of 0 calls once.
    calls.clear();
    // Needed for the last check: isInvoking() without a name would still be true because of tick.
    host.cancelInvoke();
    host.invokeRepeating("once", 0.0, 0.0, recordFrame());
    world.stepFrames(5);
    EXPECT_EQ(calls, (std::vector<int64_t>{182}));
    EXPECT_FALSE(host.isInvoking());
}

TEST_F(InvokeTest, RepeatingFasterThanTheFrameRateCallsAtMostOnceAFrame) {
    // A period of 1 ms falls due about 16 times within one frame at 60 a second; the missed turns
    // aren't made up later.
    host.invokeRepeating("fast", 0.0, 0.001, recordFrame());
    world.stepFrames(3);
    EXPECT_EQ(calls, (std::vector<int64_t>{2, 3, 4}));
}

TEST_F(InvokeTest, CancelByNameOrAllAndInsideTheCall) {
    host.invoke("a", 0.5, [this] { trace.push_back("a"); });
    host.invoke("b", 0.5, [this] { trace.push_back("b"); });
    // A name isn't a unique key: both calls named b stay pending, and cancelling by name removes
    // the two together, leaving 2 of 4.
    host.invoke("b", 0.6, [this] { trace.push_back("b2"); });
    host.invokeRepeating("c", 0.1, 0.1, [this] { trace.push_back("c"); });
    EXPECT_EQ(world.engine().pendingInvokeCount(), 4u);
    host.cancelInvoke("b");
    host.cancelInvoke("missing");
    EXPECT_FALSE(host.isInvoking("b"));
    EXPECT_EQ(world.engine().pendingInvokeCount(), 2u);
    host.cancelInvoke();
    EXPECT_EQ(world.engine().pendingInvokeCount(), 0u);
    world.advance(1.0);
    EXPECT_TRUE(trace.empty());

    // Inside its own call: a one-shot no longer counts as invoking; a repeating call can end itself.
    int repeats = 0;
    // Starts as true so that false at the end proves the call ran and found itself no longer
    // pending.
    bool invokingInOneShot = true;
    host.invoke("shot", 0.0, [&] { invokingInOneShot = host.isInvoking("shot"); });
    host.invokeRepeating("rep", 0.0, 0.1, [&] {
        EXPECT_TRUE(host.isInvoking("rep"));
        // One second would leave room for about ten calls, so stopping at 3 comes from the cancel
        // made inside the call.
        if (++repeats == 3) host.cancelInvoke("rep");
    });
    world.advance(1.0);
    EXPECT_FALSE(invokingInOneShot);
    EXPECT_EQ(repeats, 3);
    EXPECT_EQ(world.engine().pendingInvokeCount(), 0u);
}

TEST_F(InvokeTest, CallsAreFrozenWhileTheTimeScaleIsZero) {
    host.invoke("later", 0.5, recordFrame());
    Time::setTimeScale(0.0);
    world.advance(5.0);
    EXPECT_TRUE(calls.empty());
    Time::setTimeScale(1.0);
    // Exactly the full delay is stepped after the freeze, and the call runs on the last of those
    // frames: none of the 5 frozen seconds counted towards it.
    world.advance(0.5);
    EXPECT_EQ(calls, (std::vector<int64_t>{Time::frameCount()}));
}

TEST_F(InvokeTest, CallsEndWithTheirHostAndAThrowingCallIsLogged) {
    Probe& other = GameObject::create("Other").addComponent<Probe>(trace, "O");
    other.invoke("gone", 0.5, [this] { trace.push_back("gone"); });
    other.invokeRepeating("gone too", 0.1, 0.1, [this] { trace.push_back("gone too"); });
    host.invokeRepeating("boom", 0.0, 0.1, [] { throw std::runtime_error("call failed"); });
    EXPECT_EQ(world.engine().pendingInvokeCount(), 3u);
    engine::destroy(other.gameObject());
    // One frame is shorter than the 0.1 s of the earliest call on other, so both calls go because
    // their host does, not because they ran.
    world.step();
    EXPECT_EQ(world.engine().pendingInvokeCount(), 1u);
    world.advance(1.0);
    EXPECT_EQ(enginetest::countOf(trace, "gone"), 0u);
    EXPECT_EQ(enginetest::countOf(trace, "gone too"), 0u);
    const auto lines = world.log().containing("call failed");
    ASSERT_GE(lines.size(), 5u);  // it goes on repeating
    EXPECT_NE(lines[0].find("'Host'"), std::string::npos);
    EXPECT_NE(lines[0].find("boom"), std::string::npos);

    // No function to call is refused; a destroyed host takes no new calls.
    world.log().clear();
    host.invoke("empty", 0.0, nullptr);
    EXPECT_FALSE(host.isInvoking("empty"));
    EXPECT_EQ(world.log().containing("no function").size(), 1u);
    // Destroys the component, not its object. This also ends the repeating boom call, which is why
    // the pending count reaches 0 below.
    engine::destroy(host);
    host.invoke("late", 0.0, recordFrame());
    EXPECT_FALSE(host.isInvoking("late"));
    world.stepFrames(2);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(world.engine().pendingInvokeCount(), 0u);
}

TEST_F(InvokeTest, CallsWithTheSameDueRunInTheOrderTheyWereMade) {
    // name is captured by value, as the loop variable is gone when the calls run; the string
    // literals it points to live on.
    for (const char* name : {"first", "second", "third"}) host.invoke(name, 0.5, [this, name] { trace.push_back(name); });
    // Made last but due first, so due time decides before the order of making does.
    host.invoke("earlier", 0.25, [this] { trace.push_back("earlier"); });
    world.advance(1.0);
    EXPECT_EQ(trace, (Trace{"earlier", "first", "second", "third"}));
}

}  // namespace
