// The skeletal-animation state model: mixes between animations on a track, loop against once, the
// queue, time scale (own and the engine's), skins, the setup pose, and refused names.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/anim/SkeletonAnimation.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::SkeletonAnimation;
using engine::SkeletonData;

class SkeletonAnimationTest : public ::testing::Test {
protected:
    testing_support::TestWorld world;
    std::shared_ptr<SkeletonData> data = [] {
        auto d = std::make_shared<SkeletonData>("Character");
        d->addSkin("default").addSkin("drum").addSkin("idle");
        d->addAnimation("Base/Idle_1_base", 1.0).addAnimation("Base/Pick", 0.5).addAnimation("Drum/Hit", 2.0);
        return d;
    }();
    SkeletonAnimation& character = engine::GameObject::create("Slot").addComponent<SkeletonAnimation>(data);
};

TEST_F(SkeletonAnimationTest, NewAnimationFadesInOverItsMixDuration) {
    character.setAnimation(0, "Base/Pick", true);
    character.update(0.2);
    auto hit = character.setAnimation(0, "Drum/Hit", false);
    ASSERT_NE(hit, nullptr);
    hit->setMixDuration(0.1);
    character.update(0.05);

    EXPECT_EQ(character.current(0), hit);
    ASSERT_NE(hit->mixingFrom(), nullptr);
    EXPECT_EQ(hit->mixingFrom()->animationName(), "Base/Pick");
    EXPECT_FLOAT_EQ(hit->mixAlpha(), 0.5f);
    ASSERT_EQ(character.pose().size(), 2u);
    EXPECT_EQ(character.pose()[0].animation->name, "Base/Pick");
    EXPECT_NEAR(character.pose()[0].time, 0.25, 1e-9);  // the old one goes on during the mix
    EXPECT_FLOAT_EQ(character.pose()[0].weight, 0.5f);
    EXPECT_EQ(character.pose()[1].animation->name, "Drum/Hit");
    EXPECT_NEAR(character.pose()[1].time, 0.05, 1e-9);

    character.update(0.05);
    EXPECT_EQ(hit->mixingFrom(), nullptr);
    ASSERT_EQ(character.pose().size(), 1u);
    EXPECT_FLOAT_EQ(character.pose()[0].weight, 1.0f);

    // Without a mix the new animation shows alone at once.
    character.setAnimation(0, "Base/Pick", false)->setMixDuration(0.0);
    character.apply();
    ASSERT_EQ(character.pose().size(), 1u);
    EXPECT_EQ(character.pose()[0].animation->name, "Base/Pick");
}

TEST_F(SkeletonAnimationTest, LoopingAnimationWrapsAndOneShotHoldsItsEnd) {
    struct Case {
        bool loop;
        double time;  // after 2.5 s of a 1 s animation
        int completions;
    };
    for (const Case& c : {Case{true, 0.5, 2}, Case{false, 1.0, 1}}) {
        SCOPED_TRACE(c.loop ? "loop" : "once");
        auto entry = character.setAnimation(0, "Base/Idle_1_base", c.loop);
        int completions = 0;
        entry->onComplete = [&](engine::TrackEntry&) { ++completions; };
        for (int i = 0; i < 10; ++i) character.update(0.25);
        EXPECT_NEAR(entry->animationTime(), c.time, 1e-9);
        EXPECT_TRUE(entry->isComplete());
        EXPECT_EQ(completions, c.completions);
        EXPECT_EQ(character.current(0), entry);  // a finished one stays on its track until cleared
    }
}

TEST_F(SkeletonAnimationTest, QueuedAnimationFollowsTheOneBefore) {
    character.setAnimation(0, "Base/Pick", false);  // 0.5 s
    auto idle = character.addAnimation(0, "Base/Idle_1_base", true);
    EXPECT_EQ(character.queuedCount(0), 1u);
    character.update(0.4);
    EXPECT_EQ(character.current(0)->animationName(), "Base/Pick");
    character.update(0.2);  // 0.1 s past the pick's end
    EXPECT_EQ(character.current(0), idle);
    EXPECT_NEAR(idle->trackTime(), 0.1, 1e-9);

    // After a loop, a queued one waits for the end of the pass under way.
    auto hit = character.addAnimation(0, "Drum/Hit", false);
    EXPECT_DOUBLE_EQ(hit->delay(), 1.0);
    character.update(0.8);
    EXPECT_EQ(character.current(0), idle);
    character.update(0.2);
    EXPECT_EQ(character.current(0), hit);

    // On an empty track a delay holds it back; setAnimation drops the queue.
    auto late = character.addAnimation(1, "Base/Pick", false, 0.3);
    character.update(0.2);
    character.apply();
    EXPECT_EQ(character.pose().size(), 1u);  // track 1 has not started
    character.update(0.2);
    EXPECT_EQ(character.pose().size(), 2u);
    EXPECT_NEAR(late->trackTime(), 0.1, 1e-9);
    character.addAnimation(0, "Base/Pick", false);
    character.setAnimation(0, "Base/Pick", true);
    EXPECT_EQ(character.queuedCount(0), 0u);
}

