// The two main-thread queues.
//
// AdsProcessCB: one frame pass over 1,000 records, none due (the usual frame while ads wait for their
// delays) and all due. Its peer is the same walk over a plain vector of records under one lock, the floor
// a queue of its kind can reach while other threads may append; the walk with no lock at all is shown too.
//
// MainThreadDispatcher: plain actions queued then drained, 100 per iteration, against a mutex-guarded
// std::deque<std::function<void()>> pushed and popped the same way. The actions are small (one pointer
// captured), so that the figure counts what the queue itself costs. Heap allocations made between the first
// enqueue and the end of the drain are counted ("allocs/action").
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "sdk/core/AdsProcessCB.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "bench/BenchEngine.h"
#include "bench/BenchSummary.h"

#include "bench/AllocationCounter.h"

namespace {

constexpr int kRecords = 1000;
constexpr int kActions = 100;

struct AdsWorld : BenchEngine {
    mygame::sdk::AdsProcessCB* queue = nullptr;
    AdsWorld() {
        queue = &engine::GameObject::create("AdsProcessCB").addComponent<mygame::sdk::AdsProcessCB>();
        eng->step(0.0);
    }
};

struct Rec {
    std::function<void()> cb;
    int64_t delay, added;
};

void BM_AdsProcessCB_1000NotDue(benchmark::State& state) {
    AdsWorld w;
    for (int i = 0; i < kRecords; ++i) w.queue->Enqueue([] {}, 3600.0f);
    for (auto _ : state) w.queue->update();
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_AdsProcessCB_1000NotDue);

void BM_LockedVector_1000NotDue(benchmark::State& state) {
    std::mutex lock;
    std::vector<Rec> recs(kRecords, Rec{[] {}, 3'600'000, 0});
    int64_t now = 1;
    for (auto _ : state) {
        std::lock_guard<std::mutex> g(lock);
        for (auto& r : recs)
            if (now - r.added >= r.delay) r.cb();
        benchmark::DoNotOptimize(now);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_LockedVector_1000NotDue);

void BM_PlainVector_1000NotDue(benchmark::State& state) {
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
    AdsWorld w;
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

struct DispatcherWorld : BenchEngine {
    mygame::sdk::MainThreadDispatcher* dispatcher = nullptr;
    DispatcherWorld() {
        dispatcher =
            &engine::GameObject::create("MainThreadDispatcher").addComponent<mygame::sdk::MainThreadDispatcher>();
        eng->step(0.0);
    }
};

// Both cases pause once per iteration: the dispatcher's world steps a frame there (whatever a drain left
// for the next frame ends outside the measure), the deque's does nothing.
void BM_MainThreadDispatcher_EnqueueDrain(benchmark::State& state) {
    DispatcherWorld w;
    int64_t ran = 0, allocs = 0;
    for (auto _ : state) {
        const int64_t before = benchAllocations();
        for (int i = 0; i < kActions; ++i) w.dispatcher->Enqueue(std::function<void()>([&ran] { ++ran; }));
        w.dispatcher->update();
        allocs += benchAllocations() - before;
        state.PauseTiming();
        w.step(1.0 / 60.0);
        state.ResumeTiming();
    }
    if (ran != state.iterations() * kActions) state.SkipWithError("not every action ran");
    state.SetItemsProcessed(state.iterations() * kActions);
    state.counters["allocs/action"] = static_cast<double>(allocs) / static_cast<double>(state.iterations() * kActions);
}
BENCHMARK(BM_MainThreadDispatcher_EnqueueDrain);

void BM_LockedDeque_EnqueueDrain(benchmark::State& state) {
    std::mutex lock;
    std::deque<std::function<void()>> actions;
    int64_t ran = 0, allocs = 0;
    for (auto _ : state) {
        const int64_t before = benchAllocations();
        for (int i = 0; i < kActions; ++i) {
            std::function<void()> action([&ran] { ++ran; });
            std::lock_guard<std::mutex> g(lock);
            actions.push_back(std::move(action));
        }
        {
            std::lock_guard<std::mutex> g(lock);
            while (!actions.empty()) {
                auto action = std::move(actions.front());
                actions.pop_front();
                action();
            }
        }
        allocs += benchAllocations() - before;
        state.PauseTiming();
        state.ResumeTiming();
    }
    if (ran != state.iterations() * kActions) state.SkipWithError("not every action ran");
    state.SetItemsProcessed(state.iterations() * kActions);
    state.counters["allocs/action"] = static_cast<double>(allocs) / static_cast<double>(state.iterations() * kActions);
}
BENCHMARK(BM_LockedDeque_EnqueueDrain);

class SummaryReporter : public BenchSummary {
protected:
    void summarize() override {
        std::printf("\nmain-thread queues (time ratios, medians when repeated)\n");
        ratio("AdsProcessCB 1000 not due / same walk under one lock (target 2)", "BM_AdsProcessCB_1000NotDue",
              "BM_LockedVector_1000NotDue");
        ratio("AdsProcessCB 1000 due / plain vector", "BM_AdsProcessCB_1000Due", "BM_PlainVector_1000Due");
        ratio("MainThreadDispatcher / locked deque, per action", "BM_MainThreadDispatcher_EnqueueDrain",
              "BM_LockedDeque_EnqueueDrain");
        std::printf("  allocations per action: dispatcher %.2f, locked deque %.2f (target 0 for the dispatcher)\n",
                    counter("BM_MainThreadDispatcher_EnqueueDrain", "allocs/action"),
                    counter("BM_LockedDeque_EnqueueDrain", "allocs/action"));
    }

private:
    void ratio(const char* label, const std::string& measured, const std::string& peer) const {
        const double a = nanoseconds(measured), b = nanoseconds(peer);
        if (a > 0 && b > 0) std::printf("  %-70s %6.2f  (%.0f ns / %.0f ns)\n", label, a / b, a, b);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    engine::Log::setMinimumLevel(engine::LogLevel::Warning);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
