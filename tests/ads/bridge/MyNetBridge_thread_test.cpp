// The myTarget and Yandex bridges under callbacks from real Java threads: order and thread of delivery,
// subscribers coming and going, and bridges destroyed and made again while callbacks arrive. Run under
// ThreadSanitizer by the test command.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/ads/bridge/MyNetBridgeTestSupport.h"

namespace {

using namespace mynet_testing;
using android::JavaValue;

// Steps frames until `done` answers true or ten seconds of real time have passed.
template <typename Done>
bool stepUntil(NetWorld& w, Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        w.world.step();
    }
    return true;
}

template <typename Net>
class MyNetBridgeThreads : public ::testing::Test {};
TYPED_TEST_SUITE(MyNetBridgeThreads, Networks);

TYPED_TEST(MyNetBridgeThreads, ARewardThenItsDismissalArriveInThatOrderOnTheMainThread) {
    using Bridge = typename TypeParam::Bridge;
    NetWorld w;
    w.add<Bridge>("bridge");
    Recorder recorder;
    auto reward = hook(&Bridge::onRewardReward)(recorder, "reward");
    auto dismissed = hook(&Bridge::onRewardDismissed)(recorder, "dismissed");
    constexpr int kRounds = 300;
    auto sender = w.java.fire(TypeParam::listener, "onGiftReward", {});  // the first reward, on its own thread
    sender.get();
    std::thread java([&] {
        const auto proxy = JavaValue(w.java.proxies(TypeParam::listener).at(0));
        android::invokeProxy(proxy, "onGiftDismissed", {});
        for (int i = 1; i < kRounds; ++i) {
            android::invokeProxy(proxy, "onGiftReward", {});
            android::invokeProxy(proxy, "onGiftDismissed", {});
        }
    });
    std::vector<Received> got;
    const bool all = stepUntil(w, [&] {
        for (auto& r : recorder.take()) got.push_back(std::move(r));
        return got.size() >= 2u * kRounds;
    });
    java.join();
    ASSERT_TRUE(all) << got.size();
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].event, i % 2 ? "dismissed" : "reward") << i;
        EXPECT_EQ(got[i].thread, std::this_thread::get_id()) << i;
    }
}

TYPED_TEST(MyNetBridgeThreads, SubscribersAndBridgesComeAndGoWhileCallbacksArrive) {
    using Bridge = typename TypeParam::Bridge;
    NetWorld w;
    auto* bridge = &w.add<Bridge>("bridge");
    const std::thread::id mainThread = std::this_thread::get_id();

    // Java threads call every listener the test has made so far, the old ones included.
    std::atomic<bool> stop{false};
    std::atomic<int> made{1};
    const char* methods[] = {"onFullLoaded", "onBannerClick", "onGiftLoadFail", "onFullPaidEvent"};
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([&, t] {
            int i = 0;
            while (!stop.load()) {
                const auto proxies = w.java.proxies(TypeParam::listener);
                const auto& proxy = proxies[static_cast<size_t>(i++) % proxies.size()];
                const char* method = methods[(t + i) % 4];
                android::JavaArgs args;
                if (std::string(method) == "onGiftLoadFail") args = {JavaValue(std::string("err"))};
                if (std::string(method) == "onFullPaidEvent")
                    args = {JavaValue(int32_t{1}), JavaValue(std::string("USD")), JavaValue(int64_t{10})};
                EXPECT_NO_THROW(android::invokeProxy(JavaValue(proxy), method, args));
            }
        });
    }

    // A handler that stays, and handlers added and removed again and again; none may run once its
    // removal has returned, and every one runs on the main thread.
    std::atomic<int> stayed{0}, lateCalls{0}, offMain{0};
    auto keep = Bridge::onInterstitialLoaded().subscribe([&] {
        stayed.fetch_add(1);
        if (std::this_thread::get_id() != mainThread) offMain.fetch_add(1);
    });
    for (int round = 0; round < 150; ++round) {
        auto live = std::make_shared<std::atomic<bool>>(true);
        auto check = [&, live] {
            if (!live->load()) lateCalls.fetch_add(1);
            if (std::this_thread::get_id() != mainThread) offMain.fetch_add(1);
        };
        auto click = Bridge::onBNClick().subscribe(check);
        auto fail = Bridge::onRewardLoadFail().subscribe([check](const std::string&) { check(); });
        auto paid = Bridge::onInterstitialPaid().subscribe([check](int32_t, const std::string&, int64_t) { check(); });
        w.world.step();
        click.unsubscribe();
        fail.unsubscribe();
        paid.unsubscribe();
        live->store(false);
        if (round % 30 == 29) {
            // The bridge goes; a new one takes over with a proxy of its own.
            engine::destroy(bridge->gameObject());
            w.world.step();
            EXPECT_EQ(Bridge::Instance(), nullptr);
            bridge = &w.add<Bridge>("bridge");
            made.fetch_add(1);
        }
        w.world.step();
    }
    ASSERT_TRUE(stepUntil(w, [&] { return stayed.load() > 0; }));

    // Once the last bridge is gone and a frame has passed, nothing more is raised.
    engine::destroy(bridge->gameObject());
    w.world.step();
    const int before = stayed.load();
    for (int i = 0; i < 20; ++i) w.world.step();
    EXPECT_EQ(stayed.load(), before);
    stop.store(true);
    for (auto& t : threads) t.join();
    w.world.step();
    EXPECT_EQ(stayed.load(), before);
    EXPECT_EQ(lateCalls.load(), 0);
    EXPECT_EQ(offMain.load(), 0);
    EXPECT_EQ(static_cast<int>(w.java.proxies(TypeParam::listener).size()), made.load());
    EXPECT_EQ(w.world.log().count(engine::LogLevel::Error), 0u);
    EXPECT_EQ(w.world.log().count(engine::LogLevel::Warning), 0u);
}

}  // namespace
