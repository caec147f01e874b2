// The stage's sound: 60 s of an 8-slot stage at 48 kHz stereo, rendered in one run, as a multiple of
// real time, beside a plain reference loop that sums the same clips sample by sample.
//   - BM_Stage_8Slots_60s: the whole product path. The in-game stage as the product builds it, eight of
//     the game's own sounds (four loops of one bar, four of two) on its slots, and 3,600 engine frames
//     of 1/60 s: the loop clock restarts the slots, the frame-locked renderer mixes each frame's samples
//     through the slots' mixer groups.
//   - BM_StageMixer_8Slots_60s: the same stage's sound alone: its slot players through its mixer groups,
//     restarted by the clock's PlayAllSound at the same samples, the renderer pulled by hand (no frames:
//     no UI, no per-frame components).
//   - BM_ReferenceLoop_8Clips_60s: for every output sample, every clip's sample added in, restarting
//     where the stage restarts.
// Counter x_realtime: seconds of sound made per second of work. Before the runs the stage's mix and the
// reference's are compared, sample by sample.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSummary.h"
#include "app/content/GameContent.h"
#include "game/QuilbetCtrl.h"
#include "game/QuilbetItem.h"
#include "game/StageScene.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/audio/AudioRenderer.h"
#include "platform/engine/audio/AudioSource.h"
#include "bench/BenchEngine.h"

