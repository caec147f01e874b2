// The mixer in the mix: groups' volumes set through exposed parameters, silence at -80 dB, the gain law,
// nested groups, the de-click ramp, and refused parameters.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/audio/AudioRenderer.h"
#include "platform/engine/audio/AudioSource.h"
#include "tests/platform/engine/audio/AudioSupport.h"
#include "tests/support/TestWorld.h"

namespace {

using audiotest::constantClip;
using engine::AudioMixer;
using engine::AudioMixerGroup;
using engine::AudioRenderer;
using engine::AudioSource;
using engine::GameObject;

// Pulls stereo samples straight from the renderer and compares them with levels worked out by
// hand. The beds are constant, so a sample equals the sum of each bed's level times the gains on
// its path, and a change in the output can only come from a group's volume.
class AudioMixerTest : public ::testing::Test {
protected:
    // Declared first, so the world exists before the renderer is fetched and the mixer created,
    // and is destroyed after the mixer.
    testing_support::TestWorld world;
    AudioRenderer& renderer = AudioRenderer::get();
    std::shared_ptr<AudioMixer> mixer = AudioMixer::create("Stage");

    // Frames are then rendered only when a test asks for them, so each one counts its samples
    // exactly.
    void SetUp() override { renderer.setFrameLocked(false); }

