// The AdMob adapter's banner and banner-native clicks from real Java threads while frames run and the
// adapter goes: each click's work runs on the main thread while the adapter lives, none after it went.
// Run under ThreadSanitizer by the test command.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "tests/ads/admob/AdmobAdapterWorld.h"

namespace {

using namespace admob_testing;

size_t clickLines(AdapterWorld& w) {
    return w.w.world.log().containing("admobmy OnBannerClick").size() +
           w.w.world.log().containing("admobmy OnBnNtClick").size();
}

// Steps frames until `done` answers true or ten seconds of real time have passed.
template <typename Done>
bool stepUntil(AdapterWorld& w, Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        w.step();
    }
    return true;
}

TEST(AdmobBannerClickThreads, ClicksFromSeveralThreadsRunOnTheMainThreadWhileTheAdapterLivesAndNeverAfter) {
    AdapterWorld w;
    w.step();
    const JavaValue listener(w.w.java.proxies(kListener).at(0));
    std::atomic<bool> stop{false};
    std::atomic<int> clicks{0};
    std::vector<std::thread> java;
    for (int t = 0; t < 3; ++t) {
        java.emplace_back([&, t] {
            while (!stop.load()) {
                android::invokeProxy(listener, "onClick", {I(t % 2 == 0 ? 0 : 10), S("bn_home"), S("u")});
                clicks.fetch_add(1);
            }
        });
    }
    const bool counted = stepUntil(w, [&] { return clickLines(w) >= 50; });
    engine::destroy(w.admob.gameObject());
    w.step();
    w.step();  // work queued by a click that came in while the adapter went
    const size_t atEnd = clickLines(w);
    const int clicksAtEnd = clicks.load();
    const bool more = stepUntil(w, [&] { return clicks.load() >= clicksAtEnd + 50; });
    stop = true;
    for (std::thread& t : java) t.join();
    w.step();
    ASSERT_TRUE(counted);
    ASSERT_TRUE(more);
    EXPECT_EQ(clickLines(w), atEnd);
}

}  // namespace
