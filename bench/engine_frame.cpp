// The cost of one engine frame, beside a peer measured in the same run:
//   - 1,000 active components whose update() is empty, against calling 1,000 empty std::function;
//   - 1,000 images under layout groups (ten horizontal rows of 100 under a vertical group, on a canvas),
//     nothing changing, against the frame of 1,000 empty components (goal: at most 2x, no allocation);
//   - 1,000 inactive objects whose components never started, against a frame with no objects (goal: the
//     same cost);
//   - 1,000 pending delayed calls of which none is due, against the same frame with the same host and
//     none pending (both are whole engine frames);
//   - the game as the product builds it (the in-game stage, eight slots playing, the SDK's fronts), against
//     the 16.7 ms budget of a 60 fps frame.
// Counters: the benchmark's time is per frame; ns per component / per pending call; allocs_per_frame
// (global operator new calls inside the timed loop). The summary prints the ratios and the full scene's
// share of the budget.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/content/GameContent.h"
#include "bench/BenchEngine.h"
#include "bench/BenchSummary.h"
#include "game/QuilbetItem.h"
#include "game/StageScene.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/engine/audio/AudioRenderer.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/HorizontalLayoutGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/VerticalLayoutGroup.h"
#include "sdk/core/AdsProcessCB.h"
#include "sdk/core/MainThreadDispatcher.h"

#include "bench/AllocationCounter.h"

