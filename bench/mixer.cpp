// The stage's sound: 60 s of the stage at 48 kHz stereo, rendered in one run, beside a plain reference
// loop that sums the same clips over blocks of the same size, one gain per clip.
//   - BM_Stage_8Slots_60s: the whole product path. The in-game stage as the product builds it, eight of
//     the game's own sounds (four loops of one bar, four of two) on its slots, and 3,600 engine frames
//     of 1/60 s: the loop clock restarts the slots, the frame-locked renderer mixes each frame's samples
//     through the slots' mixer groups.
//   - BM_StageMixer_{8,32}Slots_60s: the same stage's sound alone: its slot players through its mixer
//     groups, restarted by the clock's PlayAllSound at the same samples, the renderer pulled by hand in
//     blocks of AudioRenderer::kBlockFrames, cut at the restarts (no frames: no UI, no per-frame
//     components). The 32-slot stage carries the phases' sounds in turn.
//   - BM_ReferenceBlocks_{8,32}Clips_60s: the same blocks: each one cleared, then every clip's run for
//     it added in at that clip's gain (the gain its slot plays at), restarting where the stage restarts.
// Counter x_realtime: seconds of sound made per second of work. The summary prints each mixer's time
// against its reference's (goal: at most 1.5 at 8 slots) and the 32-slot speed (goal: 400x real time).
// Before the runs each stage's mix and its reference's are compared, sample by sample. The runs are
// randomly interleaved; run with --benchmark_repetitions=5 and read the medians.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/content/GameContent.h"
#include "bench/BenchEngine.h"
#include "bench/BenchSummary.h"
#include "game/QuilbetCtrl.h"
#include "game/QuilbetItem.h"
#include "game/StageScene.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/audio/AudioRenderer.h"
#include "platform/engine/audio/AudioSource.h"

