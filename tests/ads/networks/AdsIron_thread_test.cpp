// The ironSource adapter while the SDK raises its events on its own thread: every report reaches the
// adapter on the main thread, and an adapter destroyed meanwhile hears nothing more, neither from events
// raised after it went nor from reports already queued for it.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/engine/GameObject.h"
#include "tests/ads/networks/AdsIronWorld.h"

namespace {

using namespace iron_testing;
using Got = std::vector<AD_State>;

TEST(AdsIronThreads, EventsReachTheAdapterOnTheMainThread) {
    IronWorld w;
    w.startReady();
    const std::thread::id main = std::this_thread::get_id();
    std::thread::id answeredOn;
    w.iron->loadFull("full_level", [&](AD_State) { answeredOn = std::this_thread::get_id(); });
    w.sdk->interstitialReady();
    EXPECT_EQ(w.iron->getFullLoaded("full_level"), 0);  // handed over, not yet run
    w.world.step();
    EXPECT_EQ(w.iron->getFullLoaded("full_level"), 1);
    EXPECT_EQ(answeredOn, main);
}

TEST(AdsIronThreads, AReportQueuedForAnAdapterThatWentIsDropped) {
    IronWorld w;
    w.startReady();
    States full;
    w.iron->loadFull("full_level", full.cb());
    w.sdk->interstitialReady();  // queued for the main thread
    engine::destroy(w.iron->gameObject());
    w.world.stepFrames(3);
    EXPECT_TRUE(full.got.empty());
    // Events after the adapter went find no handler.
    w.sdk->interstitialReady();
    w.sdk->bannerLoaded();
    w.world.stepFrames(3);
    EXPECT_TRUE(full.got.empty());
    EXPECT_EQ(mygame::sdk::AdsProcessCB::pendingCount(), 0u);
}

TEST(AdsIronThreads, EventsRaisedWhileTheAdapterIsDestroyed) {
    IronWorld w;
    w.startReady();
    w.helper->isShowBanner = true;
    std::atomic<int> answers{0};
    const auto count = [&answers](AD_State) { answers.fetch_add(1); };
    w.iron->loadFull("full_level", count);
    w.iron->showBanner("bn_home", 1, 0, 0, count, 0.0f, false);
    w.iron->loadGift("gift_default", count);

    // The SDK's thread keeps raising every kind of event while the main thread runs frames and
    // destroys the adapter in the middle of them. A few rounds per frame: each leaves log lines for the
    // main thread, and an unpaced stream makes a slow (sanitized) run's frames ever longer.
    std::atomic<bool> stop{false};
    std::atomic<int> frames{0};
    std::thread raiser([&] {
        vendor::ironsource::ImpressionData data;
        data.adUnit = "banner";
        data.revenue = 0.001;
        for (int round = 0; !stop.load();) {
            if (round >= (frames.load() + 1) * 5) {
                std::this_thread::yield();
                continue;
            }
            ++round;
            w.sdk->post([&w, data] {
                vendor::ironsource::Events& e = w.sdk->events();
                const vendor::ironsource::AdInfo info{"ironSource", "inst", "banner"};
                e.bannerLoaded.raise(info);
                e.bannerLoadFailed.raise(vendor::ironsource::Error{1, "x"});
                e.interstitialReady.raise(info);
                e.interstitialLoadFailed.raise(vendor::ironsource::Error{1, "x"});
                e.rewardedAvailable.raise(info);
                e.rewardedUnavailable.raise();
                e.impressionDataReady.raise(&data);
            });
            w.sdk->waitIdle();
        }
    });
    const auto stepFrames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            w.world.stepFrames(1);
            frames.fetch_add(1);
        }
    };
    stepFrames(20);
    engine::destroy(w.iron->gameObject());
    stepFrames(20);
    const int afterDestroy = answers.load();
    stepFrames(20);
    stop.store(true);
    raiser.join();
    w.sdk->waitIdle();
    w.world.advance(2.0);  // past the 1 s retries queued before the adapter went
    EXPECT_EQ(answers.load(), afterDestroy);
    EXPECT_EQ(mygame::sdk::AdsProcessCB::pendingCount(), 0u);
}

}  // namespace
