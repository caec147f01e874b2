// The renderer folds groups that do not change the sound (a constant gain) into the gain of each source
// routed through them, and sums a group in a bus of its own only while its volume ramps. Each case below
// is played twice, folded and with every group on its own bus (the plain bus-by-bus mix), and the two
// outputs must agree sample by sample, up to the rounding of multiplying the gains in another order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/audio/AudioRenderer.h"
#include "platform/engine/audio/AudioSource.h"
#include "tests/platform/engine/audio/AudioSupport.h"
#include "tests/support/TestWorld.h"

namespace engine {
struct AudioRendererProbe {
    static void setGroupFolding(AudioRenderer& renderer, bool on) { renderer.foldGroups_ = on; }
    static void setRunBatching(AudioRenderer& renderer, bool on) { renderer.batchRuns_ = on; }
};
}  // namespace engine

namespace {

using engine::AudioClipPtr;
using engine::AudioMixer;
using engine::AudioMixerGroupPtr;
using engine::AudioRenderer;
using engine::AudioSource;
using engine::GameObject;

// A clip of deterministic noise in [-0.5, 0.5).
AudioClipPtr noiseClip(const std::string& name, int channels, int rate, int64_t frames, uint32_t seed) {
    std::vector<float> s(static_cast<size_t>(frames * channels));
    uint32_t x = seed * 2654435761u + 1u;
    for (float& v : s) {
        x = x * 1664525u + 1013904223u;
        v = static_cast<float>(x >> 8) / 16777216.0f - 0.5f;
    }
    return audiotest::makeClip(name, channels, rate, std::move(s));
}

// What a case plays with: the renderer pulled by hand, one mixer, and everything rendered so far.
struct Rig {
    explicit Rig(AudioRenderer& r) : renderer(r) {}
    AudioRenderer& renderer;
    std::shared_ptr<AudioMixer> mixer = AudioMixer::create("Stage");
    std::vector<float> out;

