// The AdMob adapter's banner clicks (collapsible, rectangle, native collapsible) from real Java threads
// while frames run and the adapter goes: each click's work runs on the main thread while the adapter
// lives, none after it went. Run under ThreadSanitizer by the test command.
#include <gtest/gtest.h>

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
    // Three Java threads, one per format, each clicking `n` times.
    auto clickAll = [&listener](int n) {
        std::vector<std::thread> java;
        for (int code : {1, 2, 6}) {
            java.emplace_back([&listener, code, n] {
                for (int i = 0; i < n; ++i) android::invokeProxy(listener, "onClick", {I(code), S("cl_home"), S("u")});
            });
        }
        return java;
    };
    std::vector<std::thread> first = clickAll(50);
    const bool counted = stepUntil(w, [&] { return handled() >= 150; });
    for (std::thread& t : first) t.join();
    EXPECT_EQ(w.admob.statusShowCl, 2);
    // Clicks keep coming while the adapter goes.
    std::vector<std::thread> second = clickAll(200);
    w.step();
    engine::destroy(w.admob.gameObject());
    w.step();
    w.step();  // work queued by a click that came in while the adapter went
    const size_t atEnd = handled();
    for (std::thread& t : second) t.join();
    w.step();
    w.step();
    ASSERT_TRUE(counted);
    EXPECT_EQ(handled(), atEnd);
}

}  // namespace
