// Answers given from another thread reach the callbacks on the main thread, in order.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/engine/GameObject.h"
#include "sdk/core/AdsProcessCB.h"
#include "tests/support/ScriptedAdapter.h"
#include "tests/support/TestWorld.h"

namespace {

using mygame::sdk::AD_State;

// Fifty gift loads are registered on the main thread, then a second thread answers them while the
// main thread keeps stepping frames. The queue must carry each answer back to the main thread in
// the order given.
TEST(ScriptedAdapterThreadTest, AnswersFromAnotherThreadRunOnTheMainThreadInOrder) {
    testing_support::TestWorld world;
    engine::GameObject::create("AdsProcessCB").addComponent<mygame::sdk::AdsProcessCB>();
    constexpr int kLoads = 50;
    // One record per load, so that no load joins another and each waits for its own answer.
    testing_support::ScriptedAdapter::Options options;
    // Entries are joined with '#', as in "gift_0,-1,unit_gift_0#gift_1,-1,unit_gift_1".
    std::string gifts;
    for (int i = 0; i < kLoads; ++i)
        gifts += (i ? "#gift_" : "gift_") + std::to_string(i) + ",-1,unit_gift_" + std::to_string(i);
    options.placementLists[testing_support::ScriptedAdapter::Table::Gift] = gifts;
    auto& ads = engine::GameObject::create("ads").addComponent<testing_support::ScriptedAdapter>(options);
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<int> order;
    bool offMain = false;
    for (int i = 0; i < kLoads; ++i)
        ads.loadGift("gift_" + std::to_string(i), [&, i](AD_State s) {
            // Once set, the flag stays set, so a single callback on the wrong thread fails the
            // test.
            offMain |= std::this_thread::get_id() != mainThread;
            if (s == AD_State::AD_LOAD_OK) order.push_back(i);
        });

    std::thread network([&] {
        for (int i = 0; i < kLoads; ++i) ads.answerLoad("gift_" + std::to_string(i), AD_State::AD_LOAD_OK);
        (void)ads.requests();
    });
    // The frames are not synchronised with the other thread; reading requests and pendingLoads
    // meanwhile makes both threads use the adapter's state at once.
    for (int frame = 0; frame < 200; ++frame) {
        world.step();
        (void)ads.pendingLoads();
    }
    // After the join all answers have been given, so one more step delivers those the loop missed.
    network.join();
    world.step();

    ASSERT_EQ(order.size(), static_cast<size_t>(kLoads));
    for (int i = 0; i < kLoads; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i);
    EXPECT_FALSE(offMain);
    for (int i = 0; i < kLoads; ++i) EXPECT_EQ(ads.getGiftLoaded("gift_" + std::to_string(i)), 1);
}

}  // namespace
