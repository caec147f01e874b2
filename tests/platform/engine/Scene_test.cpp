// Scene loading by build index: when it happens, what survives it, and unknown indexes.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "tests/platform/engine/EngineProbe.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Weak;
using enginetest::countOf;
using enginetest::Probe;
using enginetest::Trace;

// Registers two scenes but loads neither, so a test picks its own first load and can see the state
// before it.
class SceneTest : public ::testing::Test {
protected:
    Trace trace;  // before the world: the engine's shutdown still writes to it
    testing_support::TestWorld world;

    void SetUp() override {
        world.engine().registerScene(0, "Menu", [this] { build("Menu"); });
        world.engine().registerScene(1, "Game", [this] { build("Game"); });
    }
    void build(const std::string& name) {
        trace.push_back("build " + name);
        GameObject& root = GameObject::create(name + "Root");
        // Per-frame entries are switched off, which leaves the life-cycle calls that the exact
        // trace comparisons expect.
        root.addComponent<Probe>(trace, name).traceFrames = false;
    }
};

TEST_F(SceneTest, LoadBetweenFramesBuildsAtOnceAndReplacesTheScene) {
    // -1 stands for "no scene yet"; registering does not activate anything, though it does count
    // towards sceneCount.
    EXPECT_EQ(world.engine().activeSceneIndex(), -1);
    EXPECT_EQ(world.engine().sceneCount(), 2);
    ASSERT_TRUE(world.engine().loadScene(0));
    EXPECT_EQ(trace, (Trace{"build Menu", "Menu.awake", "Menu.onEnable"}));
    EXPECT_EQ(world.engine().activeSceneIndex(), 0);
    // A weak handle can be asked whether the object is still alive after the load; a plain pointer
    // would dangle by then.
    Weak<GameObject> menuRoot(GameObject::find("MenuRoot"));
    ASSERT_TRUE(menuRoot);
    world.step();
    trace.clear();

    ASSERT_TRUE(world.engine().loadScene(1));
    // Outside a frame the swap completes within the call. Game.start is missing here because it
    // waits for the next step, which is checked below.
    EXPECT_EQ(trace, (Trace{"Menu.onDisable", "Menu.onDestroy", "build Game", "Game.awake", "Game.onEnable"}));
    EXPECT_FALSE(menuRoot.alive());
    EXPECT_EQ(world.engine().roots().size(), 1u);
    EXPECT_EQ(world.engine().activeSceneIndex(), 1);
    world.step();
    EXPECT_EQ(countOf(trace, "Game.start"), 1u);
}

TEST_F(SceneTest, LoadDuringAFrameHappensAtItsEnd) {
    world.engine().loadScene(0);
    Probe& loader = GameObject::find("MenuRoot")->addComponent<Probe>(trace, "Loader");
    loader.traceFrames = false;
    world.step();
    trace.clear();
    bool asked = false;
    loader.onUpdate = [&] {
        // exchange returns the old value: false on the first update, which goes on to ask, and
        // true on later ones, which return.
        if (std::exchange(asked, true)) return;
        // During a frame, true means the request was accepted; the scene itself is still the old
        // one when the call returns.
        EXPECT_TRUE(engine::Engine::get().loadScene(1));
        trace.push_back("asked");
    };
    loader.onLateUpdate = [&] { trace.push_back("lateUpdate"); };
    world.step();
    // "lateUpdate" after "asked" shows that the old scene finishes its frame. Then come the
    // disables, the destroys and the new build, in the same order as a load between frames.
    EXPECT_EQ(trace, (Trace{"asked", "lateUpdate", "Menu.onDisable", "Loader.onDisable", "Menu.onDestroy",
                            "Loader.onDestroy", "build Game", "Game.awake", "Game.onEnable"}));
    EXPECT_EQ(world.engine().activeSceneIndex(), 1);
    world.step();
    EXPECT_EQ(countOf(trace, "Game.start"), 1u);
}

