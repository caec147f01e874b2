// The AdMob adapter's banner clicks (collapsible, rectangle, native collapsible) from real Java threads
// while frames run and the adapter goes: each click's work runs on the main thread while the adapter
// lives, none after it went. Run under ThreadSanitizer by the test command.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/ads/admob/AdmobAdapterWorld.h"

namespace {

using namespace admob_testing;

template <typename Done>
bool stepUntil(AdapterWorld& w, Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        w.step();
    }
    return true;
}

TEST(AdmobBannerClickThreads, BannerClicksReachTheMainThreadWhileTheAdapterLivesAndNeverAfter) {
    AdapterWorld w;
    w.step();
    const JavaValue listener(w.w.java.proxies(kListener).at(0));
    auto handled = [&w] {
        return w.w.world.log().containing("admobmy OnBannerClClick").size() +
               w.w.world.log().containing("admobmy OnBannerRectClick").size() +
               w.w.world.log().containing("admobmy ntcl OnNativeClClickEvent").size();
    };
    std::atomic<bool> stop{false};
    std::atomic<int> clicks{0};
    std::vector<std::thread> java;
    for (int code : {1, 2, 6}) {
        java.emplace_back([&, code] {
            while (!stop.load()) {
                android::invokeProxy(listener, "onClick", {I(code), S("cl_home"), S("u")});
                clicks.fetch_add(1);
            }
        });
    }
    const bool counted = stepUntil(w, [&] { return handled() >= 60; });
    const bool clickedCl = stepUntil(w, [&] { return w.admob.statusShowCl == 2; });
    engine::destroy(w.admob.gameObject());
    w.step();
    w.step();  // work queued by a click that came in while the adapter went
    const size_t atEnd = handled();
    const int clicksAtEnd = clicks.load();
    const bool more = stepUntil(w, [&] { return clicks.load() >= clicksAtEnd + 60; });
    stop = true;
    for (std::thread& t : java) t.join();
    w.step();
    ASSERT_TRUE(counted);
    ASSERT_TRUE(clickedCl);
    ASSERT_TRUE(more);
    EXPECT_EQ(handled(), atEnd);
}

}  // namespace
