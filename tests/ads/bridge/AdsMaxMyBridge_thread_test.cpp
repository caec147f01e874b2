// The MAX bridge under callbacks from real Java threads: clicks run on the calling thread, everything
// else on the main thread in each thread's order; subscribers and the bridge itself come and go while
// callbacks arrive. Run under ThreadSanitizer by the test command.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/ads/bridge/AdsMaxMyBridgeTestSupport.h"

namespace {

using namespace max_testing;
using android::JavaValue;

JavaValue S(std::string text) { return JavaValue(std::move(text)); }
JavaValue I(int32_t v) { return JavaValue(v); }

template <typename Done>
bool stepUntil(MaxWorld& w, Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        w.world.step();
    }
    return true;
}

TEST(AdsMaxMyBridgeThreads, ClicksRunOnTheJavaThreadAndTheRestOnTheMainThreadInOrder) {
    MaxWorld w;
    w.add("bridge");
    const auto proxy = w.java.proxies(kListener).at(0);
    Recorder recorder;
    auto subs = subscribeAll(recorder);

    constexpr int kThreads = 4, kEach = 120;
    const char* methods[] = {"onShowed", "onClick", "onImpresstion", "onDismissed"};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const int32_t code = t % 2 ? 3 : 7;
            for (int i = 0; i < kEach; ++i)
                android::invokeProxy(JavaValue(proxy), methods[i % 4],
                                     {I(code), S(std::to_string(t) + ":" + std::to_string(i)), S("unit")});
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

    std::map<int, std::vector<int>> queued;  // per thread, the sequence numbers raised on the main thread
    size_t clicks = 0;
    const char* kinds[] = {"Showed", "Click", "Impresstion", "Dismissed"};
    for (const Received& r : got) {
        const int t = std::stoi(r.placement.substr(0, r.placement.find(':')));
        const int i = std::stoi(r.placement.substr(r.placement.find(':') + 1));
        EXPECT_EQ(r.event, std::string(t % 2 ? "onNativeFull" : "onOpenAd") + kinds[i % 4]) << r;
        if (i % 4 == 1) {
            ++clicks;
            EXPECT_NE(r.thread, std::this_thread::get_id()) << r;
        } else {
            EXPECT_EQ(r.thread, std::this_thread::get_id()) << r;
            queued[t].push_back(i);
        }
    }
    for (int t = 0; t < kThreads; ++t) {
        std::vector<int> expected;
        for (int i = 0; i < kEach; ++i)
            if (i % 4 != 1) expected.push_back(i);
        EXPECT_EQ(queued[t], expected) << "thread " << t;
    }
    EXPECT_EQ(clicks, static_cast<size_t>(kThreads * kEach / 4));
}

TEST(AdsMaxMyBridgeThreads, SubscribersAndBridgesComeAndGoWhileCallbacksArrive) {
    MaxWorld w;
    w.add("bridge");
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    // Java threads keep calling the first bridge's proxy.
    const android::JavaInstancePtr proxy = w.java.proxies(kListener).at(0);
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([&, t] {
            const char* method = t == 0 ? "onClick" : "onLoaded";
            while (!stop.load()) {
                if (t == 0) android::invokeProxy(JavaValue(proxy), method, {I(7), S("pl"), S("id")});
                else android::invokeProxy(JavaValue(proxy), method, {I(3), S("pl"), S("id"), S("net")});
            }
        });
    }

    // A handler that stays, and handlers of both kinds of delivery added and removed again and again;
    // none may run once its removal has returned.
    std::atomic<int> stayed{0};
    auto keep = AdsMaxMyBridge::onNativeFullLoaded().subscribe(
        [&](const std::string&, const std::string&, const std::string&) { stayed.fetch_add(1); });
    std::atomic<int> lateCalls{0};
    for (int round = 0; round < 150; ++round) {
        auto live = std::make_shared<std::atomic<bool>>(true);
        auto loaded = AdsMaxMyBridge::onNativeFullLoaded().subscribe(
            [&, live](const std::string&, const std::string&, const std::string&) {
                if (!live->load()) lateCalls.fetch_add(1);
            });
        auto click = AdsMaxMyBridge::onOpenAdClick().subscribe([&, live](const std::string&, const std::string&) {
            if (!live->load()) lateCalls.fetch_add(1);
        });
        w.world.step();
        loaded.unsubscribe();
        click.unsubscribe();
        live->store(false);
        w.world.step();
    }
    EXPECT_TRUE(stepUntil(w, [&] { return stayed.load() > 0; }));
    keep.unsubscribe();

    // The bridge goes while its proxy is called: from then on its callbacks reach nothing.
    std::atomic<int> afterGone{0};
    auto loaded = AdsMaxMyBridge::onNativeFullLoaded().subscribe(
        [&](const std::string&, const std::string&, const std::string&) { afterGone.fetch_add(1); });
    engine::destroy(AdsMaxMyBridge::Instance()->gameObject());
    w.world.step();
    EXPECT_EQ(AdsMaxMyBridge::Instance(), nullptr);
    afterGone.store(0);
    for (int i = 0; i < 20; ++i) w.world.step();
    EXPECT_EQ(afterGone.load(), 0);
    w.add("next");  // a new registration; the old proxy still reaches nothing
    for (int i = 0; i < 20; ++i) w.world.step();
    EXPECT_EQ(afterGone.load(), 0);

    stop.store(true);
    for (auto& t : threads) t.join();
    w.world.step();
    EXPECT_EQ(lateCalls.load(), 0);
    EXPECT_EQ(w.world.log().count(engine::LogLevel::Error), 0u);
}

}  // namespace
