// Threads that use a shared subsystem while the registry frees its subsystems (as when an engine ends).
// Run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Subsystems.h"
#include "tests/support/TestWorld.h"

namespace {

struct SharedQueue {
    ~SharedQueue() { freed->store(true); }
    void push(int value) {
        std::lock_guard<std::mutex> lock(mutex);
        items.push_back(value);
    }
    std::shared_ptr<std::atomic<bool>> freed = std::make_shared<std::atomic<bool>>(false);
    std::mutex mutex;
    std::vector<int> items;
};

TEST(SubsystemsThreads, AThreadHoldingAQueueKeepsItWhileTheRegistryIsClearedAndThenFindsNone) {
    testing_support::TestWorld world;
    auto registry = std::make_unique<engine::Subsystems>(world.engine());
    const std::shared_ptr<std::atomic<bool>> freed = registry->get<SharedQueue>().freed;

    constexpr int kThreads = 4;
    std::atomic<int> pushes{0};
    std::atomic<int> usedAfterFree{0};
    std::atomic<int> sawNone{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (;;) {
                std::shared_ptr<SharedQueue> queue = registry->share<SharedQueue>();
                if (!queue) {
                    sawNone.fetch_add(1);
                    return;
                }
                if (queue->freed->load()) usedAfterFree.fetch_add(1);
                queue->push(1);
                pushes.fetch_add(1);
            }
        });
    while (pushes.load() < 1000) std::this_thread::yield();
    registry->clear();  // the registry itself stays, so late lookups answer null
    for (auto& th : threads) th.join();

    EXPECT_EQ(sawNone.load(), kThreads);
    EXPECT_EQ(usedAfterFree.load(), 0);
    EXPECT_TRUE(freed->load());  // freed once the last thread let go
    EXPECT_EQ(registry->find<SharedQueue>(), nullptr);
}

// A thread that reaches "the running engine's" subsystem while engines start and end one after another
// (an SDK thread queueing while the app shuts down) never uses an ended engine's registry: it holds the
// registry itself, not an engine pointer, and between engines it finds none.
TEST(SubsystemsThreads, AThreadReachingTheRunningEngineWhileEnginesEndNeverUsesAnEndedOne) {
    std::atomic<bool> done{false};
    std::atomic<int> found{0};
    std::atomic<int> usedAfterFree{0};
    std::thread reacher([&] {
        while (!done.load()) {
            if (std::shared_ptr<SharedQueue> queue = engine::Subsystems::shareRunning<SharedQueue>()) {
                if (queue->freed->load()) usedAfterFree.fetch_add(1);
                queue->push(1);
                found.fetch_add(1);
            }
        }
    });
    for (int round = 0; round < 200; ++round) {
        engine::ManualClock clock;
        engine::Engine::Options options;
        options.clock = &clock;
        auto eng = std::make_unique<engine::Engine>(options);
        const int before = found.load();
        while (found.load() == before && round % 20 == 0) std::this_thread::yield();  // now and then, wait to be reached
        eng.reset();
    }
    done.store(true);
    reacher.join();
    EXPECT_GT(found.load(), 0);
    EXPECT_EQ(usedAfterFree.load(), 0);
    EXPECT_EQ(engine::Subsystems::shareRunning<SharedQueue>(), nullptr);
}

}  // namespace
