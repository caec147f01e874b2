// Legacy animation: clips kept by name, played one at a time, their lengths, curves written to bound
// properties, wrap modes, and unknown names.
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/anim/Animation.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Animation;
using engine::AnimationClip;
using engine::WrapMode;

// One component holds two clips, and the only curve writes through a bound callback into scale, so
// playback is judged by that float and by the component's own queries. The tests move time by
// stepping the world in frames of 1/60 s, which fixes how far into a clip each check falls. SetUp
// binds the property and adds the clips before any test plays them, and its last step starts the
// component.
class AnimationTest : public ::testing::Test {
protected:
    testing_support::TestWorld world;
    Animation& anim = engine::GameObject::create("Popup").addComponent<Animation>();
    std::shared_ptr<AnimationClip> show = AnimationClip::create("PopupShow", 0.25);
    std::shared_ptr<AnimationClip> hide = AnimationClip::create("PopupHide", 0.5);
    // Lies outside the curve's range of 0.5 to 1.0, so reading 0.5 right after play() proves a
    // write.
    float scale = -1.0f;

    void SetUp() override {
        show->addCurve("scale", {{0.25, 1.0f}, {0.0, 0.5f}});  // keys are sorted
        anim.bindProperty("scale", [this](float s) { scale = s; });
        anim.addClip(show, show->name());
        anim.addClip(hide);
        world.step();  // the component starts
    }
};

TEST_F(AnimationTest, ClipPlaysForItsLengthWritingItsCurves) {
    EXPECT_EQ(anim.clipCount(), 2u);
    ASSERT_NE(anim.getClip("PopupHide"), nullptr);
    EXPECT_DOUBLE_EQ(anim.getClip("PopupHide")->length(), 0.5);

    ASSERT_TRUE(anim.play("PopupShow"));
    EXPECT_EQ(scale, 0.5f);  // the first values at once
    world.stepFrames(6);     // 0.1 s
    // 0.1 s is 0.4 of the way between the keys: 0.5 + 0.4 * 0.5 = 0.7.
    EXPECT_NEAR(scale, 0.7f, 1e-5f);
    world.stepFrames(8);
    EXPECT_TRUE(anim.isPlaying("PopupShow"));
    world.step();  // 15 frames: 0.25 s
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_EQ(scale, 1.0f);  // ends on its last values

    // Playing another clip stops the one playing.
    anim.play("PopupShow");
    anim.play("PopupHide");
    EXPECT_TRUE(anim.isPlaying("PopupHide"));
    EXPECT_FALSE(anim.isPlaying("PopupShow"));
    EXPECT_EQ(anim.playingName(), "PopupHide");
}

TEST_F(AnimationTest, WrapModesDecideWhatHappensAtTheEnd) {
    struct Case {
        WrapMode wrap;
        bool playing;  // after 0.35 s of the 0.25 s clip
        float value;
    };
    // At 0.35 s Loop is 0.1 s into its second pass, which gives 0.7. PingPong is 0.1 s into the
    // way back, at clip time 0.15 s, which gives 0.8.
    for (const Case& c : {Case{WrapMode::Once, false, 1.0f}, Case{WrapMode::Loop, true, 0.7f},
                          Case{WrapMode::PingPong, true, 0.8f}, Case{WrapMode::ClampForever, true, 1.0f}}) {
        show->setWrapMode(c.wrap);
        // Loop is still playing when the next case begins, so the expected values need play() to
        // restart a running clip from zero.
        anim.play("PopupShow");
        world.stepFrames(21);
        EXPECT_EQ(anim.isPlaying(), c.playing) << static_cast<int>(c.wrap);
        EXPECT_NEAR(scale, c.value, 1e-4f) << static_cast<int>(c.wrap);
    }
}

TEST_F(AnimationTest, TimeFollowsTheScaledFrameTime) {
    anim.play("PopupHide");
    world.stepFrames(6);
    engine::Time::setTimeScale(0.0);
    world.stepFrames(60);
    EXPECT_TRUE(anim.isPlaying());
    EXPECT_NEAR(anim.time(), 0.1, 1e-9);
    engine::Time::setTimeScale(1.0);
    // The frozen frames added nothing: 0.1 s plus these 0.4 s make up the clip's 0.5 s.
    world.stepFrames(24);
    EXPECT_FALSE(anim.isPlaying());
}

TEST_F(AnimationTest, UnknownOrMissingClipsAreRefusedWithALogLine) {
    EXPECT_FALSE(anim.play("PopupBounce"));
    EXPECT_TRUE(world.log().contains("'PopupBounce' could not be played"));
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_EQ(anim.getClip("PopupBounce"), nullptr);
    EXPECT_FALSE(anim.play());  // no default clip
    anim.addClip(nullptr, "Empty");
    EXPECT_EQ(anim.clipCount(), 2u);

    anim.setClip(hide);
    EXPECT_TRUE(anim.play());
    EXPECT_TRUE(anim.isPlaying("PopupHide"));
    anim.removeClip("PopupHide");
    EXPECT_FALSE(anim.isPlaying());
}

}  // namespace
