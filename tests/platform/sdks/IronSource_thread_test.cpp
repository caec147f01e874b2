// The ironSource SDK stand-in's threads: every event comes on the service thread, a handler removed is
// never called again while events keep coming, and the state the SDK keeps may be read and tapped from
// other threads while the main thread drives it.
#include "platform/sdks/ironsource/IronSource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdks/adnetworks/AdNetworkSimulation.h"
#include "tests/platform/sdks/IronSourceTestRig.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace vendor::ironsource;
using ironsource_test::Heard;
using ironsource_test::RecordingScreen;

TEST(IronSourceThreadTest, EveryEventOfEveryFormatComesOnTheServiceThread) {
    testing_support::TestWorld world;
    auto screen = std::make_shared<RecordingScreen>();
    auto service = std::make_shared<IronSource>(nullptr, screen);
    Heard heard(service->events());
    world.step();
    service->showRewardedVideo();  // refused before the start
    service->init("key-1234567");
    world.advance(1.1);
    service->loadBanner(service->standardBannerSize(), BannerPosition::Bottom);
    service->loadInterstitial();
    world.advance(0.6);
    ASSERT_TRUE(service->waitIdle());
    service->displayBanner();
    for (const auto& view : screen->up()) screen->tap(view.id);
    service->showInterstitial();
    world.advance(5.1);
    ASSERT_TRUE(service->waitIdle());
    service->showRewardedVideo();
    world.advance(5.1);
    ASSERT_TRUE(service->waitIdle());

    const auto lines = heard.got();
    // The refused show, the start, the first rewarded video, 2 loads, 4 banner, 4 interstitial and 4
    // rewarded-show events.
    EXPECT_EQ(lines.size(), 17u);
    const auto threads = heard.threads();
    ASSERT_EQ(threads.size(), lines.size());
    for (size_t i = 0; i < threads.size(); ++i) {
        EXPECT_EQ(threads[i], service->serviceThreadId()) << lines[i];
        EXPECT_NE(threads[i], std::this_thread::get_id()) << lines[i];
    }
}

TEST(IronSourceThreadTest, AHandlerRemovedIsNeverCalledAgainWhileEventsKeepComing) {
    auto service = std::make_shared<IronSource>();
    std::atomic<bool> removed{false};
    std::atomic<int> calls{0}, late{0};
    auto subscription = service->events().interstitialLoadFailed.subscribe([&](const Error&) {
        if (removed.load()) late.fetch_add(1);
        calls.fetch_add(1);
    });
    // Loads before the start fail at once on the service thread: a steady stream of events, kept a
    // little ahead of the service thread so that the stream runs on well past the removal.
    constexpr int kLoads = 5000;
    std::thread producer([&] {
        for (int i = 1; i <= kLoads; ++i) {
            service->loadInterstitial();
            if (i % 100 == 0) service->waitIdle();
        }
    });
    while (calls.load() < 200) std::this_thread::yield();
    std::atomic<int> after{0};
    auto counter = service->events().interstitialLoadFailed.subscribe([&](const Error&) { after.fetch_add(1); });
    subscription.unsubscribe();
    removed.store(true);
    const int atRemoval = calls.load();
    producer.join();
    ASSERT_TRUE(service->waitIdle());
    EXPECT_GT(after.load(), 1000) << "the stream ended too early to show anything";
    EXPECT_EQ(late.load(), 0);
    EXPECT_EQ(calls.load(), atRemoval);
}

TEST(IronSourceThreadTest, ReadsAndTapsFromOtherThreadsMeetTheMainThreadsShowsSafely) {
    testing_support::TestWorld world;
    auto screen = std::make_shared<RecordingScreen>();
    auto service = std::make_shared<IronSource>(
        std::make_shared<const vendor::adsim::AdNetworkSimulation>(), screen);
    Heard heard(service->events());
    world.step();
    service->init("key-1234567");
    world.advance(1.1);

    std::atomic<bool> stop{false};
    std::atomic<int> seenAvailable{0};
    std::thread reader([&] {
        while (!stop.load()) {
            if (service->isRewardedVideoAvailable()) seenAvailable.fetch_add(1);
            (void)service->signals();
        }
    });
    std::thread tapper([&] {
        while (!stop.load()) {
            for (const auto& view : screen->up()) {
                screen->tap(view.id);
                if (view.look.fullScreen) screen->tapClose(view.id);
            }
            std::this_thread::yield();
        }
    });
    for (int round = 0; round < 20; ++round) {
        service->loadBanner(service->standardBannerSize(), BannerPosition::Top);
        service->loadInterstitial();
        world.advance(0.6);
        service->displayBanner();
        service->showInterstitial();
        world.advance(0.1);
        service->hideBanner();
        world.advance(6.0);  // closed by a tap or by its time; the next rewarded video loaded
        service->showRewardedVideo();
        world.advance(6.0);
        service->destroyBanner();
    }
    stop.store(true);
    reader.join();
    tapper.join();
    ASSERT_TRUE(service->waitIdle());
    for (const auto& view : screen->up()) EXPECT_FALSE(view.look.fullScreen) << "a full-screen ad left on screen";
    EXPECT_GT(seenAvailable.load(), 0);
    for (std::thread::id t : heard.threads()) EXPECT_EQ(t, service->serviceThreadId());
}

}  // namespace
