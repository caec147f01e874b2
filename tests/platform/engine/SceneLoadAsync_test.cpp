// Background scene loads: progress, held and allowed activation, unknown indexes, loads in a row, and
// loads the engine never switched before it ended.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneLoadOperation.h"
#include "platform/engine/Time.h"
#include "tests/platform/engine/EngineProbe.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::SceneLoadOperation;
using engine::Weak;
using enginetest::countOf;
using enginetest::Probe;
using enginetest::Trace;
using LoadPtr = std::shared_ptr<SceneLoadOperation>;

// Registers three scenes under build indexes 0 to 2 and starts with Splash (0) active, its trace
// already cleared. The keeper lives outside these scenes, so it can carry hooks and routines
// across a switch that destroys the scene's own objects.
class SceneLoadAsyncTest : public ::testing::Test {
protected:
    Trace trace;  // before the world: the engine's shutdown still writes to it
    testing_support::TestWorld world;
    Probe* keeper = nullptr;  // on "Keeper", a root kept across scene loads

    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            const std::string name = std::vector<std::string>{"Splash", "Game", "Extra"}[i];
            // The name is captured by value because the builder runs later, at load time, when the
            // loop's string is gone.
            world.engine().registerScene(i, name, [this, name] { build(name); });
        }
        ASSERT_TRUE(world.engine().loadScene(0));
        GameObject& kept = GameObject::create("Keeper");
        engine::dontDestroyOnLoad(kept);
        keeper = &kept.addComponent<Probe>(trace, "Keeper");
        keeper->traceFrames = false;
        // Runs the probes' first frame before the clear, so that a test's trace holds only what
        // the test itself caused.
        world.step();
        trace.clear();
    }
    void build(const std::string& name) {
        // Written before the root exists, so "build Game" comes ahead of "Game.awake" in the
        // expected traces.
        trace.push_back("build " + name);
        GameObject::create(name + "Root").addComponent<Probe>(trace, name).traceFrames = false;
    }
    int active() { return world.engine().activeSceneIndex(); }
    // Starts, on the kept root, a routine that waits for `load` and writes the frame it went on in.
    void awaitOnKeeper(const LoadPtr& load, std::optional<int64_t>& resumedAt) {
        // The lambda captures nothing and takes its inputs as parameters: a coroutine keeps its
        // parameters in its own frame, while captures would go with the temporary lambda. The
        // shared pointer is held by value, but `at` is a reference, so the caller's optional must
        // outlive the routine.
        keeper->startRoutine([](LoadPtr op, std::optional<int64_t>& at) -> engine::Routine {
            co_await engine::waitFor(op);
            at = engine::Time::frameCount();
        }(load, resumedAt));
    }
};

TEST_F(SceneLoadAsyncTest, AnAllowedLoadSwitchesAtTheEndOfTheFrameThenIsDone) {
    // Asked for during an update: switched after lateUpdate, as loadScene during a frame.
    LoadPtr load;
    Probe& asker = GameObject::find("SplashRoot")->addComponent<Probe>(trace, "Asker");
    asker.traceFrames = false;
    world.step();  // the asker's start frame
    asker.onUpdate = [&] {
        // The load pointer doubles as the "already asked" flag, so a second update would not queue
        // another load.
        if (load) return;
        load = engine::Engine::get().loadSceneAsync(1);
        trace.push_back("asked");
        EXPECT_FLOAT_EQ(load->progress(), 0.0f);
    };
    // Reads `load` without a null check: update comes before lateUpdate in a frame, so the request
    // has been made by then.
    asker.onLateUpdate = [&] { trace.push_back(load->isDone() ? "late: done" : "late: loading"); };
    trace.clear();
    std::optional<int64_t> resumedAt;
    world.step();
    ASSERT_TRUE(load);
    // The load is already done here, yet the waiter does not go on within this call; the check on
    // resumedAt below places it in the next frame.
    awaitOnKeeper(load, resumedAt);
    // The whole old scene is disabled before its first onDestroy, and it is gone before the new
    // builder runs. "late: loading" shows that the load was still open in lateUpdate.
    EXPECT_EQ(trace, (Trace{"asked", "late: loading", "Splash.onDisable", "Asker.onDisable", "Splash.onDestroy",
                            "Asker.onDestroy", "build Game", "Game.awake", "Game.onEnable"}));
    EXPECT_EQ(active(), 1);
    EXPECT_TRUE(load->isDone());
    EXPECT_FALSE(load->failed());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_NE(GameObject::find("Keeper"), nullptr);

    // Asked for between frames: nothing switches within the call.
    const LoadPtr between = world.engine().loadSceneAsync(2);
    EXPECT_EQ(active(), 1);
    EXPECT_FALSE(between->isDone());
    // Read before the step, so it is the number of the frame that just ended; the step below runs
    // frame + 1.
    const int64_t frame = engine::Time::frameCount();
    world.step();
    EXPECT_EQ(resumedAt, frame + 1);  // the first load's waiter, a frame after it was done
    EXPECT_EQ(active(), 2);
    EXPECT_TRUE(between->isDone());
}