TEST_F(SceneTest, KeptRootsSurviveAndTheRestIsDestroyed) {
    world.engine().loadScene(0);
    GameObject& manager = GameObject::create("Manager");
    GameObject& service = GameObject::create("Service", &manager);
    service.addComponent<Probe>(trace, "Service").traceFrames = false;
    // Called on the child, yet Manager must survive too: destroying the parent would take Service
    // with it.
    engine::dontDestroyOnLoad(service);  // marks its root
    GameObject& kept = GameObject::create("Kept");
    engine::dontDestroyOnLoad(kept);
    GameObject::create("Temporary").addComponent<Probe>(trace, "Temp").traceFrames = false;
    EXPECT_TRUE(manager.surviveSceneLoad());
    world.step();
    trace.clear();

    world.engine().loadScene(1);
    EXPECT_EQ(countOf(trace, "Service.onDestroy"), 0u);
    EXPECT_EQ(countOf(trace, "Temp.onDestroy"), 1u);
    EXPECT_EQ(countOf(trace, "Menu.onDestroy"), 1u);
    std::vector<std::string> names;
    for (GameObject* r : world.engine().roots()) names.push_back(r->name());
    // The kept roots stay in their old order and the new scene's root comes after them. MenuRoot
    // and Temporary are gone.
    EXPECT_EQ(names, (std::vector<std::string>{"Manager", "Kept", "GameRoot"}));
    // A second load checks that being kept is lasting and not used up by the first switch.
    world.engine().loadScene(0);
    EXPECT_NE(GameObject::find("Service"), nullptr);
    EXPECT_EQ(GameObject::find("GameRoot"), nullptr);
}

TEST_F(SceneTest, UnknownIndexIsRefusedWithALogLine) {
    world.engine().loadScene(0);
    // Cleared after the valid load, so the empty trace at the end proves that the refused calls
    // neither destroyed nor built anything.
    trace.clear();
    EXPECT_FALSE(world.engine().loadScene(7));
    EXPECT_FALSE(world.engine().loadScene(-1));
    EXPECT_EQ(world.log().containing("couldn't be loaded").size(), 2u);
    EXPECT_EQ(world.engine().activeSceneIndex(), 0);
    EXPECT_NE(GameObject::find("MenuRoot"), nullptr);
    EXPECT_TRUE(trace.empty());
}

TEST_F(SceneTest, ScenesRegisteredWhileOneLoadsDoNotDisturbIt) {
    world.engine().loadScene(0);
    // Runs in the middle of loadScene(1), while Menu is torn down and before Game is built. Ten
    // new indexes make the table of scenes grow and index 1 gets another builder, so the load must
    // not depend on a reference into that table.
    GameObject::find("MenuRoot")->getComponent<Probe>()->onDestroyed = [this] {
        for (int i = 10; i < 20; ++i) world.engine().registerScene(i, "Extra", [] {});
        world.engine().registerScene(1, "Game again", [this] { trace.push_back("replaced builder"); });
    };
    world.engine().registerScene(2, "Self", [this] {
        // Replaces the builder that is running at this moment. The load must keep its own hold on
        // the function and on the name, which the log check below reads after the throw.
        world.engine().registerScene(2, "Self again", [] {});
        throw std::runtime_error("after re-registering");
    });
    trace.clear();
    world.engine().loadScene(1);
    EXPECT_EQ(enginetest::countOf(trace, "build Game"), 1u);  // the builder asked for
    world.engine().loadScene(2);
    // The closing quote matters: the replacement name 'Self again' would not match.
    EXPECT_EQ(world.log().containing("building scene 'Self'").size(), 1u);
    // Indexes 0, 1 and 2 plus 10 to 19 make 3 + 10 = 13. Registering 1 and 2 again replaces their
    // entries and adds none.
    EXPECT_EQ(world.engine().sceneCount(), 13);
}

TEST_F(SceneTest, ThrowingBuilderIsLoggedAndTheLoadCompletes) {
    world.engine().registerScene(2, "Broken", [] {
        // Created before the throw, so the load ends with a half-built scene and not an empty one.
        GameObject::create("Partial");
        throw std::runtime_error("builder failed");
    });
    world.engine().loadScene(0);
    // The exception stays inside loadScene: the call still returns true, index 2 becomes active
    // and the old scene is gone.
    EXPECT_TRUE(world.engine().loadScene(2));
    EXPECT_EQ(world.engine().activeSceneIndex(), 2);
    EXPECT_EQ(world.log().containing("builder failed").size(), 1u);
    EXPECT_EQ(GameObject::find("MenuRoot"), nullptr);
    // A frame must still run on what the broken builder left behind.
    world.step();
}

}  // namespace
