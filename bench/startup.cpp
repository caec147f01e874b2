// Start-up's content: GameContent::make() (every phase's sounds synthesised, their icons drawn, the
// characters, the interface sounds and the home music) beside a plain loop that writes the same number
// of samples into buffers of the same sizes.
//   - BM_GameContentMake: the whole content, made anew each iteration.
//   - BM_PlainLoop_SameSamples: for every clip of the content, a buffer of its size filled with a ramp
//     (one multiply and one store per sample): what writing the samples alone costs.
// Counter samples: samples (both channels) written per iteration. The summary prints the ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "app/content/GameContent.h"
#include "bench/BenchSummary.h"
#include "platform/engine/Log.h"

namespace {

// The size in samples of every clip the content makes.
std::vector<size_t> clipSizes() {
    const app::GameContent content = app::GameContent::make();
    std::vector<size_t> sizes;
    for (const auto& phase : content.phases)
        for (const auto& sound : phase->soundQuilbets) sizes.push_back(sound->sound->data().size());
    for (const auto* container : {&content.commonSound, &content.musics})
        for (const auto& clip : container->clips) sizes.push_back(clip->data().size());
    return sizes;
}

const std::vector<size_t>& sizes() {
    static const std::vector<size_t> s = clipSizes();
    return s;
}

double totalSamples() {
    double n = 0;
    for (size_t s : sizes()) n += static_cast<double>(s);
    return n;
}

void BM_GameContentMake(benchmark::State& state) {
    for (auto _ : state) {
        app::GameContent content = app::GameContent::make();
        benchmark::DoNotOptimize(content.phases.data());
    }
    state.counters["samples"] = totalSamples();
}
BENCHMARK(BM_GameContentMake)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainLoop_SameSamples(benchmark::State& state) {
    for (auto _ : state) {
        for (size_t n : sizes()) {
            std::vector<float> clip(n);
            for (size_t i = 0; i < n; ++i) clip[i] = static_cast<float>(i) * 1e-6f;
            benchmark::DoNotOptimize(clip.data());
            benchmark::ClobberMemory();
        }
    }
    state.counters["samples"] = totalSamples();
}
BENCHMARK(BM_PlainLoop_SameSamples)->Unit(benchmark::kMillisecond)->UseRealTime();

class Summary : public BenchSummary {
    void summarize() override {
        const double make = nanoseconds("BM_GameContentMake"), plain = nanoseconds("BM_PlainLoop_SameSamples");
        std::printf("\nContent making, %.0f samples\n", totalSamples());
        std::printf("  GameContent::make()   %9.2f ms\n", make / 1e6);
        std::printf("  plain loop            %9.2f ms\n", plain / 1e6);
        if (plain > 0) std::printf("  ratio make / plain    %9.1fx\n", make / plain);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    engine::Log::setMinimumLevel(engine::LogLevel::Warning);
    sizes();
    Summary reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
