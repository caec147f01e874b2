// The first live instance of a component type: claimed in awake, kept until freed, then open to the next
// one that claims it; every engine starts with none.
#include <gtest/gtest.h>

#include "platform/engine/Component.h"
#include "platform/engine/FirstInstance.h"
#include "platform/engine/GameObject.h"
#include "tests/support/TestWorld.h"

namespace {

struct Front : engine::Component {
    void awake() override { claimed = engine::FirstInstance<Front>::claim(*this); }
    bool claimed = false;
};

// Another type has a place of its own.
struct OtherFront : engine::Component {
    void awake() override { engine::FirstInstance<OtherFront>::claim(*this); }
};

using First = engine::FirstInstance<Front>;

Front& makeFront(const char* name) { return engine::GameObject::create(name).addComponent<Front>(); }

TEST(FirstInstanceTest, TheFirstHoldsThePlaceUntilFreedThenTheNextClaimTakesIt) {
    testing_support::TestWorld world;
    EXPECT_EQ(First::get(), nullptr);

    Front& first = makeFront("First");
    Front& second = makeFront("Second");
    OtherFront& other = engine::GameObject::create("Other").addComponent<OtherFront>();
    EXPECT_TRUE(first.claimed);
    EXPECT_FALSE(second.claimed);
    EXPECT_EQ(First::get(), &first);
    EXPECT_TRUE(First::holds(first));
    EXPECT_FALSE(First::holds(second));
    EXPECT_EQ(engine::FirstInstance<OtherFront>::get(), &other);
    EXPECT_TRUE(First::claim(first));  // claiming again changes nothing

    // Destroyed: it holds the place until it is freed at the end of the frame.
    engine::destroy(first.gameObject());
    EXPECT_EQ(First::get(), &first);
    world.step();
    EXPECT_EQ(First::get(), nullptr);  // a later one that claimed before does not take over by itself

    EXPECT_TRUE(First::claim(second));
    EXPECT_EQ(First::get(), &second);
    Front& third = makeFront("Third");
    EXPECT_FALSE(third.claimed);
}

TEST(FirstInstanceTest, EveryEngineStartsWithNoneAndWithoutAnEngineThereIsNone) {
    {
        testing_support::TestWorld world;
        makeFront("First");
        ASSERT_NE(First::get(), nullptr);
        world.restart();
        EXPECT_EQ(First::get(), nullptr);
        EXPECT_TRUE(makeFront("Again").claimed);
    }
    EXPECT_EQ(First::get(), nullptr);
}

}  // namespace
