// The AdMob bridges under callbacks from real Java threads: order and thread of delivery, and
// subscribers coming and going while callbacks arrive. Run under ThreadSanitizer by the test command.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/ads/bridge/AdmobBridgeTestSupport.h"

namespace {

using namespace admob_testing;
using android::JavaArgs;
using android::JavaValue;

JavaValue S(std::string text) { return JavaValue(std::move(text)); }
JavaValue I(int32_t v) { return JavaValue(v); }

// Steps frames until `done` answers true or ten seconds of real time have passed.
template <typename Done>
bool stepUntil(BridgeWorld& w, Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        w.world.step();
    }
    return true;
}

TEST(AdmobBridgeThreads, CallbacksFromSeveralThreadsReachTheMainThreadInEachThreadsOrder) {
    BridgeWorld w;
    w.add<AdsAdmobMyBridge>("main");
    w.add<AdsAdmobMyLowBridge>("low");
    const auto proxies = w.java.proxies(kListener);
    ASSERT_EQ(proxies.size(), 2u);
    Recorder recorder;
    auto mainSubs = subscribeAll(recorder, mainEvents(), "main.");
    auto lowSubs = subscribeAll(recorder, lowEvents(), "low.");

    // Each thread sends its own sequence, cycling through three callbacks of the interstitial, to the
    // main controller's listener (even threads) or the low one's (odd threads).
    constexpr int kThreads = 4, kEach = 150;
    const char* methods[] = {"onLoaded", "onShowed", "onDismissed"};
    const char* events[] = {"onInterstitialLoaded", "onInterstitialShowed", "onInterstitialDismissed"};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                android::invokeProxy(JavaValue(proxies[t % 2]), methods[i % 3],
                                     {I(4), S(std::to_string(t) + ":" + std::to_string(i)), S("unit")});
        });
    }
    std::vector<Received> got;
    const bool all = stepUntil(w, [&] {
        for (auto& r : recorder.take()) got.push_back(std::move(r));
        return got.size() >= static_cast<size_t>(kThreads * kEach);
    });
    for (auto& t : threads) t.join();
    ASSERT_TRUE(all) << got.size();
    w.world.step();
    EXPECT_TRUE(recorder.take().empty());

    std::map<int, int> next;  // per thread, the sequence number expected next
    for (const Received& r : got) {
        EXPECT_EQ(r.thread, std::this_thread::get_id());
        const int t = std::stoi(r.placement.substr(0, r.placement.find(':')));
        const int i = std::stoi(r.placement.substr(r.placement.find(':') + 1));
        EXPECT_EQ(i, next[t]++) << r;
        EXPECT_EQ(r.event, std::string(t % 2 ? "low." : "main.") + events[i % 3]) << r;
    }
}

TEST(AdmobBridgeThreads, AClickRunsAtOnceOnTheJavaThreadAheadOfWhatIsQueued) {
    BridgeWorld w;
    w.add<AdsAdmobMyBridge>("main");
    Recorder recorder;
    auto a = hook(&AdsAdmobMyBridge::onRewardDismissed)(recorder, "dismissed");
    auto b = hook(&AdsAdmobMyBridge::onRewardClick)(recorder, "click");
    w.java.fire(kListener, "onDismissed", {I(5), S("gift_default"), S("id")}).get();
    w.java.fire(kListener, "onClick", {I(5), S("gift_default"), S("id")}).get();
    const auto early = recorder.take();
    ASSERT_EQ(early.size(), 1u);
    EXPECT_EQ(early[0].event, "click");
    EXPECT_NE(early[0].thread, std::this_thread::get_id());
    w.world.step();
    const auto late = recorder.take();
    ASSERT_EQ(late.size(), 1u);
    EXPECT_EQ(late[0].event, "dismissed");
    EXPECT_EQ(late[0].thread, std::this_thread::get_id());
}

TEST(AdmobBridgeThreads, SubscribersComeAndGoWhileCallbacksArrive) {
    BridgeWorld w;
    w.add<AdsAdmobMyBridge>("main");
    const auto proxy = w.java.proxies(kListener).at(0);
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([&, t] {
            const char* method = t == 0 ? "onClick" : "onLoaded";
            while (!stop.load()) android::invokeProxy(JavaValue(proxy), method, {I(4), S("full_default"), S("id")});
        });
    }

    // A handler that stays, and handlers of both kinds of delivery added and removed again and again;
    // none may run once its removal has returned.
    std::atomic<int> stayed{0};
    auto keep = AdsAdmobMyBridge::onInterstitialLoaded().subscribe(
        [&](const std::string&, const std::string&) { stayed.fetch_add(1); });
    std::atomic<int> lateCalls{0};
    for (int round = 0; round < 200; ++round) {
        auto live = std::make_shared<std::atomic<bool>>(true);
        auto loaded = AdsAdmobMyBridge::onInterstitialLoaded().subscribe([&, live](const std::string&, const std::string&) {
            if (!live->load()) lateCalls.fetch_add(1);
        });
        auto click = AdsAdmobMyBridge::onInterstitialClick().subscribe([&, live](const std::string&, const std::string&) {
            if (!live->load()) lateCalls.fetch_add(1);
        });
        w.world.step();
        loaded.unsubscribe();
        click.unsubscribe();
        live->store(false);
        w.world.step();
    }
    ASSERT_TRUE(stepUntil(w, [&] { return stayed.load() > 0; }));
    stop.store(true);
    for (auto& t : threads) t.join();
    w.world.step();
    EXPECT_EQ(lateCalls.load(), 0);
    EXPECT_EQ(w.world.log().count(engine::LogLevel::Error), 0u);
}

}  // namespace