TEST_F(SkeletonAnimationTest, TimeScaleScalesFrameAndManualUpdates) {
    auto entry = character.setAnimation(0, "Drum/Hit", true);
    world.stepFrames(30);  // the component's own update: 0.5 s of frames
    EXPECT_NEAR(entry->trackTime(), 0.5, 1e-9);

    character.setTimeScale(0.0);  // muted slot: frozen, also when asked to update by hand
    world.stepFrames(30);
    character.update(engine::Time::deltaTime());
    EXPECT_NEAR(entry->trackTime(), 0.5, 1e-9);

    character.setTimeScale(2.0);
    character.update(0.25);
    EXPECT_NEAR(entry->trackTime(), 1.0, 1e-9);
    engine::Time::setTimeScale(0.5);  // the engine's scale applies too
    world.stepFrames(60);
    EXPECT_NEAR(entry->trackTime(), 2.0, 1e-9);

    character.setTimeScale(-1.0);
    EXPECT_DOUBLE_EQ(character.timeScale(), 2.0);
    EXPECT_TRUE(world.log().contains("Skeleton time scale must be"));
}

TEST_F(SkeletonAnimationTest, SkinsSetupPoseAndTintFollowTheSlot) {
    EXPECT_EQ(character.skin(), "default");
    EXPECT_TRUE(character.setSkin("drum"));
    EXPECT_EQ(character.skin(), "drum");

    // What the slot does when it changes skin: apply, back to the setup pose, clear track 0.
    character.setAnimation(0, "Base/Pick", true);
    character.update(0.1);
    EXPECT_EQ(character.pose().size(), 1u);
    character.apply();
    character.setToSetupPose();
    character.clearTrack(0);
    EXPECT_TRUE(character.pose().empty());
    EXPECT_EQ(character.current(0), nullptr);
    character.update(0.1);
    EXPECT_TRUE(character.pose().empty());

    struct Colour {
        float r, g, b, a;
    };
    character.setColor(Colour{0.5f, 0.5f, 0.5f, 1.0f});
    EXPECT_EQ(character.color(), (SkeletonAnimation::Tint{0.5f, 0.5f, 0.5f, 1.0f}));
}

TEST_F(SkeletonAnimationTest, UnknownNamesAreRefusedWithALogLineAndChangeNothing) {
    auto pick = character.setAnimation(0, "Base/Pick", true);
    EXPECT_FALSE(character.setSkin("ghost"));
    EXPECT_EQ(character.skin(), "default");
    EXPECT_TRUE(world.log().contains("Skin not found: 'ghost'"));

    EXPECT_EQ(character.setAnimation(0, "Base/Dance", true), nullptr);
    EXPECT_EQ(character.addAnimation(0, "Base/Dance", true), nullptr);
    EXPECT_EQ(character.current(0), pick);
    EXPECT_EQ(world.log().containing("Animation not found: 'Base/Dance'").size(), 2u);

    EXPECT_EQ(character.setAnimation(-1, "Base/Pick", true), nullptr);
    EXPECT_EQ(character.setAnimation(SkeletonAnimation::kMaxTracks, "Base/Pick", true), nullptr);
    EXPECT_TRUE(world.log().contains("out of range"));

    auto& bare = engine::GameObject::create("Bare").addComponent<SkeletonAnimation>();
    EXPECT_EQ(bare.setAnimation(0, "Base/Pick", true), nullptr);
    EXPECT_FALSE(bare.setSkin("default"));
    bare.update(1.0);
    EXPECT_TRUE(bare.pose().empty());
}

}  // namespace
