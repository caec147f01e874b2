// The simulated ad networks' clock: due order on unscaled frame time, and nothing left once the engine ends.
#include "platform/sdks/adnetworks/AdScheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Time.h"
#include "tests/support/TestWorld.h"

namespace {

using vendor::adsim::AdScheduler;

TEST(AdSchedulerTest, WorkRunsInDueOrderTiesInSchedulingOrderAndWhatItSchedulesWaitsForALaterFrame) {
    testing_support::TestWorld world;
    world.step();
    std::vector<std::string> ran;
    // Scheduled before "a" but due later, so running in scheduling order would put "b" first. "c"
    // shares its due time of 0.3 and must follow it.
    ASSERT_TRUE(AdScheduler::after(0.3, [&] { ran.push_back("b"); }));
    ASSERT_TRUE(AdScheduler::after(0.1, [&] {
        ran.push_back("a");
        // A delay of zero is due at once, yet it must not run within the frame that is already
        // running work. The second step picks it up.
        AdScheduler::after(0.0, [&] { ran.push_back("from a"); });
    }));
    ASSERT_TRUE(AdScheduler::after(0.3, [&] { ran.push_back("c"); }));
    engine::Time::setTimeScale(0.0);  // unscaled time goes on

    world.step(0.1);
    EXPECT_EQ(ran, (std::vector<std::string>{"a"}));
    world.step(0.0999);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "from a"}));
    world.step(0.1);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "from a"})) << "due at 0.3, now 0.2999";
    // The steps add up to 0.1 + 0.0999 + 0.1 + 0.0001 = 0.3, which makes both remaining entries
    // due in one frame.
    world.step(0.0001);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "from a", "b", "c"}));
}

TEST(AdSchedulerTest, WorkStillWaitingWhenTheEngineEndsNeverRuns) {
    testing_support::TestWorld world;
    world.step();
    int ran = 0;
    ASSERT_TRUE(AdScheduler::after(1.0, [&] { ++ran; }));
    world.restart();
    // Two seconds is well past the delay of 1.0, so work carried over the restart would have shown
    // up in the count.
    world.advance(2.0);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(world.engine().subsystems().find<AdScheduler>(), nullptr) << "the new engine starts without one";
}

}  // namespace