namespace {

constexpr double kSeconds = 60.0;
constexpr int kFps = 60;
constexpr int kRate = engine::AudioRenderer::kDefaultSampleRate;
constexpr int64_t kFrames = static_cast<int64_t>(kSeconds * kRate);

// Eight sounds of the first phase, one of each part and both loop lengths.
std::vector<SoundQuilbetPtr> stageSounds() {
    const auto& sounds = app::GameContent::get().phases.front()->soundQuilbets;
    std::vector<SoundQuilbetPtr> out;
    for (size_t i : {0, 1, 2, 4, 6, 7, 10, 12}) out.push_back(sounds.at(i));
    return out;
}

// The in-game stage with the eight sounds placed before the first frame (so the first restart is on
// frame 1, output sample 0). `sink` receives the mix.
struct Stage {
    BenchEngine b;
    StageScene::Stage stage;
    explicit Stage(engine::AudioRenderer::Sink sink) {
        stage = StageScene::build(app::GameContent::get().stageOptions(8));
        StageScene::startInGame(stage);
        const auto sounds = stageSounds();
        const auto slots = StageScene::slots(stage);
        for (size_t i = 0; i < sounds.size(); ++i) slots[i]->SetInfo(sounds[i]);
        engine::AudioRenderer::get().setSink(std::move(sink));
    }
    void run() {
        for (int f = 0; f < static_cast<int>(kSeconds * kFps); ++f) b.step(1.0 / kFps);
    }
};

// The samples at which the stage restarts: every restart frame's first sample. The longest clip is 4.0 s,
// the period 3.925 s, and at 60 fps the frame after the one that runs it out restarts: 237 frames.
int64_t restartPeriodFrames() {
    double longest = 0.0;
    for (const auto& s : stageSounds()) longest = std::max(longest, s->sound->length());
    const double period = longest - QuilbetCtrl::kRestartLead;
    const auto framesToZero = static_cast<int64_t>(std::ceil(period * kFps - 1e-9));
    return (framesToZero + 1) * (kRate / kFps);
}

// The plain loop: for each output frame, each clip's sample at its position since the last restart.
void referenceMix(std::vector<float>& out) {
    const auto sounds = stageSounds();
    std::vector<const float*> data;
    std::vector<int64_t> length;
    for (const auto& s : sounds) {
        data.push_back(s->sound->data().data());
        length.push_back(s->sound->samples());
    }
    const int64_t period = restartPeriodFrames();
    out.assign(static_cast<size_t>(kFrames) * 2, 0.0f);
    for (int64_t f = 0; f < kFrames; ++f) {
        const int64_t pos = f % period;
        float left = 0.0f, right = 0.0f;
        for (size_t c = 0; c < data.size(); ++c) {
            if (pos >= length[c]) continue;
            left += data[c][2 * pos];
            right += data[c][2 * pos + 1];
        }
        out[static_cast<size_t>(2 * f)] = left;
        out[static_cast<size_t>(2 * f + 1)] = right;
    }
}

void setRealtime(benchmark::State& state) {
    state.counters["x_realtime"] = benchmark::Counter(kSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Stage_8Slots_60s(benchmark::State& state) {
    app::GameContent::get();
    double checksum = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            Stage s([&](const float* samples, size_t frames) {
                checksum += samples[0] + samples[2 * frames - 1];
            });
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

void BM_StageMixer_8Slots_60s(benchmark::State& state) {
    app::GameContent::get();
    Stage s({});
    auto& renderer = engine::AudioRenderer::get();
    renderer.setFrameLocked(false);
    const int64_t period = restartPeriodFrames();
    std::vector<float> block(engine::AudioRenderer::kBlockFrames * 2);
    for (auto _ : state) {
        for (int64_t done = 0; done < kFrames;) {
            if (done % period == 0) s.stage.quilbetCtrl->PlayAllSound();  // the clock's restart
            const int64_t untilRestart = period - done % period;
            const auto n = static_cast<size_t>(std::min<int64_t>({untilRestart, kFrames - done,
                                                                   static_cast<int64_t>(engine::AudioRenderer::kBlockFrames)}));
            renderer.render(block.data(), n);
            done += static_cast<int64_t>(n);
        }
        benchmark::DoNotOptimize(block.data());
    }
    setRealtime(state);
}
BENCHMARK(BM_StageMixer_8Slots_60s)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReferenceLoop_8Clips_60s(benchmark::State& state) {
    std::vector<float> out;
    for (auto _ : state) {
        referenceMix(out);
        benchmark::DoNotOptimize(out.data());
    }
    setRealtime(state);
}
BENCHMARK(BM_ReferenceLoop_8Clips_60s)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- the check and the summary ----

// The stage's 60 s against the reference's: the same sound, up to the rounding of a different order of
// additions. Answers the largest difference.
float compareWithReference() {
    std::vector<float> stageMix;
    stageMix.reserve(static_cast<size_t>(kFrames) * 2);
    {
        Stage s([&](const float* samples, size_t frames) { stageMix.insert(stageMix.end(), samples, samples + 2 * frames); });
        s.run();
    }
    std::vector<float> reference;
    referenceMix(reference);
    if (stageMix.size() != reference.size()) return INFINITY;
    float worst = 0.0f;
    for (size_t i = 0; i < reference.size(); ++i) worst = std::max(worst, std::fabs(stageMix[i] - reference[i]));
    return worst;
}

class SummaryReporter : public BenchSummary {
protected:
    void summarize() override {
        const double stage = figure("BM_Stage_8Slots_60s"), renderer = figure("BM_StageMixer_8Slots_60s"),
                     reference = figure("BM_ReferenceLoop_8Clips_60s");
        std::printf("\n60 s of an 8-slot stage, 48 kHz stereo (x real time, one core; target 500)\n");
        if (stage > 0) std::printf("  %-28s %8.0fx\n", "stage (frames, clock, mix)", stage);
        if (renderer > 0) std::printf("  %-28s %8.0fx\n", "stage mixer (no frames)", renderer);
        if (reference > 0) std::printf("  %-28s %8.0fx\n", "plain reference loop", reference);
        if (stage > 0 && reference > 0) std::printf("  stage / reference: %.2f\n", stage / reference);
        if (renderer > 0 && reference > 0) std::printf("  stage mixer / reference: %.2f\n", renderer / reference);
    }

private:
    double figure(const std::string& name) const { return counter(name, "x_realtime"); }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    engine::Log::setMinimumLevel(engine::LogLevel::Warning);  // the stage's debug lines are not measured
    const float difference = compareWithReference();
    std::printf("mixer: the stage's 60 s and the reference loop's differ by at most %.2g per sample\n", difference);
    if (!(difference < 1e-5f)) {
        std::fprintf(stderr, "mixer: the stage does not sound like the reference loop\n");
        return 1;
    }
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
