// The house-ad bridge's events under callbacks from real Java threads while the main thread subscribes
// and unsubscribes: a handler subscribed throughout hears every callback, on the calling thread, and one
// whose subscription has ended is never called again. Run under ThreadSanitizer by the test command.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "ads/bridge/MyAdsOpenAndroid.h"
#include "ads/bridge/MyAdsOpenBridge.h"
#include "platform/engine/GameObject.h"
#include "tests/support/ScriptedJava.h"
#include "tests/support/TestWorld.h"

namespace {

using mygame::plugin::Android::MyAdsOpenAndroid;
using mygame::sdk::MyAdsOpenBridge;

TEST(MyAdsOpenBridgeThreads, SubscribersComeAndGoWhileJavaThreadsRaise) {
    testing_support::TestWorld world;
    testing_support::ScriptedJava java;
    engine::GameObject::create("bridge").addComponent<MyAdsOpenBridge>();
    const auto proxy = java.proxies(MyAdsOpenAndroid::IFMyAdsOpenName).at(0);

    const std::thread::id mainThread = std::this_thread::get_id();
    std::atomic<int> steady{0}, onMain{0}, failures{0};
    auto steadySub = MyAdsOpenBridge::onLoaded().subscribe([&] {
        steady.fetch_add(1);
        if (std::this_thread::get_id() == mainThread) onMain.fetch_add(1);
    });
    auto failSub = MyAdsOpenBridge::onLoadFail().subscribe([&](const std::string& e) {
        if (e == "e") failures.fetch_add(1);
    });

    constexpr int kThreads = 4, kEach = 400;
    std::atomic<bool> go{false};
    std::vector<std::future<android::JavaValue>> done;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            while (!go.load()) std::this_thread::yield();
            for (int i = 0; i < kEach; ++i) {
                android::invokeProxy(android::JavaValue(proxy), "onLoaded", {});
                android::invokeProxy(android::JavaValue(proxy), "onLoadFail", {android::JavaValue(std::string("e"))});
            }
        });

    // Meanwhile: subscriptions made and ended; after each end its counter must not move.
    go.store(true);
    int stale = 0;
    for (int round = 0; round < 300; ++round) {
        std::atomic<int> calls{0};
        auto sub = MyAdsOpenBridge::onLoaded().subscribe([&] { calls.fetch_add(1); });
        auto other = MyAdsOpenBridge::onClose().subscribe([] {});
        sub.unsubscribe();
        const int after = calls.load();
        std::this_thread::yield();
        if (calls.load() != after) ++stale;
    }
    for (auto& t : threads) t.join();

    EXPECT_EQ(stale, 0);
    EXPECT_EQ(steady.load(), kThreads * kEach);
    EXPECT_EQ(failures.load(), kThreads * kEach);
    EXPECT_EQ(onMain.load(), 0);
}

}  // namespace
