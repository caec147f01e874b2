// Audio sources and the renderer, shown on rendered samples: start on the frame's first sample, loops,
// one-shots, mute, resampling, play position, and the end of a source with its object.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/audio/AudioRenderer.h"
#include "platform/engine/audio/AudioSource.h"
#include "tests/platform/engine/audio/AudioSupport.h"
#include "tests/support/TestWorld.h"

namespace {

using audiotest::Capture;
using audiotest::constantClip;
using audiotest::impulseClip;
using audiotest::monoClip;
using engine::AudioRenderer;
using engine::AudioSource;
using engine::GameObject;

// Runs a function once, in its next update or lateUpdate.
class FrameAction : public engine::Component {
public:
    std::function<void()> onUpdate, onLateUpdate;
    void update() override {
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
    void lateUpdate() override {
        if (onLateUpdate) std::exchange(onLateUpdate, nullptr)();
    }
};

class AudioSourceTest : public ::testing::Test {
protected:
    testing_support::TestWorld world;
    AudioRenderer& renderer = AudioRenderer::get();
    Capture capture{renderer};

    AudioSource& addSource(const char* name) { return GameObject::create(name).addComponent<AudioSource>(); }
    // Pulls blocks by hand instead of following the frames.
    void renderByHand() { renderer.setFrameLocked(false); }
};

TEST_F(AudioSourceTest, SourcesStartedInOneFrameStartOnItsFirstSampleAndRestartTogether) {
    AudioSource& four = addSource("Four");
    four.setClip(impulseClip("four", 4.0, 0));  // a 1 on the left at its first frame
    AudioSource& two = addSource("Two");
    two.setClip(impulseClip("two", 2.0, 1));  // a 1 on the right at its first frame
    FrameAction& action = GameObject::create("Action").addComponent<FrameAction>();
    world.stepFrames(3);
    ASSERT_EQ(renderer.position(), 3 * 800);  // 1/60 s frames at 48 kHz
    ASSERT_EQ(capture.frames(), 3u * 800u);

    // Played in different phases of one frame: both start on that frame's first sample.
    const int64_t frameStart = renderer.position();
    action.onUpdate = [&] { four.play(); };
    action.onLateUpdate = [&] { two.play(); };
    world.step();
    EXPECT_EQ(capture.firstSound(0), frameStart);
    EXPECT_EQ(capture.firstSound(1), frameStart);

    // 3.925 s on, the 4 s clip still sounding and the 2 s one over, both restart in one frame.
    world.stepFrames(235);
    EXPECT_TRUE(four.isPlaying());
    EXPECT_FALSE(two.isPlaying());
    const int64_t restart = renderer.position();
    action.onUpdate = [&] {
        two.stop();
        two.play();
    };
    action.onLateUpdate = [&] {
        four.stop();
        four.play();
    };
    world.step();
    EXPECT_EQ(capture.firstSound(0, static_cast<size_t>(frameStart) + 1), restart);
    EXPECT_EQ(capture.firstSound(1, static_cast<size_t>(frameStart) + 1), restart);
    EXPECT_EQ(capture.frames(), static_cast<size_t>(renderer.position()));
}

TEST_F(AudioSourceTest, LoopWrapsOnTheExactSampleAndEndsItsPassWhenTheLoopIsTurnedOff) {
    renderByHand();
    auto ramp = monoClip("ramp", 100, [](int64_t i) { return static_cast<float>(i + 1) / 128.0f; });
    AudioSource& source = addSource("Loop");
    source.setClip(ramp);
    source.setLoop(true);
    source.play();
    const auto out = renderer.render(1000);
    for (size_t j = 0; j < 1000; ++j) {
        const float expected = static_cast<float>(j % 100 + 1) / 128.0f;
        ASSERT_EQ(out[2 * j], expected) << "frame " << j;
        ASSERT_EQ(out[2 * j + 1], expected) << "frame " << j;  // a mono clip is heard on both sides
    }
    renderer.render(50);
    EXPECT_EQ(source.timeSamples(), 50);
    EXPECT_DOUBLE_EQ(source.time(), 50.0 / 48000.0);

    source.setLoop(false);  // 50 frames of this pass are left
    const auto tail = renderer.render(100);
    EXPECT_EQ(tail[2 * 49], 100.0f / 128.0f);
    EXPECT_EQ(tail[2 * 50], 0.0f);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(renderer.activeSourceCount(), 0u);
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipAtTheirVolumeAndStopWithTheSource) {
    renderByHand();
    AudioSource& source = addSource("Player");
    source.setClip(constantClip("bed", 48000, 0.25f));
    source.setLoop(true);
    source.setVolume(0.5f);
    source.play();
    auto shot = constantClip("shot", 100, 0.5f);
    source.playOneShot(shot, 0.5f);  // 0.5 × 0.5 × 0.5 over the bed's 0.125
    const auto first = renderer.render(50);
    source.playOneShot(shot, 1.0f);  // a second one, 50 frames later, does not stop the first
    const auto rest = renderer.render(200);

    EXPECT_EQ(first[0], 0.25f);
    EXPECT_EQ(first[2 * 49 + 1], 0.25f);
    EXPECT_EQ(rest[0], 0.5f);          // frame 50: both shots and the bed
    EXPECT_EQ(rest[2 * 49], 0.5f);     // frame 99: the first shot's last frame
    EXPECT_EQ(rest[2 * 50], 0.375f);   // frame 100: the second shot and the bed
    EXPECT_EQ(rest[2 * 99], 0.375f);
    EXPECT_EQ(rest[2 * 100], 0.125f);  // frame 150: the bed alone
    EXPECT_TRUE(source.isPlaying());

    source.playOneShot(shot, 1.0f);
    source.stop();
    EXPECT_FALSE(source.isPlaying());
    for (float s : renderer.render(100)) ASSERT_EQ(s, 0.0f);

    source.playOneShot(nullptr, 1.0f);
    EXPECT_TRUE(world.log().contains("with no clip"));
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, MutedSourceIsSilentButGoesOnPlaying) {
    renderByHand();
    auto ramp = monoClip("ramp", 1000, [](int64_t i) { return static_cast<float>(i + 1) / 1024.0f; });
    AudioSource& source = addSource("Muted");
    source.setClip(ramp);
    source.play();
    renderer.render(100);
    source.setMute(true);
    for (float s : renderer.render(100)) ASSERT_EQ(s, 0.0f);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.timeSamples(), 200);
    source.setMute(false);
    const auto out = renderer.render(10);
    EXPECT_EQ(out[0], 201.0f / 1024.0f);
}

TEST_F(AudioSourceTest, ClipAtAnotherRateIsInterpolatedAndKeepsItsLength) {
    renderByHand();
    auto value = [](int64_t k) { return static_cast<float>(k % 64) / 64.0f; };
    auto clip = monoClip("half-rate", 24000, value, 24000);
    ASSERT_DOUBLE_EQ(clip->length(), 1.0);
    AudioSource& source = addSource("Resampled");
    source.setClip(clip);
    source.play();
    const auto out = renderer.render(47999);
    for (int64_t k = 0; k < 23999; ++k) {
        ASSERT_EQ(out[static_cast<size_t>(4 * k)], value(k)) << "frame " << 2 * k;
        ASSERT_EQ(out[static_cast<size_t>(4 * k + 2)], (value(k) + value(k + 1)) / 2.0f) << "frame " << 2 * k + 1;
    }
    EXPECT_TRUE(source.isPlaying());  // one output frame of the second left
    renderer.render(1);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, PlayPositionFollowsTheFramesAndTheClipEndsOnTime) {
    AudioSource& source = addSource("Timed");
    source.setClip(constantClip("two-seconds", 96000, 0.5f));
    source.play();
    world.stepFrames(30);
    EXPECT_DOUBLE_EQ(source.time(), 0.5);
    EXPECT_EQ(source.timeSamples(), 24000);
    world.stepFrames(89);  // 1.983 s
    EXPECT_TRUE(source.isPlaying());
    world.step();  // 2.0 s: the last sample is rendered
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(capture.firstSound(0, 96000), -1);

    source.setTime(1.5);  // while stopped: the next play starts there
    source.play();
    EXPECT_EQ(source.timeSamples(), 72000);
    world.stepFrames(29);
    EXPECT_TRUE(source.isPlaying());
    world.step();
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, SourceStopsWithItsObjectAndRefusesToPlayWhileInactive) {
    AudioSource& source = addSource("Slot");
    source.setClip(constantClip("bed", 4800, 0.5f));
    source.setLoop(true);
    source.play();
    world.step();
    ASSERT_TRUE(source.isPlaying());

    source.gameObject().setActive(false);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(renderer.activeSourceCount(), 0u);
    source.play();
    EXPECT_TRUE(world.log().contains("Can not play a disabled audio source"));
    EXPECT_FALSE(source.isPlaying());

    source.gameObject().setActive(true);
    source.play();
    world.step();
    engine::destroy(source.gameObject());
    world.step();  // freed at the end of this frame
    EXPECT_EQ(renderer.activeSourceCount(), 0u);
    const size_t before = capture.frames();
    world.step();
    EXPECT_EQ(capture.firstSound(0, before), -1);

    AudioSource& empty = addSource("Empty");
    empty.play();
    EXPECT_TRUE(world.log().contains("has no clip to play"));
    EXPECT_FALSE(empty.isPlaying());
}

TEST_F(AudioSourceTest, OutputRateIsFixedOnceSoundWasRendered) {
    world.step();
    EXPECT_FALSE(renderer.setSampleRate(44100));
    EXPECT_EQ(renderer.sampleRate(), 48000);
    EXPECT_TRUE(world.log().contains("cannot change"));
}

// The renderer is made by the first play, often inside a frame: that frame's samples are still rendered
// at its end, and a new engine gets a new renderer.
TEST(AudioRendererTest, RendererMadeDuringAFrameRendersThatFrameAndEndsWithItsEngine) {
    testing_support::TestWorld world;
    world.stepFrames(2);
    ASSERT_EQ(AudioRenderer::current(), nullptr);
    AudioSource& source = GameObject::create("First").addComponent<AudioSource>();
    source.setClip(impulseClip("click", 0.1, 0));
    std::vector<float> heard;
    FrameAction& action = GameObject::create("Action").addComponent<FrameAction>();
    world.step();
    action.onUpdate = [&] {
        source.play();
        AudioRenderer::get().setSink([&](const float* s, size_t frames) { heard.insert(heard.end(), s, s + 2 * frames); });
    };
    world.step();
    ASSERT_NE(AudioRenderer::current(), nullptr);
    EXPECT_EQ(AudioRenderer::current()->position(), 800);
    ASSERT_EQ(heard.size(), 1600u);
    EXPECT_EQ(heard[0], 1.0f);

    world.restart();
    EXPECT_EQ(AudioRenderer::current(), nullptr);
    EXPECT_EQ(AudioRenderer::get().position(), 0);
}

}  // namespace
