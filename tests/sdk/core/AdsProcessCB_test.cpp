/*
 * Drives the main-thread action queue frame by frame in a simulated world and records which
 * actions ran, when and in what order. Actions go in through a component's Enqueue and run when
 * world.step() or world.advance() moves the frames on, once their delay has passed on the world's
 * clock. The pending records are shared by the whole class, not held by one component, which is
 * why they can be counted statically and can outlive the component that took them. Instance()
 * needs a registered component and throws without one.
 */
#include "sdk/core/AdsProcessCB.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "tests/support/TestWorld.h"

namespace {

using mygame::sdk::AdsProcessCB;

class AdsProcessCBTest : public ::testing::Test {
protected:
    testing_support::TestWorld world;
    AdsProcessCB& queue = engine::GameObject::create("AdsProcessCB").addComponent<AdsProcessCB>();
    std::vector<std::string> ran;

    int64_t frame() const { return engine::Time::frameCount(); }
};

TEST_F(AdsProcessCBTest, ImmediateActionsRunNextFrameInQueueOrderEachRemovedFirst) {
    std::vector<size_t> pendingWhenRun;
    // The name is captured by value because the loop variable is gone by the time world.step()
    // runs the actions.
    for (const char* name : {"a", "b", "c"})
        AdsProcessCB::Instance().Enqueue([&, name] {
            ran.push_back(name);
            pendingWhenRun.push_back(AdsProcessCB::pendingCount());
        });
    EXPECT_TRUE(ran.empty());
    world.step();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    // The counts are read inside the actions: with three queued, the first sees 2 left because its
    // own record is already out.
    EXPECT_EQ(pendingWhenRun, (std::vector<size_t>{2, 1, 0}));
    EXPECT_EQ(AdsProcessCB::pendingCount(), 0u);
}

TEST_F(AdsProcessCBTest, DelayIsMeasuredOnTheWallClockAlsoAtTimeScaleZero) {
    // Scale zero stops scaled game time, so only a delay measured on the UTC clock can still run
    // out.
    engine::Time::setTimeScale(0.0);
    const int64_t queuedAt = world.clock().utcMillis();
    int64_t ranAt = -1;
    queue.Enqueue([&] { ranAt = world.clock().utcMillis(); }, 2.0f);
    world.stepFrames(119);  // 1983 ms
    EXPECT_EQ(ranAt, -1);
    world.step();  // 2000 ms
    EXPECT_EQ(ranAt - queuedAt, 2000);
}

TEST_F(AdsProcessCBTest, ClockSetBackDelaysTheAction) {
    bool done = false;
    queue.Enqueue([&] { done = true; }, 1.0f);
    world.clock().advanceMillis(-5000);
    // The action was due 1000 ms after queuing. Set back 5000 ms, the clock now needs 6000 ms to
    // get there: 5.5 s falls short, and the further 0.6 s passes it.
    world.advance(5.5);
    EXPECT_FALSE(done);
    world.advance(0.6);
    EXPECT_TRUE(done);
}

TEST_F(AdsProcessCBTest, ActionQueuedDuringTheWalk) {
    struct Case {
        float delay;
        int64_t sameFrame;  // 1 when it runs in the frame it was queued
        int64_t minMillis;
    };
    // A delay of 0.0009 s is under one millisecond and counts as due at once, like 0, so both run
    // in the frame that queued them.
    const Case cases[] = {{0.0f, 1, 0}, {0.0009f, 1, 0}, {0.5f, 0, 500}};
    for (const auto& c : cases) {
        int64_t innerFrame = -1, outerFrame = -1, innerAt = -1, outerAt = -1;
        queue.Enqueue([&] {
            outerFrame = frame();
            outerAt = world.clock().utcMillis();
            queue.Enqueue([&] {
                innerFrame = frame();
                innerAt = world.clock().utcMillis();
            }, c.delay);
        });
        // One second covers the outer action and the longest inner delay of 0.5 s, so both have
        // run before the locals they refer to go out of scope.
        world.advance(1.0);
        SCOPED_TRACE(c.delay);
        ASSERT_NE(innerFrame, -1);
        EXPECT_EQ(innerFrame == outerFrame, c.sameFrame == 1);
        EXPECT_GE(innerAt - outerAt, c.minMillis);
        EXPECT_LT(innerAt - outerAt, c.minMillis + 17);  // the first frame after it was due
    }
}

TEST_F(AdsProcessCBTest, RaisingActionAbandonsThePassAndIsNotRunAgain) {
    int raised = 0;
    queue.Enqueue([&] { ran.push_back("before"); });
    queue.Enqueue([&] {
        ++raised;
        throw std::runtime_error("boom");
    });
    queue.Enqueue([&] { ran.push_back("after"); });
    world.step();
    EXPECT_EQ(ran, (std::vector<std::string>{"before"}));
    EXPECT_TRUE(world.log().contains("boom"));
    // The throwing action's record is already gone, so this pass starts at the one behind it.
    world.step();
    EXPECT_EQ(ran, (std::vector<std::string>{"before", "after"}));
    EXPECT_EQ(raised, 1);
}

TEST_F(AdsProcessCBTest, DelaysThatAreNotNumbersOrOverflowAreHandled) {
    bool nanRan = false, infRan = false, hugeRan = false;
    queue.Enqueue([&] { nanRan = true; }, std::numeric_limits<float>::quiet_NaN());
    queue.Enqueue([&] { infRan = true; }, std::numeric_limits<float>::infinity());
    queue.Enqueue([&] { hugeRan = true; }, 3.0e38f);
    world.advance(1.0);
    EXPECT_TRUE(nanRan);  // runs at once, with a warning
    EXPECT_TRUE(world.log().contains("the delay is not a number"));
    EXPECT_FALSE(infRan);
    EXPECT_FALSE(hugeRan);
    // The two left are the infinite and the huge delay: they stay queued as never due within the
    // second, without wrapping round to a past time.
    EXPECT_EQ(AdsProcessCB::pendingCount(), 2u);
}

TEST_F(AdsProcessCBTest, EmptyActionIsRemovedWhenDue) {
    queue.Enqueue(std::function<void()>{});
    world.step();
    EXPECT_EQ(AdsProcessCB::pendingCount(), 0u);
}

TEST_F(AdsProcessCBTest, DuplicateDoesNotReplaceTheFirstAndEachRecordRunsOnce) {
    auto& second = engine::GameObject::create("AdsProcessCB2").addComponent<AdsProcessCB>();
    EXPECT_EQ(&AdsProcessCB::Instance(), &queue);
    int runs = 0;
    // Queued through the unregistered duplicate, yet run only once although two components are
    // alive.
    second.Enqueue([&] { ++runs; });
    world.step();
    EXPECT_EQ(runs, 1);
}

TEST_F(AdsProcessCBTest, RecordsOutliveTheRegisteredComponentAndRunOnTheNextOne) {
    queue.Enqueue([&] { ran.push_back("kept"); }, 1.0f);
    engine::destroy(queue.gameObject());
    world.step();
    EXPECT_FALSE(AdsProcessCB::Exists());
    EXPECT_THROW(AdsProcessCB::Instance(), mygame::sdk::MainThreadQueueMissing);
    world.advance(2.0);
    EXPECT_TRUE(ran.empty());
    auto& next = engine::GameObject::create("AdsProcessCB").addComponent<AdsProcessCB>();
    EXPECT_EQ(&AdsProcessCB::Instance(), &next);
    // The 1 s delay ran out while no component existed, so the new one runs the record in its
    // first frame.
    world.step();
    EXPECT_EQ(ran, (std::vector<std::string>{"kept"}));
}

// The walk holds the queue's lock between actions: what an action holds must be let go of outside it, as
// letting go may queue again (here from a destructor).
TEST_F(AdsProcessCBTest, WhatAnActionHoldsMayQueueWhenItIsLetGo) {
    struct QueuesWhenGone {
        std::vector<std::string>* ran;
        ~QueuesWhenGone() {
            // The pointer is copied to a local because the queued action runs after this object is
            // destroyed and must not reach it through this.
            auto* out = ran;
            AdsProcessCB::Instance().Enqueue([out] { out->push_back("queued on release"); });
        }
    };
    auto held = std::make_shared<QueuesWhenGone>(&ran);
    queue.Enqueue([held] {});
    // The queued action now has the last reference, so the destructor runs when the queue lets go
    // of that action.
    held.reset();
    world.step();
    EXPECT_EQ(ran, (std::vector<std::string>{"queued on release"}));  // queued during the walk: same frame
    EXPECT_EQ(AdsProcessCB::pendingCount(), 0u);
}

TEST(AdsProcessCBMissing, InstanceRaisesAndNothingIsQueued) {
    testing_support::TestWorld world;
    try {
        AdsProcessCB::Instance().Enqueue([] {});
        FAIL() << "no error raised";
    } catch (const mygame::sdk::MainThreadQueueMissing& e) {
        // A result of 0 from rfind with start position 0 means that the message begins with this
        // text.
        EXPECT_EQ(std::string(e.what()).rfind("AdsProcessCB could not find the AdsProcessCB object.", 0), 0u);
    }
    EXPECT_EQ(AdsProcessCB::pendingCount(), 0u);
}

}  // namespace
