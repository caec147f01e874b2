// The remote-configuration front's messaging callbacks arrive on the messaging service's own thread and
// are handed to the main thread through MainThreadDispatcher; after the front is gone none arrive.
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "sdk/config/FIRhelper.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VendorWorld.h"

namespace {

using mygame::sdk::FIRhelper;
using mygame::sdk::MainThreadDispatcher;

class FIRhelperMessagingThreadTest : public ::testing::Test {
protected:
    testing_support::TestWorld world;
    testing_support::VendorWorld vendors;

    FIRhelper& startFront() {
        vendors.makeReady();
        FIRhelper& front = engine::GameObject::create("FIRhelper").addComponent<FIRhelper>();
        world.stepFrames(5);
        EXPECT_EQ(front.statusInitFir, 1);
        return front;
    }
};

TEST_F(FIRhelperMessagingThreadTest, TokenAndMessagesAreHandedToTheMainThreadQueue) {
    engine::GameObject::create("MainThreadDispatcher").addComponent<MainThreadDispatcher>();
    FIRhelper& front = startFront();
    vendors.messaging->setToken("abcdef-token");
    vendors.messaging->deliver({"sender", "m1", {}, {{"k", "v"}}});
    vendors.messaging->deliver({"", "m2", {}, {}});
    ASSERT_TRUE(vendors.messaging->waitIdle());
    EXPECT_EQ(MainThreadDispatcher::pendingCount(), 3u);  // queued on the service thread, nothing run yet
    world.step();
    EXPECT_EQ(MainThreadDispatcher::pendingCount(), 0u);

    engine::destroy(front.gameObject());
    world.step();
    vendors.messaging->deliver({"sender", "m3", {}, {}});
    ASSERT_TRUE(vendors.messaging->waitIdle());
    EXPECT_EQ(MainThreadDispatcher::pendingCount(), 0u);  // unsubscribed with the front
}

TEST_F(FIRhelperMessagingThreadTest, WithoutTheMainThreadQueueCallbacksAreDroppedWithALine) {
    startFront();
    vendors.messaging->setToken("abcdef-token");
    vendors.messaging->deliver({"sender", "m1", {}, {}});
    ASSERT_TRUE(vendors.messaging->waitIdle());
    EXPECT_TRUE(world.log().contains("mysdk: fir token dropped: no MainThreadDispatcher in the scene"));
    EXPECT_TRUE(world.log().contains("mysdk: fir message dropped: no MainThreadDispatcher in the scene"));
    for (const auto& line : world.log().lines()) EXPECT_EQ(line.text.find("abcdef"), std::string::npos);
}

}  // namespace
