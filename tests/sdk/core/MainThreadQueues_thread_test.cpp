// Java threads queueing onto the main thread while it steps frames. Run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/engine/GameObject.h"
#include "sdk/core/AdsProcessCB.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "tests/support/TestWorld.h"

namespace {

using mygame::sdk::AdsProcessCB;
using mygame::sdk::MainThreadDispatcher;

// `threads` threads each queue `perThread` actions through `enqueue` while the main thread steps the
// engine until every thread is done and `pending()` is 0: every action runs once, on the main thread, each
// thread's in the order it queued them, and nothing is left waiting.
template <class Enqueue, class Pending>
void queueFromThreads(testing_support::TestWorld& world, int threadCount, int perThread, Enqueue enqueue,
                      Pending pending) {
    const auto mainThread = std::this_thread::get_id();
    // One list per thread, all created up front, so the outer vector never moves while actions
    // hold a reference to it.
    std::vector<std::vector<int>> seen(threadCount);  // written on the main thread only
    std::atomic<int> offMain{0};
    std::atomic<int> finishedThreads{0};

    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back([&, t] {
            // t and i are copied into each action because both change or end before it runs. The
            // rest is taken by reference, which holds because the function joins the threads and
            // steps once more before it returns.
            for (int i = 0; i < perThread; ++i)
                enqueue([&, t, i] {
                    if (std::this_thread::get_id() != mainThread) offMain.fetch_add(1);
                    seen[t].push_back(i);
                });
            // Counted only after the thread's last enqueue, so a full count means that nothing
            // more will arrive.
            finishedThreads.fetch_add(1);
        });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    // The thread count is read before pending(). The other way round, a thread could queue its
    // last action between the two reads and the loop would end too early. The deadline turns a
    // lost action into a failed check instead of an endless loop.
    while ((finishedThreads.load() < threadCount || pending() > 0) && std::chrono::steady_clock::now() < deadline)
        world.step();
    for (auto& th : threads) th.join();
    world.step();

    EXPECT_EQ(offMain.load(), 0);
    EXPECT_EQ(pending(), 0u);
    for (int t = 0; t < threadCount; ++t) {
        // The size is checked first: it catches lost and repeated actions and keeps the index
        // below within the list.
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(perThread)) << "thread " << t;
        for (int i = 0; i < perThread; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
}

TEST(MainThreadQueuesThreads, EightThreadsTenThousandActionsEachRunOnceInOrderOnTheMainThread) {
    testing_support::TestWorld world;
    engine::GameObject::create("AdsProcessCB").addComponent<AdsProcessCB>();
    queueFromThreads(
        world, 8, 10000, [](std::function<void()> action) { AdsProcessCB::Instance().Enqueue(std::move(action)); },
        [] { return AdsProcessCB::pendingCount(); });
}

TEST(MainThreadQueuesThreads, DispatcherTakesFourThreadsActionsWhileItDrainsEachOnceInOrder) {
    testing_support::TestWorld world;
    engine::GameObject::create("MainThreadDispatcher").addComponent<MainThreadDispatcher>();
    queueFromThreads(
        world, 4, 5000,
        [](std::function<void()> action) { MainThreadDispatcher::Instance().Enqueue(std::move(action)); },
        [] { return MainThreadDispatcher::pendingCount(); });
}

TEST(MainThreadQueuesThreads, DispatcherRunsAJavaThreadActionInTheNextDrain) {
    testing_support::TestWorld world;
    engine::GameObject::create("MainThreadDispatcher").addComponent<MainThreadDispatcher>();
    const auto mainThread = std::this_thread::get_id();
    std::atomic<bool> ranOnMain{false};
    std::atomic<int> runs{0};
    std::thread java([&] {
        MainThreadDispatcher::Instance().Enqueue([&] {
            ranOnMain = std::this_thread::get_id() == mainThread;
            runs.fetch_add(1);
        });
    });
    // Joining before the step shows that Enqueue returns without a drain, and that the action
    // waits although its thread has ended.
    java.join();
    EXPECT_EQ(runs.load(), 0);
    world.step();
    EXPECT_EQ(runs.load(), 1);
    EXPECT_TRUE(ranOnMain.load());
    // Further frames must not run the action again.
    world.stepFrames(3);
    EXPECT_EQ(runs.load(), 1);
}

TEST(MainThreadQueuesThreads, JavaThreadQueueingDuringADrainWaitsForItsEnd) {
    testing_support::TestWorld world;
    engine::GameObject::create("MainThreadDispatcher").addComponent<MainThreadDispatcher>();
    std::mutex m;
    std::condition_variable cv;
    bool javaStarted = false;
    std::atomic<bool> javaQueued{false};
    // Declared outside the action so that it outlives the drain and can be joined after it.
    std::thread java;
    std::vector<int> order;
    MainThreadDispatcher::Instance().Enqueue([&] {
        order.push_back(1);
        java = std::thread([&] {
            {
                std::lock_guard<std::mutex> g(m);
                javaStarted = true;
            }
            cv.notify_all();
            MainThreadDispatcher::Instance().Enqueue([&] { order.push_back(3); });  // blocks until the drain ends
            javaQueued = true;
        });
        std::unique_lock<std::mutex> lock(m);
        // Holds the drain open until the Java thread is running. The flag covers a notify that
        // comes before the wait, and the limit of 10 s keeps a failure from hanging the test.
        cv.wait_for(lock, std::chrono::seconds(10), [&] { return javaStarted; });
        // An action queued from the main thread during the drain extends it.
        MainThreadDispatcher::Instance().Enqueue([&] { order.push_back(2); });
    });
    world.step();
    // The join has to come after the step. Inside the drain it would wait for a thread that is
    // itself waiting for the drain to end.
    java.join();
    EXPECT_TRUE(javaQueued.load());
    // The 2 joined the running drain, while the 3 is queued but needs the next step.
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    world.step();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

}  // namespace
