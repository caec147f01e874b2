// The host's frame loop: how long it runs and how a stop request (Ctrl-C, SIGTERM) ends it.
#include "platform/engine/HostLoop.h"

#include <gtest/gtest.h>

#include <csignal>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::HostLoop;

// Asks for a stop in the update of frame `atFrame` (counted from 1).
class StopAt : public engine::Component {
public:
    int atFrame = 0;
    int updates = 0;
    void update() override {
        if (++updates == atFrame) HostLoop::stop();
    }
};

class HostLoopTest : public ::testing::Test {
protected:
    void SetUp() override { HostLoop::clearStop(); }
    void TearDown() override { HostLoop::clearStop(); }
    testing_support::TestWorld world;
};

TEST_F(HostLoopTest, FastModeStepsTheFrameTimeAskedOnTheManualClock) {
    const int64_t before = world.clock().utcMillis();
    const auto stats = HostLoop::run(world.engine(), 1.0, true, &world.clock());
    EXPECT_EQ(stats.frames, 60);
    EXPECT_NEAR(stats.simulatedSeconds, 1.0, 1e-9);
    EXPECT_EQ(world.clock().utcMillis() - before, 1000);
}

TEST_F(HostLoopTest, AStopDuringARunEndsItAfterTheCurrentFrame) {
    auto& probe = engine::GameObject::create("Stopper").addComponent<StopAt>();
    probe.atFrame = 5;
    for (const bool fast : {true, false}) {
        SCOPED_TRACE(fast ? "fast" : "real time");
        HostLoop::clearStop();
        probe.updates = 0;
        const auto stats = HostLoop::run(world.engine(), 10.0, fast, &world.clock());
        EXPECT_EQ(stats.frames, 5);
        EXPECT_TRUE(HostLoop::stopRequested());
    }
}

TEST_F(HostLoopTest, AStopAskedBeforeTheRunBeginsIsNotLost) {
    // A signal that arrives while the host is still starting up: the run that follows does no frame.
    std::signal(SIGTERM, [](int) { HostLoop::stop(); });
    std::raise(SIGTERM);
    std::signal(SIGTERM, SIG_DFL);
    for (const bool fast : {true, false}) {
        SCOPED_TRACE(fast ? "fast" : "real time");
        const auto stats = HostLoop::run(world.engine(), 0.25, fast, &world.clock());
        EXPECT_EQ(stats.frames, 0);
        EXPECT_TRUE(HostLoop::stopRequested());
    }
    HostLoop::clearStop();
    EXPECT_EQ(HostLoop::run(world.engine(), 0.5, true, &world.clock()).frames, 30);
}

}  // namespace