namespace {

constexpr double kSeconds = 60.0;
constexpr int kFps = 60;
constexpr int kRate = engine::AudioRenderer::kDefaultSampleRate;
constexpr int64_t kFrames = static_cast<int64_t>(kSeconds * kRate);
constexpr int64_t kBlock = static_cast<int64_t>(engine::AudioRenderer::kBlockFrames);

// The block both the stage mixer and the reference write: the same buffer, so that both see the same
// placement of their output against the clips' samples.
alignas(64) float gBlock[kBlock * 2];

// Eight sounds of the first phase, one of each part and both loop lengths; for more slots, the phases'
// sounds in turn.
std::vector<SoundQuilbetPtr> stageSounds(size_t count) {
    const auto& phases = app::GameContent::get().phases;
    std::vector<SoundQuilbetPtr> out;
    if (count <= 8) {
        const auto& sounds = phases.front()->soundQuilbets;
        for (size_t i : {0, 1, 2, 4, 6, 7, 10, 12})
            if (out.size() < count) out.push_back(sounds.at(i));
        return out;
    }
    std::vector<SoundQuilbetPtr> all;
    for (const auto& phase : phases)
        for (const auto& s : phase->soundQuilbets) all.push_back(s);
    for (size_t i = 0; i < count; ++i) out.push_back(all.at(i % all.size()));
    return out;
}

// The in-game stage with `count` sounds placed before the first frame (so the first restart is on
// frame 1, output sample 0). `sink` receives the mix.
struct Stage {
    BenchEngine b;
    StageScene::Stage stage;
    Stage(size_t count, engine::AudioRenderer::Sink sink) {
        stage = StageScene::build(app::GameContent::get().stageOptions(static_cast<int>(count)));
        StageScene::startInGame(stage);
        const auto sounds = stageSounds(count);
        const auto slots = StageScene::slots(stage);
        for (size_t i = 0; i < sounds.size(); ++i) slots.at(i)->SetInfo(sounds[i]);
        engine::AudioRenderer::get().setSink(std::move(sink));
    }
    void run() {
        for (int f = 0; f < static_cast<int>(kSeconds * kFps); ++f) b.step(1.0 / kFps);
    }
};

// The samples at which the stage restarts: every restart frame's first sample. The period is the longest
// clip less the clock's lead, and at 60 fps the frame after the one that runs it out restarts.
int64_t restartPeriodFrames(size_t count) {
    double longest = 0.0;
    for (const auto& s : stageSounds(count)) longest = std::max(longest, s->sound->length());
    const double period = longest - QuilbetCtrl::kRestartLead;
    const auto framesToZero = static_cast<int64_t>(std::ceil(period * kFps - 1e-9));
    return (framesToZero + 1) * (kRate / kFps);
}

// The stage's mixer pulled by hand, block by block, restarted by the clock's PlayAllSound; `sink` sees
// every block.
template <class Sink>
void pullStageMixer(Stage& s, size_t count, Sink&& sink) {
    auto& renderer = engine::AudioRenderer::get();
    const int64_t period = restartPeriodFrames(count);
    for (int64_t done = 0; done < kFrames;) {
        if (done % period == 0) s.stage.quilbetCtrl->PlayAllSound();  // the clock's restart
        const int64_t untilRestart = period - done % period;
        const auto n = static_cast<size_t>(std::min<int64_t>({untilRestart, kFrames - done, kBlock}));
        renderer.render(gBlock, n);
        sink(gBlock, n);
        done += static_cast<int64_t>(n);
    }
}

// The reference's clips: each one's samples, length and gain (its slot's level through the groups).
struct Clips {
    std::vector<const float*> data;
    std::vector<int64_t> length;
    std::vector<float> gain;
    explicit Clips(size_t count) {
        for (const auto& s : stageSounds(count)) {
            data.push_back(s->sound->data().data());
            length.push_back(s->sound->samples());
            gain.push_back(engine::AudioMixerGroup::dbToGain(QuilbetItem::kSoundingDb));
        }
    }
};

// The plain block loop: the same blocks as the stage mixer's (kBlock frames, cut at the restarts), each
// cleared and then every clip's run added in at its gain.
template <class Sink>
void referenceBlocks(const Clips& clips, int64_t period, Sink&& sink) {
    float* out = gBlock;
    const size_t count = clips.data.size();
    for (int64_t done = 0; done < kFrames;) {
        const int64_t pos = done % period;
        const int64_t n = std::min<int64_t>({period - pos, kFrames - done, kBlock});
        std::fill(out, out + 2 * n, 0.0f);
        for (size_t c = 0; c < count; ++c) {
            if (pos >= clips.length[c]) continue;
            const int64_t run = std::min(n, clips.length[c] - pos);
            const float* src = clips.data[c] + 2 * pos;
            const float g = clips.gain[c];
            for (int64_t j = 0; j < 2 * run; ++j) out[j] += src[j] * g;
        }
        sink(out, static_cast<size_t>(n));
        done += n;
    }
}

void setRealtime(benchmark::State& state) {
    state.counters["x_realtime"] =
        benchmark::Counter(kSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Stage_8Slots_60s(benchmark::State& state) {
    app::GameContent::get();
    double checksum = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            Stage s(8, [&](const float* samples, size_t frames) { checksum += samples[0] + samples[2 * frames - 1]; });
            state.ResumeTiming();
            s.run();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(checksum);
    setRealtime(state);
}
BENCHMARK(BM_Stage_8Slots_60s)->Unit(benchmark::kMillisecond)->UseRealTime();

void stageMixer(benchmark::State& state, size_t count) {
    app::GameContent::get();
    Stage s(count, {});
    engine::AudioRenderer::get().setFrameLocked(false);
    for (auto _ : state) pullStageMixer(s, count, [](const float* block, size_t) { benchmark::DoNotOptimize(block); });
    setRealtime(state);
}
void BM_StageMixer_8Slots_60s(benchmark::State& state) { stageMixer(state, 8); }
void BM_StageMixer_32Slots_60s(benchmark::State& state) { stageMixer(state, 32); }
BENCHMARK(BM_StageMixer_8Slots_60s)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StageMixer_32Slots_60s)->Unit(benchmark::kMillisecond)->UseRealTime();

void referenceLoop(benchmark::State& state, size_t count) {
    const Clips clips(count);
    const int64_t period = restartPeriodFrames(count);
    for (auto _ : state) referenceBlocks(clips, period, [](const float* block, size_t) { benchmark::DoNotOptimize(block); });
    setRealtime(state);
}
void BM_ReferenceBlocks_8Clips_60s(benchmark::State& state) { referenceLoop(state, 8); }
void BM_ReferenceBlocks_32Clips_60s(benchmark::State& state) { referenceLoop(state, 32); }
BENCHMARK(BM_ReferenceBlocks_8Clips_60s)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReferenceBlocks_32Clips_60s)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- the checks and the summary ----

float largestDifference(const std::vector<float>& a, const std::vector<float>& b) {
    if (a.size() != b.size()) return INFINITY;
    float worst = 0.0f;
    for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::fabs(a[i] - b[i]));
    return worst;
}

