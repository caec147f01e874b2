#include "sdk/core/MainThreadDispatcher.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "tests/support/TestWorld.h"

namespace {

using mygame::sdk::MainThreadDispatcher;

class MainThreadDispatcherTest : public ::testing::Test {
protected:
    testing_support::TestWorld world;
    MainThreadDispatcher& dispatcher =
        engine::GameObject::create("MainThreadDispatcher").addComponent<MainThreadDispatcher>();
    std::vector<std::string> ran;
};

TEST_F(MainThreadDispatcherTest, ActionsRunInTheNextDrainInQueueOrder) {
    dispatcher.Enqueue([&] { ran.push_back("a"); });
    dispatcher.Enqueue([&] {
        ran.push_back("b");
        dispatcher.Enqueue([&] { ran.push_back("c"); });  // extends the drain under way
    });
    EXPECT_TRUE(ran.empty());
    world.step();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(MainThreadDispatcher::pendingCount(), 0u);
}

engine::Routine delayed(std::vector<std::string>& ran, double seconds) {
    ran.push_back("started");
    co_await engine::waitSeconds(seconds);
    ran.push_back("done");
}

TEST_F(MainThreadDispatcherTest, QueuedRoutineStartsInTheDrainAndWaitsInGameTime) {
    dispatcher.Enqueue(delayed(ran, 2.0));
    world.step();
    EXPECT_EQ(ran, (std::vector<std::string>{"started"}));
    engine::Time::setTimeScale(0.0);
    world.advance(5.0);
    EXPECT_EQ(ran.size(), 1u);  // frozen with the game's time
    engine::Time::setTimeScale(1.0);
    world.advance(2.0);
    EXPECT_EQ(ran, (std::vector<std::string>{"started", "done"}));
}

TEST_F(MainThreadDispatcherTest, RaisingActionIsReportedAndTheRestStillRuns) {
    dispatcher.Enqueue([] { throw std::runtime_error("dispatch boom"); });
    dispatcher.Enqueue([&] { ran.push_back("after"); });
    world.step();
    EXPECT_TRUE(world.log().contains("dispatch boom"));
    world.step();
    EXPECT_EQ(ran, (std::vector<std::string>{"after"}));
}

TEST(MainThreadDispatcherMissing, InstanceRaisesNamingTheDispatcher) {
    testing_support::TestWorld world;
    EXPECT_FALSE(MainThreadDispatcher::Exists());
    try {
        MainThreadDispatcher::Instance();
        FAIL() << "no error raised";
    } catch (const mygame::sdk::MainThreadQueueMissing& e) {
        EXPECT_NE(std::string(e.what()).find("MainThreadDispatcher could not find the MainThreadDispatcher object."),
                  std::string::npos);
    }
}

}  // namespace
