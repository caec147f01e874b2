// Component hooks, the order of one frame, errors thrown from hooks, and destruction with weak handles.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Routine.h"
#include "tests/platform/engine/EngineProbe.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Weak;
using enginetest::countOf;
using enginetest::only;
using enginetest::Probe;
using enginetest::Trace;

// Fixture for the tests here: probes write "label.hook" entries into one trace, the world steps
// the engine, and each test compares the trace with the exact order it expects.
class LifecycleTest : public ::testing::Test {
protected:
    Trace trace;  // before the world: the engine's shutdown still writes to it
    testing_support::TestWorld world;

    // The component belongs to the object, so the returned reference is good only until the engine
    // frees it. Tests that look at it after a destruction hold a Weak handle instead.
    Probe& probe(GameObject& object, const std::string& label) { return object.addComponent<Probe>(trace, label); }
    // Hands over the entries and leaves the trace empty, so each expectation covers only what
    // happened since the previous take(). A bare take() throws away the setup entries.
    Trace take() { return std::exchange(trace, {}); }
};

TEST_F(LifecycleTest, AwakeAndEnableAtCreationStartOnceBeforeTheFirstUpdate) {
    GameObject& object = GameObject::create("Object");
    probe(object, "P");
    // No frame has run yet: on an active object both hooks run inside addComponent.
    EXPECT_EQ(take(), (Trace{"P.awake", "P.onEnable"}));

    world.step();
    EXPECT_EQ(take(), (Trace{"P.start", "P.update", "P.lateUpdate"}));
    world.step();
    EXPECT_EQ(take(), (Trace{"P.update", "P.lateUpdate"}));

    // Switching off and on between frames calls onDisable and onEnable at once, one pair per
    // switch. Start belongs to the component's whole life, so the next frame goes straight to
    // update.
    object.setActive(false);
    object.setActive(true);
    world.step();
    EXPECT_EQ(take(), (Trace{"P.onDisable", "P.onEnable", "P.update", "P.lateUpdate"}));
}

TEST_F(LifecycleTest, AwakeWaitsForTheFirstActivationAlsoThroughAParent) {
    GameObject& parent = GameObject::create("Parent");
    parent.setActive(false);
    // The child's own active flag is not touched. It is the inactive parent that holds back awake,
    // and three frames do not change that.
    GameObject& child = GameObject::create("Child", &parent);
    probe(child, "C");
    world.stepFrames(3);
    EXPECT_TRUE(take().empty());

    parent.setActive(true);
    EXPECT_EQ(take(), (Trace{"C.awake", "C.onEnable"}));
    world.step();
    EXPECT_EQ(take(), (Trace{"C.start", "C.update", "C.lateUpdate"}));

    parent.setActive(false);
    EXPECT_EQ(take(), (Trace{"C.onDisable"}));
    world.step();
    EXPECT_TRUE(take().empty());
    parent.setActive(true);
    world.step();
    EXPECT_EQ(take(), (Trace{"C.onEnable", "C.update", "C.lateUpdate"}));  // no second awake or start
}