    AudioMixerGroupPtr group(const std::string& name, const AudioMixerGroupPtr& parent = nullptr) {
        auto g = mixer->addGroup(name, parent);
        mixer->exposeVolume(name, g);
        return g;
    }
    AudioSource& source(const AudioClipPtr& clip, const AudioMixerGroupPtr& group, bool loop = true,
                        float volume = 1.0f) {
        AudioSource& s = GameObject::create(clip->name()).addComponent<AudioSource>();
        s.setClip(clip);
        s.setLoop(loop);
        s.setVolume(volume);
        s.setOutputAudioMixerGroup(group);
        s.play();
        return s;
    }
    void set(const char* parameter, float dB) { EXPECT_TRUE(mixer->setFloat(parameter, dB)); }
    // Renders `total` frames in calls of `chunk` frames (the renderer cuts them into its own blocks).
    void render(size_t total, size_t chunk = AudioRenderer::kBlockFrames) {
        while (total > 0) {
            const size_t n = std::min(total, chunk);
            const auto block = renderer.render(n);
            out.insert(out.end(), block.begin(), block.end());
            total -= n;
        }
    }
};

struct FoldCase {
    const char* name;
    std::function<void(Rig&)> play;
};
void PrintTo(const FoldCase& c, std::ostream* os) { *os << c.name; }

const FoldCase kCases[] = {
    {"ConstantGainsOfNestedGroups",
     [](Rig& r) {
         auto bus = r.group("Bus");
         auto slot1 = r.group("Slot1", bus);
         auto slot2 = r.group("Slot2", bus);
         auto deep = r.group("Deep", slot2);
         r.set("Bus", -6.0f);
         r.set("Slot1", 6.0f);
         r.set("Slot2", -20.0f);
         r.set("Deep", 12.5f);
         r.mixer->master()->setVolumeDb(-3.0f);
         r.source(noiseClip("a", 2, 48000, 3000, 1), slot1, true, 0.7f);
         r.source(noiseClip("b", 1, 48000, 2000, 2), slot2);
         r.source(noiseClip("c", 2, 48000, 5000, 3), deep, true, 0.3f);
         r.source(noiseClip("d", 2, 48000, 1000, 4), nullptr);  // straight to the output
         r.source(noiseClip("e", 4, 48000, 1500, 5), r.mixer->master());
         r.render(3000);
         r.render(1000, 333);
     }},
    {"MutedSourcesAndSilentGroups",
     [](Rig& r) {
         auto slot1 = r.group("Slot1");
         auto slot2 = r.group("Slot2");
         auto child = r.group("Child", slot2);
         r.set("Slot2", -80.0f);
         AudioSource& a = r.source(noiseClip("a", 2, 48000, 4000, 6), slot1);
         r.source(noiseClip("b", 2, 48000, 4000, 7), child);
         r.source(noiseClip("c", 2, 48000, 4000, 8), slot1, true, 0.5f);
         r.render(700);
         a.setMute(true);
         r.render(900, 300);
         r.set("Slot2", 0.0f);  // the silent group comes back, ramped
         a.setMute(false);
         r.render(1500, 100);
     }},
    {"SoloOneSlotThenAll",
     [](Rig& r) {
         const char* names[] = {"Slot1", "Slot2", "Slot3", "Slot4"};
         auto stage = r.group("Stage");
         for (int i = 0; i < 4; ++i)
             r.source(noiseClip(names[i], 2, 48000, 1200 + 300 * i, 10u + static_cast<uint32_t>(i)),
                      r.group(names[i], stage));
         r.render(1000);
         for (const char* n : {"Slot1", "Slot3", "Slot4"}) r.set(n, -80.0f);  // Slot2 alone
         r.render(1000, 40);
         for (const char* n : {"Slot1", "Slot3", "Slot4"}) r.set(n, 0.0f);
         r.set("Stage", -10.0f);
         r.render(2000, 450);
     }},
    {"ParameterChangesWithinAndAcrossRamps",
     [](Rig& r) {
         auto bus = r.group("Bus");
         auto slot = r.group("Slot", bus);
         auto other = r.group("Other", bus);
         r.source(noiseClip("a", 2, 48000, 2500, 20), slot);
         r.source(noiseClip("b", 1, 48000, 1700, 21), other, true, 0.8f);
         r.render(600);
         r.set("Slot", -12.0f);  // a ramp longer than the next calls
         r.render(30, 10);
         r.set("Slot", 4.0f);  // retargeted in the middle of its ramp
         r.set("Bus", -30.0f);  // parent and child ramp at once
         r.render(200, 37);
         r.set("Other", -80.0f);
         r.render(63);  // the ramp ends one frame into the next block
         r.render(1);
         EXPECT_TRUE(r.mixer->clearFloat("Bus"));
         r.set("Slot", -80.0f);
         r.render(2000, 511);
     }},
    {"LoopsWrapInsideBlocksAndOneShots",
     [](Rig& r) {
         auto slot = r.group("Slot");
         auto shots = r.group("Shots", slot);
         r.set("Slot", -4.0f);
         r.set("Shots", 3.0f);
         AudioSource& a = r.source(noiseClip("a", 2, 48000, 100, 30), slot);
         r.source(noiseClip("b", 1, 48000, 333, 31), nullptr, true, 0.6f);
         AudioSource& fx = r.source(noiseClip("fx", 2, 48000, 700, 32), shots, false);
         r.render(450, 90);
         fx.playOneShot(noiseClip("shot1", 2, 48000, 900, 33), 0.5f);
         fx.playOneShot(noiseClip("shot2", 1, 48000, 250, 34), 2.0f);
         a.setLoop(false);  // the current pass ends
         r.render(700, 128);
         r.set("Shots", -9.0f);
         r.render(1200);
     }},
    {"ManyVoicesOneBus",
     [](Rig& r) {
         // Seven stereo voices of three lengths into one group and two more into a ramping one, plus a mono
         // voice: runs batched in fours, twos and alone, ending at different frames of a block.
         auto slot = r.group("Slot");
         auto fade = r.group("Fade");
         r.set("Slot", -3.0f);
         for (uint32_t k = 0; k < 7; ++k)
             r.source(noiseClip("v" + std::to_string(k), 2, 48000, 300 + 211 * (k % 3), 60 + k), slot, k % 2 == 0,
                      0.2f + 0.1f * static_cast<float>(k));
         r.source(noiseClip("f1", 2, 48000, 900, 70), fade);
         r.source(noiseClip("f2", 2, 48000, 900, 71), fade, true, 0.5f);
         r.source(noiseClip("m", 1, 48000, 500, 72), slot);
         r.render(700, 100);
         r.set("Fade", -12.0f);  // ramps over the next blocks
         r.render(1400, 333);
     }},
    {"OtherRatesInterpolate",
     [](Rig& r) {
         auto slot1 = r.group("Slot1");
         auto slot2 = r.group("Slot2", slot1);
         r.set("Slot1", -2.0f);
         r.source(noiseClip("a", 2, 44100, 1000, 40), slot1);
         r.source(noiseClip("b", 1, 24000, 900, 41), slot2, false);
         r.source(noiseClip("c", 2, 96000, 3000, 42), slot2, true, 0.4f);
         r.render(1000);
         r.set("Slot2", 7.0f);
         r.render(1500, 77);
     }},
    {"StartsAndStopsMidBlock",
     [](Rig& r) {
         auto slot1 = r.group("Slot1");
         auto slot2 = r.group("Slot2");
         auto slot3 = r.group("Slot3");
         AudioSource& a = r.source(noiseClip("a", 2, 48000, 3000, 50), slot1);
         r.render(100);
         AudioSource& b = r.source(noiseClip("b", 2, 48000, 800, 51), slot2, false);
         r.render(250);
         a.pause();
         r.render(300);
         a.unPause();
         r.set("Slot3", -15.0f);  // idle: taken at once when something plays through it
         AudioSource& c = r.source(noiseClip("c", 1, 48000, 640, 52), slot3);
         c.setTime(0.004);
         r.render(333);
         b.stop();
         c.setOutputAudioMixerGroup(slot1);  // moved to another group while playing
         r.render(400, 150);
         a.stop();
         r.render(200);
         b.play();
         r.render(900, 64);
     }},
};

// The case's whole output, in a world of its own, folded or on one bus per group, with the stereo runs
// batched or each added at once.
std::vector<float> play(const FoldCase& c, bool fold, bool batch = true) {
    testing_support::TestWorld world;
    AudioRenderer& renderer = AudioRenderer::get();
    renderer.setFrameLocked(false);
    engine::AudioRendererProbe::setGroupFolding(renderer, fold);
    engine::AudioRendererProbe::setRunBatching(renderer, batch);
    Rig rig(renderer);
    c.play(rig);
    return rig.out;
}

class AudioRendererFold : public ::testing::TestWithParam<FoldCase> {};

void expectSameMix(const std::vector<float>& folded, const std::vector<float>& plain) {
    ASSERT_EQ(folded.size(), plain.size());
    ASSERT_FALSE(plain.empty());
    float loudest = 0.0f;
    for (size_t i = 0; i < plain.size(); ++i) {
        loudest = std::max(loudest, std::fabs(plain[i]));
        ASSERT_NEAR(folded[i], plain[i], 2e-6f * (1.0f + std::fabs(plain[i])))
            << "frame " << i / 2 << (i % 2 ? " right" : " left");
    }
    EXPECT_GT(loudest, 0.1f);  // the case makes sound
}

TEST_P(AudioRendererFold, FoldedMixMatchesOneBusPerGroup) {
    expectSameMix(play(GetParam(), true), play(GetParam(), false, false));
}

// Voices sharing a bus are added up to four at once: the same mix as adding each voice on its own.
TEST_P(AudioRendererFold, BatchedRunsMatchOneVoiceAtATime) {
    expectSameMix(play(GetParam(), true, true), play(GetParam(), true, false));
    expectSameMix(play(GetParam(), false, true), play(GetParam(), false, false));
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioRendererFold, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FoldCase>& info) { return std::string(info.param.name); });

}  // namespace
