// The engine's subsystems: made on first use, one per type, freed in reverse order of creation after the
// scene's objects when the engine ends, so a new engine starts without them.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "tests/support/TestWorld.h"

namespace {

using Trace = std::vector<std::string>;

Trace& trace() {
    static Trace t;
    return t;
}

// Made with the engine; records its life.
struct Counter {
    explicit Counter(engine::Engine& made) : engine(&made) { trace().push_back("Counter made"); }
    ~Counter() { trace().push_back("Counter freed"); }
    engine::Engine* engine;
    int value = 0;
};

// Made without arguments; its constructor asks for a Counter, which is then made first.
struct Dependent {
    Dependent() : counter(engine::Engine::get().subsystem<Counter>()) { trace().push_back("Dependent made"); }
    ~Dependent() {
        // The subsystems made before it are still there; it cannot make one any more.
        const bool counterThere = engine::Engine::get().subsystems().find<Counter>() == &counter;
        trace().push_back(std::string("Dependent freed, counter ") + (counterThere ? "there" : "gone"));
    }
    Counter& counter;
};

struct Late {
    Late() { trace().push_back("Late made"); }
    ~Late() {
        try {
            engine::Engine::get().subsystem<std::vector<int>>();
            trace().push_back("Late made a subsystem while the engine ended");
        } catch (const std::logic_error&) {
            trace().push_back("Late freed, refused");
        }
    }
};

// A component whose onDestroy uses a subsystem while the engine ends.
struct UsesCounter : engine::Component {
    void onDestroy() override {
        ++engine::Engine::get().subsystem<Counter>().value;
        trace().push_back("component destroyed");
    }
};

class SubsystemsTest : public ::testing::Test {
protected:
    void SetUp() override { trace().clear(); }
};

TEST_F(SubsystemsTest, MadeOnFirstUseOncePerTypeAndFreedInReverseOrderAfterTheObjects) {
    auto world = std::make_unique<testing_support::TestWorld>();
    engine::Engine& eng = world->engine();
    EXPECT_EQ(eng.subsystems().find<Counter>(), nullptr);
    EXPECT_TRUE(trace().empty());

    Late& late = eng.subsystem<Late>();
    Dependent& dependent = eng.subsystem<Dependent>();  // makes the Counter first
    EXPECT_EQ(&eng.subsystem<Dependent>(), &dependent);
    EXPECT_EQ(&eng.subsystem<Late>(), &late);
    Counter& counter = eng.subsystem<Counter>();
    EXPECT_EQ(&dependent.counter, &counter);
    EXPECT_EQ(counter.engine, &eng);
    EXPECT_EQ(eng.subsystems().size(), 3u);
    engine::GameObject::create("User").addComponent<UsesCounter>();

    trace().clear();
    world.reset();
    EXPECT_EQ(trace(), (Trace{"component destroyed", "Dependent freed, counter there", "Counter freed",
                              "Late freed, refused"}));
}

TEST_F(SubsystemsTest, ANewEngineStartsWithoutTheOldOnesState) {
    testing_support::TestWorld world;
    world.engine().subsystem<Counter>().value = 5;
    world.restart();
    EXPECT_EQ(world.engine().subsystems().find<Counter>(), nullptr);
    EXPECT_EQ(world.engine().subsystem<Counter>().value, 0);
    EXPECT_EQ(trace(), (Trace{"Counter made", "Counter freed", "Counter made"}));
}

// Frees nothing itself: while it is freed it asks for a Counter, as a thread would while the engine ends.
struct AsksWhileFreed {
    ~AsksWhileFreed() {
        auto shared = engine::Engine::get().subsystems().share<Counter>();
        trace().push_back(shared ? "shared while ending" : "none shared while ending");
    }
};

TEST_F(SubsystemsTest, ASharedOneOutlivesItsEngineAndNoneIsSharedOnceTheEngineEnds) {
    std::shared_ptr<Counter> held;
    {
        testing_support::TestWorld world;
        held = world.engine().subsystems().share<Counter>();
        ASSERT_TRUE(held);
        EXPECT_EQ(held.get(), &world.engine().subsystem<Counter>());
        held->value = 7;
        world.engine().subsystem<AsksWhileFreed>();
        trace().clear();
    }
    // The world's end let go of its reference, not of the object the caller holds.
    EXPECT_EQ(trace(), (Trace{"none shared while ending"}));
    EXPECT_EQ(held->value, 7);
    held.reset();
    EXPECT_EQ(trace(), (Trace{"none shared while ending", "Counter freed"}));
}

}  // namespace