std::vector<float> referenceMix(size_t count) {
    std::vector<float> out;
    out.reserve(static_cast<size_t>(kFrames) * 2);
    referenceBlocks(Clips(count), restartPeriodFrames(count),
                    [&](const float* block, size_t n) { out.insert(out.end(), block, block + 2 * n); });
    return out;
}

// The product stage's 60 s (frames, clock, frame lock) against the reference's: the same sound, up to the
// rounding of a different order of additions.
float compareStage() {
    std::vector<float> mix;
    mix.reserve(static_cast<size_t>(kFrames) * 2);
    {
        Stage s(8, [&](const float* samples, size_t frames) { mix.insert(mix.end(), samples, samples + 2 * frames); });
        s.run();
    }
    return largestDifference(mix, referenceMix(8));
}

// The pulled stage mixer's 60 s against the reference's.
float compareStageMixer(size_t count) {
    std::vector<float> mix;
    mix.reserve(static_cast<size_t>(kFrames) * 2);
    {
        Stage s(count, {});
        engine::AudioRenderer::get().setFrameLocked(false);
        pullStageMixer(s, count, [&](const float* block, size_t n) { mix.insert(mix.end(), block, block + 2 * n); });
    }
    return largestDifference(mix, referenceMix(count));
}

class SummaryReporter : public BenchSummary {
protected:
    void summarize() override {
        std::printf("\n60 s of the stage, 48 kHz stereo (x real time, one core)\n");
        row("stage, 8 slots (frames, clock, mix)", "BM_Stage_8Slots_60s");
        row("stage mixer, 8 slots", "BM_StageMixer_8Slots_60s");
        row("reference blocks, 8 clips", "BM_ReferenceBlocks_8Clips_60s");
        row("stage mixer, 32 slots", "BM_StageMixer_32Slots_60s");
        row("reference blocks, 32 clips", "BM_ReferenceBlocks_32Clips_60s");
        std::printf("time against the reference blocks of as many clips (goal: at most 1.5 at 8 slots)\n");
        ratio("stage, 8 slots", "BM_Stage_8Slots_60s", "BM_ReferenceBlocks_8Clips_60s");
        ratio("stage mixer, 8 slots", "BM_StageMixer_8Slots_60s", "BM_ReferenceBlocks_8Clips_60s");
        ratio("stage mixer, 32 slots", "BM_StageMixer_32Slots_60s", "BM_ReferenceBlocks_32Clips_60s");
        const double x32 = counter("BM_StageMixer_32Slots_60s", "x_realtime");
        if (x32 > 0) std::printf("stage mixer, 32 slots: %.0fx real time (goal: at least 400x)\n", x32);
    }

private:
    void row(const char* label, const std::string& name) const {
        const double ns = nanoseconds(name);
        if (ns > 0)
            std::printf("  %-38s %9.3f ms %8.0fx\n", label, ns / 1e6, counter(name, "x_realtime"));
    }
    void ratio(const char* label, const std::string& name, const std::string& reference) const {
        const double a = nanoseconds(name), b = nanoseconds(reference);
        if (a > 0 && b > 0) std::printf("  %-38s %6.2f\n", label, a / b);
    }
};

}  // namespace

int main(int argc, char** argv) {
    // The mixes are bound by reading the clips from memory, shared with whatever else runs: interleaved.
    if (!initializeInterleaved(argc, argv)) return 1;
    engine::Log::setMinimumLevel(engine::LogLevel::Warning);  // the stage's debug lines are not measured
    const struct {
        const char* what;
        float difference;
    } checks[] = {{"the stage's 60 s, 8 slots", compareStage()},
                  {"the stage mixer's 60 s, 8 slots", compareStageMixer(8)},
                  {"the stage mixer's 60 s, 32 slots", compareStageMixer(32)}};
    for (const auto& c : checks) {
        std::printf("mixer: %s and the reference blocks' differ by at most %.2g per sample\n", c.what, c.difference);
        if (!(c.difference < 1e-5f)) {
            std::fprintf(stderr, "mixer: %s does not sound like the reference blocks\n", c.what);
            return 1;
        }
    }
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