namespace {

constexpr int kCount = 1000;
constexpr double kDt = 1.0 / 60;
constexpr double kBudgetNs = 1e9 / 60;

class Empty : public engine::Component {
public:
    void update() override { benchmark::ClobberMemory(); }
};

// Steps the engine in the timed loop and reports the allocations made there per frame.
void runFrames(benchmark::State& state, BenchEngine& b) {
    const int64_t before = benchAllocations();
    for (auto _ : state) b.step(kDt);
    const int64_t made = benchAllocations() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(made) / static_cast<double>(state.iterations());
}

void perItem(benchmark::State& state, const char* name) {
    state.counters[name] = benchmark::Counter(static_cast<double>(state.iterations()) * kCount,
                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_EngineFrame_1000Components(benchmark::State& state) {
    BenchEngine b;
    auto& parent = engine::GameObject::create("root");
    for (int i = 0; i < kCount; ++i) engine::GameObject::create("c", &parent).addComponent<Empty>();
    b.step(kDt);  // start them all
    runFrames(state, b);
    perItem(state, "ns_per_component");
}
BENCHMARK(BM_EngineFrame_1000Components)->Unit(benchmark::kMicrosecond);

void BM_PlainLoop_1000Functions(benchmark::State& state) {
    std::vector<std::function<void()>> calls(kCount, [] { benchmark::ClobberMemory(); });
    for (auto _ : state)
        for (auto& f : calls) f();
    perItem(state, "ns_per_component");
}
BENCHMARK(BM_PlainLoop_1000Functions)->Unit(benchmark::kMicrosecond);

// A canvas with a vertical group of ten horizontal rows, each with 100 images whose size the rows set.
void BM_UIFrame_1000ImagesUnderLayoutGroups(benchmark::State& state) {
    BenchEngine b;
    engine::Screen::setResolution(1080, 1920);
    auto& canvas = engine::GameObject::create("Canvas").addComponent<engine::Canvas>();
    auto& column = engine::RectTransform::create("Column", &canvas.rectTransform());
    column.stretchToParent();
    auto& vertical = column.gameObject().addComponent<engine::VerticalLayoutGroup>();
    vertical.setChildControlWidth(true);
    vertical.setChildControlHeight(true);
    for (int r = 0; r < kCount / 100; ++r) {
        auto& row = engine::RectTransform::create("Row", &column);
        auto& horizontal = row.gameObject().addComponent<engine::HorizontalLayoutGroup>();
        horizontal.setChildControlWidth(true);
        horizontal.setChildControlHeight(true);
        horizontal.setSpacing(1.0f);
        for (int i = 0; i < 100; ++i) engine::RectTransform::create("Image", &row).gameObject().addComponent<engine::Image>();
    }
    b.step(kDt);  // start them and lay them out
    b.step(kDt);
    runFrames(state, b);
    perItem(state, "ns_per_image");
}
BENCHMARK(BM_UIFrame_1000ImagesUnderLayoutGroups)->Unit(benchmark::kMicrosecond);

void BM_EngineFrame_1000InactiveNeverStarted(benchmark::State& state) {
    BenchEngine b;
    auto& parent = engine::GameObject::create("root");
    parent.setActive(false);
    for (int i = 0; i < kCount; ++i) engine::GameObject::create("c", &parent).addComponent<Empty>();
    b.step(kDt);
    runFrames(state, b);
}
BENCHMARK(BM_EngineFrame_1000InactiveNeverStarted)->Unit(benchmark::kNanosecond);

void BM_EngineFrame_NoObjects(benchmark::State& state) {
    BenchEngine b;
    b.step(kDt);
    runFrames(state, b);
}
BENCHMARK(BM_EngineFrame_NoObjects)->Unit(benchmark::kNanosecond);

void BM_EngineFrame_1000PendingInvokes(benchmark::State& state) {
    BenchEngine b;
    auto& host = engine::GameObject::create("host").addComponent<engine::Component>();
    for (int i = 0; i < kCount; ++i) host.invoke("later", 1e9 + i, [] {});
    b.step(kDt);
    runFrames(state, b);
    perItem(state, "ns_per_call");
}
BENCHMARK(BM_EngineFrame_1000PendingInvokes)->Unit(benchmark::kNanosecond);

void BM_EngineFrame_NoPendingInvokes(benchmark::State& state) {
    BenchEngine b;
    engine::GameObject::create("host").addComponent<engine::Component>();
    b.step(kDt);
    runFrames(state, b);
}
BENCHMARK(BM_EngineFrame_NoPendingInvokes)->Unit(benchmark::kNanosecond);

// Eight sounds of the first phase on the stage's slots.
void placeSounds(const StageScene::Stage& stage) {
    const auto& sounds = app::GameContent::get().phases.front()->soundQuilbets;
    const auto slots = StageScene::slots(stage);
    size_t next = 0;
    for (size_t i : {0, 1, 2, 4, 6, 7, 10, 12})
        if (next < slots.size()) slots[next++]->SetInfo(sounds.at(i));
}

// The SDK's fronts the product keeps for the whole process: the two main-thread queues.
void addFronts() {
    engine::GameObject::create("AdsProcessCB").addComponent<mygame::sdk::AdsProcessCB>();
    engine::GameObject::create("MainThreadDispatcher").addComponent<mygame::sdk::MainThreadDispatcher>();
}

void BM_FullScene_Stage8SlotsPlaying(benchmark::State& state) {
    app::GameContent::get();
    BenchEngine b;
    engine::Screen::setResolution(1080, 1920);
    addFronts();
    StageScene::Stage stage = StageScene::build(app::GameContent::get().stageOptions(8));
    StageScene::startInGame(stage);
    placeSounds(stage);
    engine::AudioRenderer::get().setSink([](const float* samples, size_t frames) {
        benchmark::DoNotOptimize(samples[2 * frames - 1]);
    });
    for (int i = 0; i < 60; ++i) b.step(kDt);  // past the first restart of the loop clock
    runFrames(state, b);
}
BENCHMARK(BM_FullScene_Stage8SlotsPlaying)->Unit(benchmark::kMicrosecond);

class SummaryReporter : public BenchSummary {
protected:
    void summarize() override {
        std::printf("\nengine frame ratios (medians when repeated)\n");
        ratio("1,000 images under layout groups / 1,000 empty components (goal <= 2)",
              "BM_UIFrame_1000ImagesUnderLayoutGroups", "BM_EngineFrame_1000Components");
        ratio("1,000 inactive never started / no objects (goal ~1)", "BM_EngineFrame_1000InactiveNeverStarted",
              "BM_EngineFrame_NoObjects");
        ratio("1,000 pending invokes / none pending", "BM_EngineFrame_1000PendingInvokes", "BM_EngineFrame_NoPendingInvokes");
        ratio("1,000 components / 1,000 plain functions", "BM_EngineFrame_1000Components", "BM_PlainLoop_1000Functions");
        for (const char* name : {"BM_UIFrame_1000ImagesUnderLayoutGroups", "BM_EngineFrame_1000InactiveNeverStarted",
                                 "BM_FullScene_Stage8SlotsPlaying"})
            std::printf("  %-40s %8.1f allocations per frame\n", name, counter(name, "allocs_per_frame"));
        if (const double full = nanoseconds("BM_FullScene_Stage8SlotsPlaying"); full > 0)
            std::printf("  full scene frame: %.1f us, %.2f%% of the 16.7 ms budget\n", full / 1e3, 100.0 * full / kBudgetNs);
    }

private:
    void ratio(const char* what, const char* name, const char* peer) const {
        const double a = nanoseconds(name), b = nanoseconds(peer);
        if (a > 0 && b > 0) std::printf("  %-72s %8.2f (%.0f ns / %.0f ns)\n", what, a / b, a, b);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    engine::Log::setMinimumLevel(engine::LogLevel::Warning);  // the stage's debug lines are not measured
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
