// Events raised on other threads while the main thread subscribes and unsubscribes: the way the
// Java side's callbacks reach the system. Run under ThreadSanitizer by the test command.
#include "platform/engine/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

TEST(EventThreads, RaisingFromAnotherThreadWhileMainThreadSubscribesIsSafe) {
    engine::Event<int> event;
    std::atomic<bool> stop{false};
    std::atomic<long> delivered{0};
    std::thread raiser([&] {
        int n = 0;
        while (!stop.load()) event.raise(n++);
    });
    for (int round = 0; round < 2000; ++round) {
        auto counter = std::make_shared<int>(0);  // owned by the handler's object, like a component's field
        auto token = event.subscribe([counter, &delivered](int) {
            ++*counter;
            delivered.fetch_add(1, std::memory_order_relaxed);
        });
        if (round % 3 == 0) std::this_thread::yield();
        token.unsubscribe();
        const int seen = *counter;  // no handler runs after unsubscribe returned
        std::this_thread::yield();
        EXPECT_EQ(*counter, seen);
    }
    stop = true;
    raiser.join();
    EXPECT_EQ(event.handlerCount(), 0u);
}

TEST(EventThreads, UnsubscribeWaitsForTheCallUnderWay) {
    engine::Event<> event;
    std::mutex m;
    std::condition_variable cv;
    bool entered = false, release = false;
    std::atomic<bool> finished{false};
    auto state = std::make_unique<int>(0);
    int* data = state.get();

    auto token = event.subscribe([&] {
        {
            std::unique_lock<std::mutex> lock(m);
            entered = true;
            cv.notify_all();
            cv.wait(lock, [&] { return release; });
        }
        *data = 42;  // the object is still alive: unsubscribe has not returned
        finished = true;
    });
    std::thread raiser([&] { event.raise(); });
    {
        std::unique_lock<std::mutex> lock(m);
        ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return entered; }));
        release = true;
        cv.notify_all();
    }
    token.unsubscribe();
    EXPECT_TRUE(finished.load());
    state.reset();  // safe now: the handler can no longer run
    raiser.join();
}

}  // namespace