TEST_F(LifecycleTest, DisabledComponentGetsAwakeButStartsOnlyOnceEnabled) {
    GameObject& object = GameObject::create("Object");
    Probe& p = probe(object, "P");
    // The object was active when the probe was added, so awake and onEnable have already run and
    // this adds onDisable. Start is still owed, and the two frames below must not pay it.
    p.setEnabled(false);
    EXPECT_FALSE(p.isActiveAndEnabled());
    world.stepFrames(2);
    EXPECT_EQ(take(), (Trace{"P.awake", "P.onEnable", "P.onDisable"}));

    // Enabled by another component during an update: onEnable at once, start and update next frame.
    Probe& switcher = probe(GameObject::create("Switch"), "S");
    switcher.traceFrames = false;
    switcher.onUpdate = [&] {
        // The guard makes the switch happen once; the second frame then shows P alone.
        if (!p.enabled()) p.setEnabled(true);
    };
    take();
    // S enables P from inside the update pass, when the start pass of this frame is already over.
    // So onEnable shows up now, while start, update and lateUpdate wait for the next frame
    // together.
    world.step();
    EXPECT_EQ(take(), (Trace{"S.start", "P.onEnable"}));
    world.step();
    EXPECT_EQ(take(), (Trace{"P.start", "P.update", "P.lateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsAndUpdatesOnTheNextFrame) {
    GameObject& object = GameObject::create("Object");
    Probe& adder = probe(object, "A");
    adder.traceFrames = false;
    adder.onUpdate = [&] {
        // The component count is 1 only before the first addition, so one probe is added and not
        // one per frame. The addition happens while the engine is walking its components, which
        // must not upset the walk.
        if (object.componentCount() == 1) probe(object, "New");
    };
    take();
    // New is awake and enabled within the pass but has had no start, so neither update nor
    // lateUpdate may reach it in this frame.
    world.step();
    EXPECT_EQ(take(), (Trace{"A.start", "New.awake", "New.onEnable"}));
    world.step();
    EXPECT_EQ(take(), (Trace{"New.start", "New.update", "New.lateUpdate"}));
}

TEST_F(LifecycleTest, UpdateAndLateUpdateRunInCreationOrderEvenAfterManyDestructions) {
    GameObject& first = GameObject::create("First");
    GameObject& second = GameObject::create("Second");
    // Creation order is made to differ from object order: A and C sit on the second object and B
    // on the first. A walk object by object would give B, A, C.
    probe(second, "A");
    probe(first, "B");
    probe(second, "C");
    world.step();
    // The filter is case sensitive, so "update" does not pick up the lateUpdate entries.
    EXPECT_EQ(only(take(), "update"), (Trace{"A.update", "B.update", "C.update"}));

    // Enough freed components that the engine compacts its list; the order must survive it.
    std::vector<GameObject*> filler;
    for (int i = 0; i < 100; ++i) {
        GameObject& g = GameObject::create("Filler" + std::to_string(i));
        probe(g, "F" + std::to_string(i)).traceFrames = false;
        filler.push_back(&g);
    }
    // D comes after the hundred fillers, so its place behind A and C has to hold when everything
    // between them is gone.
    probe(first, "D");
    world.step();
    for (GameObject* g : filler) engine::destroy(*g);
    // The first object carries B and D, and getComponent returns the one added first. D must stay,
    // as the expectation below needs it.
    engine::destroy(*first.getComponent<Probe>());  // B
    // The destroyed components are freed at the end of this frame; E is then added to a list that
    // has just lost 101 entries.
    world.step();
    take();
    probe(second, "E");
    world.stepFrames(2);
    EXPECT_EQ(only(take(), "lateUpdate"), (Trace{"A.lateUpdate", "C.lateUpdate", "D.lateUpdate", "E.lateUpdate",
                                                 "A.lateUpdate", "C.lateUpdate", "D.lateUpdate", "E.lateUpdate"}));
    // A, C, D and E are left: the fillers and B no longer count.
    EXPECT_EQ(world.engine().componentCount(), 4u);
}

TEST_F(LifecycleTest, ApplicationNoticesReachActiveEnabledComponents) {
    probe(GameObject::create("On"), "On");
    probe(GameObject::create("Disabled"), "Disabled").setEnabled(false);
    GameObject& off = GameObject::create("Off");
    probe(off, "Off");
    // Switching the object off after the probe was added means Off has been awake, so it is its
    // inactive state that keeps the notices away, not a lack of awake.
    off.setActive(false);
    world.step();
    take();

    // The notices are delivered inside these calls, with no step between them and the check. The
    // same hook serves both directions: true is traced as pause, false as resume.
    world.engine().applicationPause(true);
    world.engine().lowMemory();
    world.engine().applicationPause(false);
    EXPECT_EQ(take(), (Trace{"On.pause", "On.lowMemory", "On.resume"}));
}

TEST_F(LifecycleTest, ApplicationNoticeThatLoadsASceneReachesEachLiveComponentOnce) {
    struct Pauser : engine::Component {
        // Between frames loadScene acts at once, so the old scene's components, this one included,
        // are freed while the engine is still handing out the notice.
        void onApplicationPause(bool) override { engine::Engine::get().loadScene(0); }
    };
    world.engine().registerScene(0, "Next", [this] { probe(GameObject::create("New"), "N"); });
    GameObject::create("Pauser").addComponent<Pauser>();  // first in the walk
    GameObject& kept = GameObject::create("Kept");
    // The load leaves this object alone, so K is the one component that is there both before and
    // after it.
    engine::dontDestroyOnLoad(kept);
    probe(kept, "K");
    probe(GameObject::create("Later"), "L");
    // Eighty more components to free make the list shrink a great deal in the middle of the walk,
    // from 83 entries to K and the N built by the new scene.
    for (int i = 0; i < 80; ++i) probe(GameObject::create("Many"), "M").traceFrames = false;
    world.step();
    take();

    world.engine().applicationPause(true);  // the scene is replaced under the walk
    const Trace heard = only(take(), ".pause");
    EXPECT_EQ(heard, (Trace{"K.pause"}));  // not what the load freed, nor what it made
    // K and N: the kept component and the one the scene's builder made.
    EXPECT_EQ(world.engine().componentCount(), 2u);
}

// ---------------------------------------------------------------------------------------------
// Errors thrown from hooks

struct ThrowCase {
    // Picks the callback that throws. The same text goes into the error message, is looked for in
    // the log line and names the test, so it must match the hook's name exactly.
    const char* hook;
    bool destroyAfter;  // onDisable and onDestroy need a destruction to run
};

// Adds the parameter to LifecycleTest, so the cases keep its world, trace and helpers.
class ThrowingHookTest : public LifecycleTest, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(ThrowingHookTest, IsLoggedWithTypeObjectAndHookAndTheFrameGoesOn) {
    const std::string hook = GetParam().hook;
    // Made inactive so that every hook, awake included, can be wired before it first runs.
    GameObject& object = GameObject::create("Faulty");
    object.setActive(false);
    Probe& bad = probe(object, "Bad");
    // One callable serves for whichever hook is chosen; the others stay unset, so the message can
    // come from one place only.
    std::function<void()> boom = [hook] { throw std::runtime_error("boom in " + hook); };
    if (hook == "awake") bad.onAwake = boom;
    if (hook == "onEnable") bad.onEnabled = boom;
    if (hook == "start") bad.onStart = boom;
    if (hook == "update") bad.onUpdate = boom;
    if (hook == "lateUpdate") bad.onLateUpdate = boom;
    if (hook == "onDisable") bad.onDisabled = boom;
    if (hook == "onDestroy") bad.onDestroyed = boom;
    // Awake and onEnable run inside this call, so those two cases throw here, outside a frame. The
    // call must still return normally.
    object.setActive(true);
    probe(GameObject::create("Fine"), "Good");
    // Two frames tell hooks that run once from hooks that run per frame: start throws once, update
    // and lateUpdate throw twice.
    world.stepFrames(2);
    if (GetParam().destroyAfter) {
        engine::destroy(object);
        // Bad is already marked for destruction and gets no update in this third frame, while Good
        // does. That is why the counts below are 2 for Bad but 3 for Good.
        world.step();
    }

    const auto lines = world.log().containing("boom in " + hook);
    ASSERT_EQ(lines.size(), hook == "update" || hook == "lateUpdate" ? 2u : 1u);
    EXPECT_NE(lines[0].find("Probe"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("'Faulty'"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(hook), std::string::npos) << lines[0];
    // As many errors as matching lines means that nothing else went wrong on the way, such as a
    // second error caused by the first.
    EXPECT_EQ(world.log().count(engine::LogLevel::Error), lines.size());
    // The thrower goes on being driven, and so does everything else.
    EXPECT_EQ(countOf(trace, "Bad.update"), 2u);
    // In the throwing cases the count is still 2, so a probe writes its entry before it calls the
    // callback. An error in update also must not cost the component its lateUpdate in the same
    // frame.
    EXPECT_EQ(countOf(trace, "Bad.lateUpdate"), 2u);
    EXPECT_EQ(countOf(trace, "Good.update"), GetParam().destroyAfter ? 3u : 2u);
    // An onDestroy that throws counts as run: it is neither repeated nor skipped.
    EXPECT_EQ(countOf(trace, "Bad.onDestroy"), GetParam().destroyAfter ? 1u : 0u);
}

// The lambda turns the hook into the test's name. GoogleTest wants such names unique and made of
// letters and digits, so a hook can be listed once only.
INSTANTIATE_TEST_SUITE_P(Hooks, ThrowingHookTest,
                         ::testing::Values(ThrowCase{"awake", false}, ThrowCase{"onEnable", false},
                                           ThrowCase{"start", false}, ThrowCase{"update", false},
                                           ThrowCase{"lateUpdate", false}, ThrowCase{"onDisable", true},
                                           ThrowCase{"onDestroy", true}),
                         [](const auto& info) { return std::string(info.param.hook); });

// ---------------------------------------------------------------------------------------------
// The order of one frame

TEST_F(LifecycleTest, OneFrameRunsItsPassesInOrder) {
    // One step is set up so that each pass leaves a mark: hooks in three phases, a message,
    // update, two routines, a delayed call, lateUpdate, a destruction and a scene load. The single
    // expectation at the end fixes their order.
    engine::Engine& eng = world.engine();
    eng.registerScene(1, "Next", [this] { trace.push_back("scene.build"); });
    eng.addFrameHook(engine::FramePhase::Input, [this] { trace.push_back("hook.input"); });
    eng.addFrameHook(engine::FramePhase::PreUpdate, [this] { trace.push_back("hook.preUpdate"); });
    eng.addFrameHook(engine::FramePhase::PostLateUpdate, [this] { trace.push_back("hook.postLateUpdate"); });

    // Doomed is destroyed by name in the measured frame, so the trace can tell an ordinary
    // destruction from the scene load that takes the Host away.
    GameObject& doomed = GameObject::create("Doomed");
    probe(doomed, "Doomed").traceFrames = false;
    GameObject& object = GameObject::create("Host");
    Probe& p = probe(object, "P");
    p.registerMessage("Ping", [this](const std::string& text) { trace.push_back("message." + text); });
    p.onUpdate = [&] {
        // The trace is passed as a parameter because a coroutine keeps its parameters but not the
        // closure it was called on. That closure is a temporary, so anything captured in it would
        // be gone at the first resume.
        p.startRoutine([](Trace& t) -> engine::Routine {
            co_await engine::nextFrame();
            t.push_back("routine.nextFrame");
        }(trace));
        p.startRoutine([](Trace& t) -> engine::Routine {
            // The first wait carries the routine into the measured frame's routine pass, and the
            // second then ends at the end of that same frame.
            co_await engine::nextFrame();
            co_await engine::endOfFrame();
            t.push_back("routine.endOfFrame");
        }(trace));
        // A delay of zero still does not mean this frame: the call is made in the first frame's
        // update and runs in the second, after the routines.
        p.invoke("call", 0.0, [this] { trace.push_back("invoke"); });
    };
    world.step();  // schedules the routines and the delayed call made in update
    // Replaced before the measured frame, so that no new routines or delayed calls start and each
    // entry appears once.
    p.onUpdate = [&] {
        // Both requests are made in update but act late: P still gets its lateUpdate, the
        // destroyed object goes after the last hook phase, and the scene change comes last.
        engine::destroy(doomed);
        engine::Engine::get().loadScene(1);
    };
    // A message sent between frames is held for the start of the next one. Were it delivered here,
    // the take() below would throw its entry away.
    eng.sendMessage("Host", "Ping", "hello");
    take();
    world.step();
    EXPECT_EQ(take(), (Trace{"message.hello", "hook.input", "hook.preUpdate", "P.update", "routine.nextFrame",
                             "invoke", "P.lateUpdate", "routine.endOfFrame", "hook.postLateUpdate",
                             "Doomed.onDisable", "Doomed.onDestroy", "P.onDisable", "P.onDestroy", "scene.build"}));
    EXPECT_EQ(eng.activeSceneIndex(), 1);
}

TEST_F(LifecycleTest, StartRunsAfterInputAndBeforePreUpdate) {
    world.engine().addFrameHook(engine::FramePhase::Input, [this] { trace.push_back("hook.input"); });
    world.engine().addFrameHook(engine::FramePhase::PreUpdate, [this] { trace.push_back("hook.preUpdate"); });
    probe(GameObject::create("Object"), "P").traceFrames = false;
    // Drops awake and onEnable, which ran when the probe was added.
    take();
    world.step();
    EXPECT_EQ(take(), (Trace{"hook.input", "P.start", "hook.preUpdate"}));
}

TEST_F(LifecycleTest, RemovedFrameHookStopsAndAThrowingHookIsLogged) {
    int calls = 0;
    const int id = world.engine().addFrameHook(engine::FramePhase::PreUpdate, [&] { ++calls; });
    // This hook throws in the earlier phase of both frames, yet the counting hook in the later
    // phase still runs in the first.
    world.engine().addFrameHook(engine::FramePhase::Input, [] { throw std::runtime_error("hook failed"); });
    world.step();
    world.engine().removeFrameHook(id);
    world.step();
    EXPECT_EQ(calls, 1);
    // One line per frame: throwing does not unregister a hook.
    EXPECT_EQ(world.log().containing("hook failed").size(), 2u);
}

TEST_F(LifecycleTest, HooksThatAddAndRemoveHooksDuringAPass) {
    engine::Engine& eng = world.engine();
    int laterCalls = 0, addedCalls = 0;
    const int later = eng.addFrameHook(engine::FramePhase::PreUpdate, [&] { ++laterCalls; });
    // Declared ahead of the hook because the hook captures it by reference; the id is known only
    // once addFrameHook returns, well before the first step runs the hook.
    int self = 0;
    // Removes itself, adds enough hooks to move any storage, and removes a hook later in the pass; it
    // still reads what it captured after removing itself.
    self = eng.addFrameHook(engine::FramePhase::Input, [&, label = std::string("self.input")] {
        eng.removeFrameHook(self);
        // Each added hook refers to the counter in the test body, not to the closure that is
        // running, so it stays usable after that closure is removed.
        for (int i = 0; i < 64; ++i) eng.addFrameHook(engine::FramePhase::Input, [&] { ++addedCalls; });
        eng.removeFrameHook(later);
        trace.push_back(label);
    });
    // The removed PreUpdate hook belongs to a later phase of this very frame, so its removal must
    // take effect at once, unlike the additions.
    world.step();
    EXPECT_EQ(take(), (Trace{"self.input"}));
    EXPECT_EQ(addedCalls, 0);  // added during the pass: from the next one on
    EXPECT_EQ(laterCalls, 0);
    world.step();
    EXPECT_TRUE(take().empty());
    // 64 hooks, each called once in the second frame. The empty trace above shows that the hook
    // which removed itself stayed away.
    EXPECT_EQ(addedCalls, 64);
    EXPECT_EQ(laterCalls, 0);
}

TEST_F(LifecycleTest, StepDuringAFrameIsRefused) {
    Probe& p = probe(GameObject::create("Object"), "P");
    // The nested call must return without running a frame and without throwing. A frame count of 1
    // shows that only the outer step counted.
    p.onUpdate = [] { engine::Engine::get().step(1.0); };
    world.step();
    EXPECT_EQ(world.engine().time().frameCount, 1);
    EXPECT_TRUE(world.log().contains("step called during a frame"));
}

// ---------------------------------------------------------------------------------------------
// Destruction and weak handles

TEST_F(LifecycleTest, HandleLivesUntilTheEndOfTheFrameOfDestroy) {
    GameObject& target = GameObject::create("Target");
    Probe& targetProbe = probe(target, "T");
    targetProbe.traceFrames = false;
    Weak<GameObject> object(target);
    Weak<Probe> component(targetProbe);
    // A handle to the base type made from the derived one follows the same component and has to go
    // dead together with it.
    Weak<engine::Component> asBase = component;

    Probe& killer = probe(GameObject::create("Killer"), "K");
    killer.traceFrames = false;
    bool aliveInLateUpdate = false;
    killer.onUpdate = [&] {
        // Destroying in update only marks the target. The lateUpdate below runs later in the same
        // frame and must still find both handles alive.
        if (object) engine::destroy(*object);
    };
    killer.onLateUpdate = [&] { aliveInLateUpdate = object.alive() && component.alive(); };
    world.step();

    EXPECT_TRUE(aliveInLateUpdate);
    // After the step the handles answer with false or null instead of pointing at freed memory, so
    // a holder can test them at any time.
    EXPECT_FALSE(object);
    EXPECT_EQ(object.get(), nullptr);
    EXPECT_EQ(component.get(), nullptr);
    EXPECT_FALSE(asBase.alive());
    EXPECT_EQ(countOf(trace, "T.onDestroy"), 1u);
    EXPECT_EQ(GameObject::find("Target"), nullptr);
}

TEST_F(LifecycleTest, DestroyMarksEverythingUnderTheObjectAndFreesIt) {
    GameObject& parent = GameObject::create("Parent");
    GameObject& child = GameObject::create("Child", &parent);
    GameObject& grandchild = GameObject::create("Grandchild", &child);
    probe(parent, "P").traceFrames = false;
    Probe& c = probe(child, "C");
    c.traceFrames = false;
    probe(grandchild, "G").traceFrames = false;
    Weak<GameObject> childHandle(child);
    Weak<GameObject> grandchildHandle(grandchild);
    Weak<Probe> childProbe(c);
    world.step();
    take();

    // Marking is immediate and goes down the whole tree, though nothing is freed before the next
    // step ends. The plain references are therefore still usable in the checks below.
    engine::destroy(parent);
    EXPECT_TRUE(parent.destroyPending());
    EXPECT_TRUE(child.destroyPending());
    EXPECT_TRUE(c.destroyPending());
    EXPECT_TRUE(grandchild.destroyPending());
    // Lookups already pass over what is marked, while a handle still reports it alive: the lookup
    // asks whether the object is doomed, the handle whether it is still there.
    EXPECT_EQ(GameObject::find("Child"), nullptr);
    EXPECT_EQ(child.getComponent<Probe>(), nullptr);
    EXPECT_TRUE(childHandle.alive());

    world.step();
    EXPECT_FALSE(childHandle.alive());
    EXPECT_FALSE(grandchildHandle.alive());
    EXPECT_FALSE(childProbe.alive());
    // The tree is handled in two rounds, parent first in each: every onDisable comes before the
    // first onDestroy.
    EXPECT_EQ(take(), (Trace{"P.onDisable", "C.onDisable", "G.onDisable", "P.onDestroy", "C.onDestroy",
                             "G.onDestroy"}));
    EXPECT_TRUE(world.engine().roots().empty());
    EXPECT_EQ(world.engine().componentCount(), 0u);
}

TEST_F(LifecycleTest, ChildMovedOutOfADestroyedParentInTheSameFrameSurvives) {
    GameObject& parent = GameObject::create("Parent");
    GameObject& child = GameObject::create("Child", &parent);
    Probe& c = probe(child, "C");
    Weak<GameObject> handle(child);
    world.step();
    take();

    engine::destroy(parent);
    probe(child, "Fresh");  // made on a doomed object
    EXPECT_TRUE(c.destroyPending());
    // Neither C nor the probe just added can be looked up while the object is doomed.
    EXPECT_TRUE(child.getComponent<Probe>() == nullptr);
    EXPECT_EQ(take(), (Trace{"Fresh.awake", "Fresh.onEnable"}));
    Probe& mover = probe(GameObject::create("Mover"), "Mover");
    mover.traceFrames = false;
    mover.onUpdate = [&] {
        // Leaving the doomed tree before the end of the frame takes the marks off the child and
        // its components. The parent check makes it happen once.
        if (child.parent()) child.setParent(nullptr);  // after the start pass and C's update
    };
    take();
    world.step();
    EXPECT_FALSE(child.destroyPending());
    EXPECT_FALSE(c.destroyPending());
    // C was still marked in the update pass and missed it, but is free again in time for
    // lateUpdate. Fresh was doomed during the start pass, so it has no start and thus no
    // lateUpdate until the next frame.
    EXPECT_EQ(take(), (Trace{"Mover.start", "C.lateUpdate"}));
    ASSERT_TRUE(handle.alive());
    EXPECT_EQ(GameObject::find("Child"), &child);
    world.step();
    EXPECT_EQ(take(), (Trace{"Fresh.start", "C.update", "Fresh.update", "C.lateUpdate", "Fresh.lateUpdate"}));
}

TEST_F(LifecycleTest, DestroyInsideOnDestroyAndDestroyTwiceAreHandled) {
    GameObject& first = GameObject::create("First");
    GameObject& second = GameObject::create("Second");
    Probe& a = probe(first, "A");
    Probe& b = probe(second, "B");
    a.traceFrames = b.traceFrames = false;
    // Destroys another object while the engine is already freeing. The request must be served in
    // the same step, not left over for the next.
    a.onDestroyed = [&] { engine::destroy(second); };
    Weak<GameObject> secondHandle(second);
    world.step();
    take();

    // The object is destroyed twice, then its component twice although it is already marked. The
    // expectation allows one onDisable and one onDestroy for all four calls.
    engine::destroy(first);
    engine::destroy(first);
    engine::destroy(a);
    engine::destroy(a);
    world.step();
    EXPECT_EQ(take(), (Trace{"A.onDisable", "A.onDestroy", "B.onDisable", "B.onDestroy"}));
    EXPECT_FALSE(secondHandle.alive());
    EXPECT_TRUE(world.engine().roots().empty());
}

TEST_F(LifecycleTest, DestroyBetweenFramesFreesAtTheEndOfTheNextFrame) {
    GameObject& object = GameObject::create("Object");
    Probe& p = probe(object, "P");
    Weak<GameObject> handle(object);
    world.step();
    take();
    // Only the component is destroyed, so the object and its handle have to outlast the step.
    engine::destroy(p);
    EXPECT_TRUE(handle.alive());
    world.step();
    EXPECT_EQ(take(), (Trace{"P.onDisable", "P.onDestroy"}));  // no update once destroyed
    EXPECT_TRUE(handle.alive());  // only the component went
    EXPECT_EQ(object.componentCount(), 0u);
}

TEST_F(LifecycleTest, NeverWokenComponentGetsNoOnDestroy) {
    GameObject& object = GameObject::create("Object");
    // Inactive before the probe is added, so awake never runs. Without awake there is nothing for
    // onDisable or onDestroy to undo, and the trace stays empty although both are freed.
    object.setActive(false);
    probe(object, "P");
    engine::destroy(object);
    world.step();
    EXPECT_TRUE(trace.empty());
}

TEST_F(LifecycleTest, ObjectsAndComponentsMadeInOnDestroyOfADyingTreeAreFreedWithIt) {
    GameObject& parent = GameObject::create("Parent");
    Probe& p = probe(parent, "P");
    p.traceFrames = false;
    Weak<GameObject> madeChild;
    Weak<Probe> madeComponent;
    // Runs while the parent is being freed, and adds a child, a component on the parent and a
    // component on the child. They must go in the same step, or they would belong to an object
    // that no longer exists.
    p.onDestroyed = [&] {
        GameObject& late = GameObject::create("Late", &parent);
        // The handles are filled here because the new objects will be gone by the time the test
        // can look.
        madeChild = Weak<GameObject>(late);
        madeComponent = Weak<Probe>(probe(parent, "Added"));
        probe(late, "LateProbe");
    };
    world.step();
    engine::destroy(parent);
    world.step();
    EXPECT_FALSE(madeChild.alive());
    EXPECT_FALSE(madeComponent.alive());
    EXPECT_EQ(world.engine().componentCount(), 0u);
    world.stepFrames(2);  // nothing freed is left in the update list
    EXPECT_EQ(countOf(trace, "Added.update"), 0u);
}

TEST_F(LifecycleTest, ReparentingOutOfATreeBeingFreedIsRefused) {
    GameObject& parent = GameObject::create("Parent");
    GameObject& child = GameObject::create("Child", &parent);
    Probe& p = probe(parent, "P");
    p.traceFrames = false;
    probe(child, "C").traceFrames = false;
    // By the time onDisable runs the tree is already being freed, which is too late to leave. This
    // is the other side of the test in which a child moved during update survives.
    p.onDisabled = [&] { child.setParent(nullptr); };
    engine::destroy(parent);
    world.step();
    EXPECT_TRUE(world.engine().roots().empty());
    EXPECT_EQ(world.engine().componentCount(), 0u);
    // The child went down with its parent, and once only: the refused move did not put it on a
    // second path to destruction.
    EXPECT_EQ(countOf(trace, "C.onDestroy"), 1u);
}

TEST_F(LifecycleTest, ComponentOnNoObjectRefusesWithLogLines) {
    // Built directly on the stack, not through addComponent, so it has no object. It is a local of
    // the test and ends before the fixture's world does.
    Probe loose(trace, "Loose");
    EXPECT_EQ(loose.name(), "");
    EXPECT_FALSE(loose.isActiveAndEnabled());
    EXPECT_EQ(loose.getComponent<Probe>(), nullptr);
    loose.setEnabled(false);
    loose.invoke("x", 0.0, [] {});
    EXPECT_FALSE(loose.startRoutine([]() -> engine::Routine { co_return; }()).valid());
    engine::destroy(loose);
    loose.cancelInvoke();
    loose.stopAllRoutines();
    // Three of the calls above log a refusal; the rest return quietly. The empty trace shows that
    // none of them ran a hook.
    EXPECT_EQ(world.log().containing("not on a game object").size(), 3u);
    EXPECT_TRUE(trace.empty());
}

TEST_F(LifecycleTest, EngineShutdownDestroysEverythingOnce) {
    Probe& p = probe(GameObject::create("Object"), "P");
    p.traceFrames = false;
    // Creates an object while the engine is shutting down, which must also be destroyed before the
    // shutdown is over.
    p.onDestroyed = [&] { probe(GameObject::create("MadeAtShutdown"), "Late"); };
    world.step();
    take();
    // Ends the running engine and goes on with a new one, which has to start without any objects.
    // The trace belongs to the fixture, so it keeps the entries of the shutdown.
    world.restart();
    EXPECT_EQ(countOf(trace, "P.onDestroy"), 1u);
    EXPECT_EQ(countOf(trace, "Late.onDestroy"), 1u);
    EXPECT_TRUE(world.engine().roots().empty());
}

}  // namespace
