// The cost of one engine frame, beside the same work done by a plain loop in the same run:
//   - 1,000 active components whose update() is empty, against calling 1,000 empty std::function;
//   - 1,000 pending delayed calls of which none is due, against checking 1,000 due times in a vector.
// Counters: ns per frame (the benchmark's time) and ns per component / per pending call.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "bench/BenchEngine.h"

namespace {

constexpr int kCount = 1000;

class Empty : public engine::Component {
public:
    void update() override { benchmark::ClobberMemory(); }
};

void BM_EngineFrame_1000Components(benchmark::State& state) {
    BenchEngine b;
    auto& parent = engine::GameObject::create("root");
    for (int i = 0; i < kCount; ++i) engine::GameObject::create("c", &parent).addComponent<Empty>();
    b.eng->step(1.0 / 60);  // start them all
    for (auto _ : state) b.eng->step(1.0 / 60);
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kCount, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineFrame_1000Components)->Unit(benchmark::kMicrosecond);

void BM_PlainLoop_1000Functions(benchmark::State& state) {
    std::vector<std::function<void()>> calls(kCount, [] { benchmark::ClobberMemory(); });
    for (auto _ : state)
        for (auto& f : calls) f();
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kCount, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainLoop_1000Functions)->Unit(benchmark::kMicrosecond);

void BM_EngineFrame_1000PendingInvokes(benchmark::State& state) {
    BenchEngine b;
    auto& host = engine::GameObject::create("host").addComponent<engine::Component>();
    for (int i = 0; i < kCount; ++i) host.invoke("later", 1e9 + i, [] {});
    b.eng->step(1.0 / 60);
    for (auto _ : state) b.eng->step(1.0 / 60);
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kCount, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineFrame_1000PendingInvokes)->Unit(benchmark::kMicrosecond);

void BM_PlainLoop_1000DueChecks(benchmark::State& state) {
    struct Pending {
        double due;
        std::function<void()> fn;
    };
    std::vector<Pending> pending;
    for (int i = 0; i < kCount; ++i) pending.push_back({1e9 + i, [] {}});
    double now = 0;
    for (auto _ : state) {
        now += 1.0 / 60;
        for (auto& p : pending)
            if (p.due <= now) p.fn();
        benchmark::DoNotOptimize(now);
    }
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kCount, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainLoop_1000DueChecks)->Unit(benchmark::kMicrosecond);

}  // namespace