TEST_F(SceneLoadAsyncTest, AHeldLoadStaysAtNinetyPercentUntilItsActivationIsAllowed) {
    const LoadPtr load = world.engine().loadSceneAsync(1);
    load->setAllowSceneActivation(false);
    std::optional<int64_t> resumedAt;
    awaitOnKeeper(load, resumedAt);
    EXPECT_FLOAT_EQ(load->progress(), 0.0f);
    // Far more frames than the load needs, so the progress checked next is where it rests and not
    // a value passed on the way.
    world.stepFrames(10);
    EXPECT_FLOAT_EQ(load->progress(), SceneLoadOperation::kReadyProgress);
    EXPECT_FALSE(load->isDone());
    EXPECT_FALSE(resumedAt);
    EXPECT_EQ(active(), 0);
    EXPECT_NE(GameObject::find("SplashRoot"), nullptr);
    EXPECT_EQ(countOf(trace, "build Game"), 0u);

    // Allowed during a frame: switched at its end; the waiter goes on in the next one.
    keeper->onUpdate = [&] { load->setAllowSceneActivation(true); };
    world.step();
    // Unhooked before the next step, which should only let the waiter go on.
    keeper->onUpdate = nullptr;
    const int64_t switchedAt = engine::Time::frameCount();
    EXPECT_TRUE(load->isDone());
    EXPECT_FALSE(load->failed());
    EXPECT_EQ(active(), 1);
    EXPECT_EQ(GameObject::find("SplashRoot"), nullptr);
    EXPECT_NE(GameObject::find("GameRoot"), nullptr);
    EXPECT_EQ(countOf(trace, "Keeper.onDestroy"), 0u);
    // The switch came after the frame's routines had their turn, so the waiter has not seen it
    // yet.
    EXPECT_FALSE(resumedAt);
    world.step();
    EXPECT_EQ(resumedAt, switchedAt + 1);
    EXPECT_EQ(countOf(trace, "build Game"), 1u);
}

TEST_F(SceneLoadAsyncTest, AnUnknownIndexFailsAtOnceAndNothingSwitches) {
    // One index above the registered 0 to 2 and one below zero. Both must give back an operation
    // that is already finished, never a null pointer, since the checks use it directly.
    for (int index : {7, -1}) {
        const LoadPtr load = world.engine().loadSceneAsync(index);
        EXPECT_TRUE(load->isDone()) << index;
        EXPECT_TRUE(load->failed()) << index;
        EXPECT_EQ(load->buildIndex(), index);
    }
    EXPECT_EQ(world.log().containing("couldn't be loaded: it is not registered").size(), 2u);
    // Extra frames show that a refused load leaves nothing queued that could switch later.
    world.stepFrames(3);
    EXPECT_EQ(active(), 0);
    EXPECT_NE(GameObject::find("SplashRoot"), nullptr);
    EXPECT_TRUE(trace.empty());
}

TEST_F(SceneLoadAsyncTest, ASecondLoadWaitsBehindTheFirstAndSwitchesAFrameAfterIt) {
    const LoadPtr first = world.engine().loadSceneAsync(1);
    // Holding the first load keeps the queue blocked, though the second one is allowed to
    // activate.
    first->setAllowSceneActivation(false);
    const LoadPtr second = world.engine().loadSceneAsync(2);
    world.stepFrames(5);
    EXPECT_FLOAT_EQ(first->progress(), SceneLoadOperation::kReadyProgress);
    EXPECT_FLOAT_EQ(second->progress(), 0.0f);  // held up by the first
    EXPECT_EQ(active(), 0);

    first->setAllowSceneActivation(true);
    // One frame switches one load: this step activates scene 1, and the second load's progress is
    // still 0 after it. The next step takes the second from 0 to done.
    world.step();
    EXPECT_EQ(active(), 1);
    EXPECT_TRUE(first->isDone());
    EXPECT_FALSE(second->isDone());
    EXPECT_FLOAT_EQ(second->progress(), 0.0f);
    world.step();
    EXPECT_EQ(active(), 2);
    EXPECT_TRUE(second->isDone());
    EXPECT_FALSE(second->failed());
    EXPECT_EQ(countOf(trace, "build Game"), 1u);
    EXPECT_EQ(countOf(trace, "build Extra"), 1u);
    // Scene 1 was really built and then torn down by the second load, not skipped on the way to
    // scene 2.
    EXPECT_EQ(countOf(trace, "Game.onDestroy"), 1u);
}

TEST_F(SceneLoadAsyncTest, LoadsTheEngineNeverSwitchedEndAsFailed) {
    const LoadPtr held = world.engine().loadSceneAsync(1);
    held->setAllowSceneActivation(false);
    const LoadPtr queued = world.engine().loadSceneAsync(2);
    world.step();
    LoadPtr duringTeardown;
    // This hook runs while the restart destroys the old scene, so it asks for a load from an
    // engine that is already ending.
    GameObject::find("SplashRoot")->getComponent<Probe>()->onDestroyed = [&] {
        duringTeardown = engine::Engine::get().loadSceneAsync(1);
    };
    world.restart();
    // A waiter on either load would otherwise hang for good: an operation must end, as failed,
    // even when its engine does.
    for (const LoadPtr& load : {held, queued}) {
        EXPECT_TRUE(load->isDone());
        EXPECT_TRUE(load->failed());
    }
    ASSERT_TRUE(duringTeardown);
    EXPECT_TRUE(duringTeardown->failed());
    // Two lines for three failed loads: the request made during the teardown is refused without
    // adding one of this kind.
    EXPECT_EQ(world.log().containing("dropped: the engine ended").size(), 2u);
    EXPECT_EQ(countOf(trace, "build Game"), 0u);
    EXPECT_EQ(countOf(trace, "build Extra"), 0u);
}

}  // namespace
