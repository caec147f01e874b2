/*
 * Checks that work queued on the dispatcher waits for the next engine step and then runs in order
 * on game time. The first tests queue actions and coroutines on one shared fixture and step the
 * world by hand. A table then plays each scenario twice in fresh worlds, once with plain actions
 * and once with coroutines around them, and compares what ran, in which frame and what was logged.
 * The last test covers a world that has no dispatcher.
 */
#include "sdk/core/MainThreadDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "tests/support/TestWorld.h"

namespace {

using mygame::sdk::MainThreadDispatcher;

class MainThreadDispatcherTest : public ::testing::Test {
protected:
    // Must be declared before dispatcher, whose initializer creates an object in this world.
    testing_support::TestWorld world;
    MainThreadDispatcher& dispatcher =
        engine::GameObject::create("MainThreadDispatcher").addComponent<MainThreadDispatcher>();
    std::vector<std::string> ran;
};

TEST_F(MainThreadDispatcherTest, ActionsRunInTheNextDrainInQueueOrder) {
    dispatcher.Enqueue([&] { ran.push_back("a"); });
    dispatcher.Enqueue([&] {
        ran.push_back("b");
        dispatcher.Enqueue([&] { ran.push_back("c"); });  // extends the drain under way
    });
    // Enqueue only stores the action; even on the main thread nothing runs before the step.
    EXPECT_TRUE(ran.empty());
    world.step();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(MainThreadDispatcher::pendingCount(), 0u);
}

// The list is held by reference across the wait, so it has to outlive the routine.
engine::Routine delayed(std::vector<std::string>& ran, double seconds) {
    ran.push_back("started");
    co_await engine::waitSeconds(seconds);
    ran.push_back("done");
}

TEST_F(MainThreadDispatcherTest, QueuedRoutineStartsInTheDrainAndWaitsInGameTime) {
    dispatcher.Enqueue(delayed(ran, 2.0));
    world.step();
    EXPECT_EQ(ran, (std::vector<std::string>{"started"}));
    // At scale 0 the 5 s that follow add nothing to the wait, so the full 2 s are still due once
    // the scale is back at 1.
    engine::Time::setTimeScale(0.0);
    world.advance(5.0);
    EXPECT_EQ(ran.size(), 1u);  // frozen with the game's time
    engine::Time::setTimeScale(1.0);
    world.advance(2.0);
    EXPECT_EQ(ran, (std::vector<std::string>{"started", "done"}));
}

TEST_F(MainThreadDispatcherTest, RaisingActionIsReportedAndTheRestStillRuns) {
    dispatcher.Enqueue([] { throw std::runtime_error("dispatch boom"); });
    dispatcher.Enqueue([&] { ran.push_back("after"); });
    world.step();
    EXPECT_TRUE(world.log().contains("dispatch boom"));
    // This test leaves open whether the second action runs in the same frame as the error or in
    // the next. The table below pins it to the same frame.
    world.step();
    EXPECT_EQ(ran, (std::vector<std::string>{"after"}));
}

// A plain action runs in the drain without a routine of its own; it must behave as the action wrapped in a
// routine that runs it and then waits a frame. Each case runs once with plain actions and once with such
// routines queued instead, and both must see the same actions run in the same frames and the same log.
engine::Routine runThenWaitAFrame(std::function<void()> action) {
    // Calling an empty std::function throws, so the check makes an empty action do nothing here.
    if (action) action();
    co_await engine::nextFrame();
}

// What one run leaves behind. Frame numbers are part of the entries, so an action that runs a
// frame late counts as a difference.
struct Outcome {
    std::vector<std::string> ran;  // "<frame> <name>"
    std::vector<std::string> log;
};

using Enqueuer = std::function<void(MainThreadDispatcher&, std::function<void()>)>;

struct DispatchCase {
    const char* name;
    // Queues the case's actions through `enqueue`, noting each one that runs in `note`.
    std::function<void(MainThreadDispatcher&, const Enqueuer&, const std::function<void(std::string)>&)> queue;
    std::vector<std::string> ran;  // what both ways must show
};

// Plays one case in a world of its own, so that frame count, log and queue of one run cannot leak
// into the other. The wrapped flag alone decides how an action is queued; the case itself cannot
// tell.
Outcome runCase(const DispatchCase& c, bool wrapped) {
    testing_support::TestWorld world;
    auto& d = engine::GameObject::create("MainThreadDispatcher").addComponent<MainThreadDispatcher>();
    Outcome out;
    auto note = [&](std::string name) { out.ran.push_back(std::to_string(engine::Time::frameCount()) + " " + name); };
    Enqueuer enqueue = [wrapped](MainThreadDispatcher& host, std::function<void()> action) {
        if (wrapped) host.Enqueue(runThenWaitAFrame(std::move(action)));
        else host.Enqueue(std::move(action));
    };
    c.queue(d, enqueue, note);
    // Five frames are enough for the slowest case, whose last action runs in frame 4.
    world.stepFrames(5);
    for (const auto& line : world.log().lines()) out.log.push_back(line.text);
    return out;
}

TEST(MainThreadDispatcherPlainActions, BehaveAsTheActionWrappedInARoutine) {
    const DispatchCase cases[] = {
        {"order, and an action queued during the drain",
         [](MainThreadDispatcher& d, const Enqueuer& enqueue, const auto& note) {
             // The actions copy note because the std::function made for the call to queue is gone
             // by the time they run.
             enqueue(d, [note] { note("a"); });
             enqueue(d, [&d, enqueue, note] {
                 note("b");
                 enqueue(d, [note] { note("c"); });
             });
         },
         {"1 a", "1 b", "1 c"}},
        {"an action raises, the rest still runs",
         [](MainThreadDispatcher& d, const Enqueuer& enqueue, const auto& note) {
             enqueue(d, [] { throw std::runtime_error("plain boom"); });
             enqueue(d, [note] { note("after"); });
         },
         {"1 after"}},
        {"an empty action",
         [](MainThreadDispatcher& d, const Enqueuer& enqueue, const auto& note) {
             enqueue(d, std::function<void()>{});
             enqueue(d, [note] { note("after"); });
         },
         {"1 after"}},
        {"an action destroys the dispatcher's object",
         [](MainThreadDispatcher& d, const Enqueuer& enqueue, const auto& note) {
             enqueue(d, [&d, note] {
                 note("destroys");
                 engine::destroy(d.gameObject());
             });
             // Already queued when the action before it destroys the object, yet it must not run.
             // The deactivation case expects the same.
             enqueue(d, [note] { note("refused"); });
         },
         {"1 destroys"}},
        {"an action deactivates the dispatcher's object",
         [](MainThreadDispatcher& d, const Enqueuer& enqueue, const auto& note) {
             enqueue(d, [&d, note] {
                 note("deactivates");
                 d.gameObject().setActive(false);
             });
             enqueue(d, [note] { note("refused"); });
         },
         {"1 deactivates"}},
        {"queued from a later frame",
         [](MainThreadDispatcher& d, const Enqueuer& enqueue, const auto& note) {
             enqueue(d, [&d, enqueue, note] {
                 note("first");
                 // The timer queues the second action some frames later, outside the first drain,
                 // so the dispatcher must start a new drain for it.
                 d.invoke("later", 0.02, [&d, enqueue, note] { enqueue(d, [note] { note("second"); }); });
             });
         },
         {"1 first", "4 second"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome plain = runCase(c, false), wrapped = runCase(c, true);
        // Comparing the two runs alone would pass if both were wrong in the same way, so the plain
        // run is also held against the written list.
        EXPECT_EQ(plain.ran, c.ran);
        EXPECT_EQ(plain.ran, wrapped.ran);
        EXPECT_EQ(plain.log, wrapped.log);
    }
}

TEST(MainThreadDispatcherMissing, InstanceRaisesNamingTheDispatcher) {
    testing_support::TestWorld world;
    // Exists answers without raising, while Instance raises in the same situation.
    EXPECT_FALSE(MainThreadDispatcher::Exists());
    try {
        MainThreadDispatcher::Instance();
        FAIL() << "no error raised";
    } catch (const mygame::sdk::MainThreadQueueMissing& e) {
        EXPECT_NE(std::string(e.what()).find("MainThreadDispatcher could not find the MainThreadDispatcher object."),
                  std::string::npos);
    }
}

}  // namespace
