// One frame pass of the main-thread queue AdsProcessCB over 1,000 records: none due (the usual frame
// while ads wait for their delays), and all due. Beside each, the same walk over a plain vector of
// std::function with no lock, the floor a queue of its kind can reach.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "sdk/core/AdsProcessCB.h"
#include "bench/BenchEngine.h"

namespace {

constexpr int kRecords = 1000;

struct World : BenchEngine {
    mygame::sdk::AdsProcessCB* queue = nullptr;
    World() {
        queue = &engine::GameObject::create("AdsProcessCB").addComponent<mygame::sdk::AdsProcessCB>();
        eng->step(0.0);
    }
};

void BM_AdsProcessCB_1000NotDue(benchmark::State& state) {
    World w;
    for (int i = 0; i < kRecords; ++i) w.queue->Enqueue([] {}, 3600.0f);
    for (auto _ : state) w.queue->update();
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_AdsProcessCB_1000NotDue);

void BM_PlainVector_1000NotDue(benchmark::State& state) {
    struct Rec {
        std::function<void()> cb;
        int64_t delay, added;
    };
    std::vector<Rec> recs(kRecords, Rec{[] {}, 3'600'000, 0});
    int64_t now = 1;
    for (auto _ : state) {
        for (auto& r : recs)
            if (now - r.added >= r.delay) r.cb();
        benchmark::DoNotOptimize(now);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_PlainVector_1000NotDue);

void BM_AdsProcessCB_1000Due(benchmark::State& state) {
    World w;
    int64_t ran = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kRecords; ++i) w.queue->Enqueue([&ran] { ++ran; });
        state.ResumeTiming();
        w.queue->update();
    }
    benchmark::DoNotOptimize(ran);
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_AdsProcessCB_1000Due);

void BM_PlainVector_1000Due(benchmark::State& state) {
    int64_t ran = 0;
    std::vector<std::function<void()>> recs;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kRecords; ++i) recs.emplace_back([&ran] { ++ran; });
        state.ResumeTiming();
        for (auto& r : recs) r();
        recs.clear();
    }
    benchmark::DoNotOptimize(ran);
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_PlainVector_1000Due);

}  // namespace
