// The start pass with components set aside while they cannot start, and the update passes that only
// walk classes with their own hooks: the order and the calls must be those of a pass over every component.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "tests/platform/engine/EngineProbe.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using enginetest::Probe;
using enginetest::Trace;

class StartOrderTest : public ::testing::Test {
protected:
    Trace trace;
    testing_support::TestWorld world;

    Probe& probe(GameObject& object, const std::string& label) {
        Probe& p = object.addComponent<Probe>(trace, label);
        p.traceFrames = false;
        return p;
    }
    GameObject& inactive(const std::string& name) {
        GameObject& g = GameObject::create(name);
        g.setActive(false);
        return g;
    }
    // The start lines of the trace, in order, cleared.
    std::vector<std::string> starts() {
        std::vector<std::string> out;
        for (const auto& line : trace)
            if (line.size() > 6 && line.compare(line.size() - 6, 6, ".start") == 0) out.push_back(line);
        trace.clear();
        return out;
    }
};

TEST_F(StartOrderTest, ComponentsSetAsideStartInTheOrderTheyWaitedNotTheOrderTheyWereActivated) {
    GameObject& a = inactive("A");
    GameObject& b = inactive("B");
    GameObject& c = inactive("C");
    probe(a, "A");
    probe(b, "B");
    probe(c, "C");
    world.stepFrames(3);  // set aside, nothing starts
    EXPECT_TRUE(starts().empty());
    c.setActive(true);
    a.setActive(true);
    b.setActive(true);
    world.step();
    EXPECT_EQ(starts(), (std::vector<std::string>{"A.start", "B.start", "C.start"}));
}

TEST_F(StartOrderTest, AComponentMadeByAStartGoesBeforeTheOnesThatWaitedBehindThatStart) {
    GameObject& maker = GameObject::create("Maker");
    GameObject* made = nullptr;
    probe(maker, "Maker").onStart = [&] {
        made = &GameObject::create("Made");
        probe(*made, "Made");
    };
    GameObject& later = inactive("Later");
    probe(later, "Later");  // waits behind the maker
    world.step();
    EXPECT_EQ(starts(), (std::vector<std::string>{"Maker.start"}));
    later.setActive(true);
    world.step();
    EXPECT_EQ(starts(), (std::vector<std::string>{"Made.start", "Later.start"}));
}

TEST_F(StartOrderTest, AWaitingComponentActivatedByAnEarlierStartStartsInTheSamePass) {
    GameObject& first = inactive("First");
    GameObject& second = inactive("Second");
    GameObject& before = inactive("Before");
    probe(first, "First").onStart = [&] {
        second.setActive(true);  // behind First: started in this pass
        before.setActive(true);  // named so, but made after First: behind it as well
    };
    probe(second, "Second");
    probe(before, "Before");
    world.stepFrames(2);
    first.setActive(true);
    world.step();
    EXPECT_EQ(starts(), (std::vector<std::string>{"First.start", "Second.start", "Before.start"}));

    // One that waits ahead of the starting component is activated too late for this pass.
    GameObject& ahead = inactive("Ahead");
    probe(ahead, "Ahead");
    GameObject& trigger = inactive("Trigger");
    probe(trigger, "Trigger").onStart = [&] { ahead.setActive(true); };
    world.step();
    trigger.setActive(true);
    world.step();
    EXPECT_EQ(starts(), (std::vector<std::string>{"Trigger.start"}));
    world.step();
    EXPECT_EQ(starts(), (std::vector<std::string>{"Ahead.start"}));
}

TEST_F(StartOrderTest, AComponentFreedWhileSetAsideIsForgotten) {
    GameObject& g = inactive("G");
    probe(g, "G");
    world.step();
    engine::destroy(g);
    world.step();
    GameObject& h = GameObject::create("H");
    probe(h, "H");
    world.stepFrames(2);
    EXPECT_EQ(starts(), (std::vector<std::string>{"H.start"}));
}

// Classes with and without their own frame hooks, reached in different ways.
int updates = 0;
int lateUpdates = 0;
class Plain : public engine::Component {};
class Updating : public engine::Component {
public:
    void update() override { ++updates; }
};
class DerivedOfUpdating : public Updating {};
class PrivateLate : public engine::Component {
    void lateUpdate() override { ++lateUpdates; }
};
class Copyable : public Updating {
public:
    std::unique_ptr<engine::Component> clone() const override { return std::make_unique<Copyable>(); }
};

TEST_F(StartOrderTest, EveryClassWithItsOwnHookIsUpdatedWhateverWayItWasMade) {
    updates = lateUpdates = 0;
    GameObject& g = GameObject::create("G");
    g.addComponent<Plain>();
    g.addComponent<Updating>();
    g.addComponent<DerivedOfUpdating>();
    g.addComponent<PrivateLate>();
    g.addComponent<Copyable>();
    engine::instantiate(g);  // the copy has the Copyable only
    world.step();
    EXPECT_EQ(updates, 4);  // Updating, DerivedOfUpdating, Copyable and its copy
    EXPECT_EQ(lateUpdates, 1);
    g.forEachComponent<Updating>([](Updating& u) { u.setEnabled(false); });
    world.step();
    EXPECT_EQ(updates, 5) << "only the copy is left enabled";
}

}  // namespace
