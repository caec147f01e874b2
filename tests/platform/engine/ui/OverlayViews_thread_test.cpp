// Overlay views put up and taken down from several threads while the main thread runs frames: the first
// use (which makes the subsystem and adds its frame hook) comes from a thread, every change is applied on
// the main thread, and a tap handler runs there.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/engine/Screen.h"
#include "platform/engine/ui/Input.h"
#include "platform/engine/ui/OverlayViews.h"
#include "platform/engine/ui/UIRasterizer.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::OverlayView;
using engine::OverlayViews;

TEST(OverlayViewsThreads, ViewsAddedAndRemovedFromThreadsAreAppliedOnTheMainThread) {
    testing_support::TestWorld world;
    engine::Screen::setResolution(64, 64);
    const std::thread::id mainThread = std::this_thread::get_id();
    std::atomic<int> tappedOnMain{0};
    std::atomic<int> tappedElsewhere{0};

    constexpr int kThreads = 4, kViewsEach = 40;
    std::mutex idsMutex;
    std::vector<uint64_t> kept, removed;
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kViewsEach; ++i) {
                OverlayView v;
                v.rect = {static_cast<float>(t * 16), 0, 16, 16};
                v.fills.push_back({{0, 0, 16, 16}, engine::Color::blue()});
                v.taps.push_back({{0, 0, 16, 16}, [&] {
                                      (std::this_thread::get_id() == mainThread ? tappedOnMain : tappedElsewhere)++;
                                  }});
                const uint64_t id = OverlayViews::add(std::move(v));
                const bool keep = i % 2 == 0;
                if (!keep) OverlayViews::remove(id);
                std::lock_guard<std::mutex> lock(idsMutex);
                (keep ? kept : removed).push_back(id);
            }
            finished.fetch_add(1);
        });
    }
    while (finished.load() < kThreads) world.step();
    for (auto& th : threads) th.join();
    world.step();

    ASSERT_EQ(kept.size(), static_cast<size_t>(kThreads * kViewsEach / 2));
    for (uint64_t id : kept) {
        ASSERT_NE(id, 0u);
        EXPECT_TRUE(OverlayViews::status(id).value_or(engine::OverlayViewStatus{}).onScreen) << id;
    }
    for (uint64_t id : removed) EXPECT_FALSE(OverlayViews::status(id).has_value()) << id;

    // Only the top view at the point takes the tap.
    engine::Input::tap(8, 8);
    world.step();
    EXPECT_EQ(tappedOnMain.load(), 1);
    EXPECT_EQ(tappedElsewhere.load(), 0);
}

}  // namespace