    // A looping source of a constant level routed to `group`.
    AudioSource& bed(float level, const engine::AudioMixerGroupPtr& group) {
        // The 4800-frame clip loops, so a bed never runs out during a test. A null group sends it
        // straight to the output.
        AudioSource& s = GameObject::create("Bed").addComponent<AudioSource>();
        s.setClip(constantClip("bed", 4800, level));
        s.setLoop(true);
        s.setOutputAudioMixerGroup(group);
        s.play();
        return s;
    }
    // Every sample of the next `frames` frames.
    std::vector<float> next(size_t frames) { return renderer.render(frames); }
};

TEST_F(AudioMixerTest, GroupAtMinus80IsSilentInTheMixAndComesBackAtZero) {
    auto slot1 = mixer->addGroup("Slot1");
    auto slot2 = mixer->addGroup("Slot2");
    ASSERT_TRUE(mixer->exposeVolume("SoundQuil1", slot1));
    ASSERT_TRUE(mixer->exposeVolume("SoundQuil2", slot2));
    bed(0.25f, slot1);
    bed(0.5f, slot2);
    // 0.25 + 0.5 is exact in binary floating point, so equality can be checked without a
    // tolerance.
    for (float s : next(100)) ASSERT_EQ(s, 0.75f);

    EXPECT_TRUE(mixer->setFloat("SoundQuil2", -80.0f));
    float value = 0.0f;
    EXPECT_TRUE(mixer->getFloat("SoundQuil2", value));
    EXPECT_EQ(value, -80.0f);
    // The samples of the ramp are thrown away, since exact levels hold only after it.
    next(AudioMixerGroup::kRampFrames);
    for (float s : next(2000)) ASSERT_EQ(s, 0.25f);  // slot 1 alone, exactly

    EXPECT_TRUE(mixer->setFloat("SoundQuil2", 0.0f));
    next(AudioMixerGroup::kRampFrames);
    for (float s : next(100)) ASSERT_EQ(s, 0.75f);
}

TEST_F(AudioMixerTest, VolumeChangeOfASoundingGroupIsRampedAndAnIdleOneIsImmediate) {
    auto slot = mixer->addGroup("Slot");
    mixer->exposeVolume("Level", slot);
    bed(0.5f, slot);
    // The group must already be sounding when its volume changes, or the new value would apply at
    // once with no ramp to measure.
    next(10);
    mixer->setFloat("Level", -80.0f);
    const auto ramp = next(AudioMixerGroup::kRampFrames);
    for (size_t f = 1; f < AudioMixerGroup::kRampFrames; ++f) {
        // Samples are interleaved left and right, so 2 * f is the left sample of frame f.
        ASSERT_LT(ramp[2 * f], ramp[2 * (f - 1)]) << "frame " << f;
        ASSERT_GT(ramp[2 * (f - 1)], 0.0f);
    }
    EXPECT_EQ(ramp.back(), 0.0f);

    // A group nothing sounds through takes its volume at once: silent from its first sample.
    auto other = mixer->addGroup("Other");
    mixer->exposeVolume("OtherLevel", other);
    mixer->setFloat("OtherLevel", -80.0f);
    bed(0.5f, other);
    for (float s : next(100)) ASSERT_EQ(s, 0.0f);
}

struct GainCase {
    float dB;
    float gain;
};

class AudioMixerGain : public AudioMixerTest, public ::testing::WithParamInterface<GainCase> {};

TEST_P(AudioMixerGain, GroupVolumeScalesWhatIsRoutedToIt) {
    auto slot = mixer->addGroup("Slot");
    mixer->exposeVolume("Level", slot);
    // Set before anything plays through the group, so the first sample already has the final gain.
    mixer->setFloat("Level", GetParam().dB);
    bed(0.5f, slot);
    const auto out = next(100);
    EXPECT_NEAR(out[0], 0.5f * GetParam().gain, 1e-6f);
    // 100 stereo frames are 200 samples: the first left equals the last right, so no ramp took
    // place.
    EXPECT_EQ(out[0], out[199]);
}

// Gain is 10^(dB/20), so -20 dB gives 0.1. At -79.9 dB it is still about 1e-4, but from -80 dB
// down it is exactly zero.
INSTANTIATE_TEST_SUITE_P(Levels, AudioMixerGain,
                         ::testing::Values(GainCase{0.0f, 1.0f}, GainCase{-6.0206f, 0.5f}, GainCase{-20.0f, 0.1f},
                                           GainCase{6.0206f, 2.0f}, GainCase{-79.9f, 1.0116e-4f},
                                           GainCase{-80.0f, 0.0f}, GainCase{-200.0f, 0.0f}));

TEST_F(AudioMixerTest, ParentGroupScalesItsSubGroups) {
    auto bus = mixer->addGroup("Bus");
    auto slot = mixer->addGroup("Slot", bus);
    mixer->exposeVolume("Bus", bus);
    mixer->exposeVolume("Slot", slot);
    mixer->setFloat("Slot", -6.0206f);
    mixer->setFloat("Bus", -6.0206f);
    bed(1.0f, slot);
    bed(0.5f, nullptr);  // straight to the output
    // Gains multiply down the chain: 1.0 × 0.5 (Slot) × 0.5 (Bus) = 0.25, plus the direct bed's
    // 0.5.
    EXPECT_NEAR(next(10)[0], 0.25f + 0.5f, 1e-5f);

    mixer->setFloat("Bus", -80.0f);
    next(AudioMixerGroup::kRampFrames);
    EXPECT_EQ(next(10)[0], 0.5f);

    mixer->master()->setVolumeDb(-80.0f);  // the master carries Bus, not the direct source
    next(AudioMixerGroup::kRampFrames);
    EXPECT_EQ(next(10)[0], 0.5f);
}

TEST_F(AudioMixerTest, BadParametersAreRefusedWithALogLine) {
    auto slot = mixer->addGroup("Slot");
    ASSERT_TRUE(mixer->exposeVolume("SoundQuil1", slot));
    // A parameter name can be exposed only once in a mixer, even for the same group.
    EXPECT_FALSE(mixer->exposeVolume("SoundQuil1", slot));
    EXPECT_FALSE(mixer->setFloat("SoundQuil9", -80.0f));
    EXPECT_TRUE(world.log().contains("'SoundQuil9' not found in mixer 'Stage'"));
    // A value no volume here would give, to show that a failed read leaves the caller's variable
    // untouched.
    float value = 12.0f;
    EXPECT_FALSE(mixer->getFloat("SoundQuil9", value));
    EXPECT_EQ(value, 12.0f);
    // NaN is refused and the stored volume stays at its initial 0 dB.
    EXPECT_FALSE(mixer->setFloat("SoundQuil1", std::nanf("")));
    EXPECT_TRUE(mixer->getFloat("SoundQuil1", value));
    EXPECT_EQ(value, 0.0f);

    mixer->setFloat("SoundQuil1", -300.0f);  // clamped to silence
    mixer->getFloat("SoundQuil1", value);
    EXPECT_EQ(value, -80.0f);
    EXPECT_TRUE(mixer->clearFloat("SoundQuil1"));
    mixer->getFloat("SoundQuil1", value);
    EXPECT_EQ(value, 0.0f);

    // A group of another mixer can be neither exposed here nor used as a parent.
    auto foreign = AudioMixer::create("Other")->addGroup("Foreign");
    EXPECT_FALSE(mixer->exposeVolume("Foreign", foreign));
    EXPECT_EQ(mixer->addGroup("Child", foreign), nullptr);
}

}  // namespace
