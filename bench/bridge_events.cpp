// One AdMob callback from a Java thread to its main-thread subscriber: the listener proxy's invoke(),
// the bridge's routing and delivery, AdsProcessCB's queue and its pass, up to the subscribed handler.
//
// Peers, in the same run: a plain std::function call (the floor of calling a handler at all) and a
// mutex-guarded queue of std::function pushed and popped (the floor of a hand-over to another thread).
// Each is measured twice: with the callback sent on the benchmark's own thread (the path's cost), and
// sent by a second thread while the benchmark's thread waits for the handler (the round trip between
// two threads, which adds the cores' hand-over to the path).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "ads/bridge/AdsAdmobMyBridge.h"
#include "bench/BenchEngine.h"
#include "bench/BenchSummary.h"
#include "platform/android/JavaProxy.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "sdk/core/AdsProcessCB.h"

namespace {

// The engine with the queue and the main bridge; the bridge's controller cannot be made (no Java
// runtime), which leaves its listener side whole.
struct BridgeWorld : BenchEngine {
    mygame::sdk::AdsProcessCB* queue = nullptr;
    android::JavaValue listener;
    std::atomic<int64_t> received{0};
    mygame::sdk::AdmobAdEvent::Subscription subscription;
    const android::JavaArgs args{int32_t{4}, std::string("full_default"), std::string("ca-app-pub-0000/1111")};

    BridgeWorld() {
        queue = &engine::GameObject::create("AdsProcessCB").addComponent<mygame::sdk::AdsProcessCB>();
        auto& bridge = engine::GameObject::create("bridge").addComponent<mygame::sdk::AdsAdmobMyBridge>();
        listener = android::JavaValue(dynamic_cast<android::JavaProxy&>(*bridge.adsAdmobIF).javaInstance());
        subscription = mygame::sdk::AdsAdmobMyBridge::onInterstitialLoaded().subscribe(
            [this](const std::string& placement, const std::string&) {
                benchmark::DoNotOptimize(placement.data());
                received.fetch_add(1, std::memory_order_release);
            });
        eng->step(0.0);
    }
    void callback() { android::invokeProxy(listener, "onLoaded", args); }
};

// A second thread that sends one callback each time it is asked.
class Sender {
public:
    explicit Sender(std::function<void()> send) : send_(std::move(send)), thread_([this] { run(); }) {}
    ~Sender() {
        stop_.store(true);
        thread_.join();
    }
    void ask() { asked_.fetch_add(1, std::memory_order_release); }

private:
    void run() {
        int64_t done = 0;
        while (!stop_.load(std::memory_order_acquire)) {
            if (asked_.load(std::memory_order_acquire) > done) {
                send_();
                ++done;
            }
        }
    }
    std::function<void()> send_;
    std::atomic<int64_t> asked_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

void BM_Bridge_SameThread(benchmark::State& state) {
    BridgeWorld w;
    for (auto _ : state) {
        w.callback();
        w.queue->update();
    }
    if (w.received.load() != state.iterations()) state.SkipWithError("a callback did not arrive");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Bridge_SameThread);

void BM_StdFunction_SameThread(benchmark::State& state) {
    int64_t received = 0;
    std::function<void(const std::string&, const std::string&)> handler = [&](const std::string& p, const std::string&) {
        benchmark::DoNotOptimize(p.data());
        ++received;
    };
    const std::string placement = "full_default", id = "ca-app-pub-0000/1111";
    for (auto _ : state) handler(placement, id);
    benchmark::DoNotOptimize(received);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StdFunction_SameThread);

struct LockedQueue {
    std::mutex lock;
    std::deque<std::function<void()>> actions;
    void push(std::function<void()> action) {
        std::lock_guard<std::mutex> g(lock);
        actions.push_back(std::move(action));
    }
    void drain() {
        std::unique_lock<std::mutex> g(lock);
        while (!actions.empty()) {
            auto action = std::move(actions.front());
            actions.pop_front();
            g.unlock();
            action();
            g.lock();
        }
    }
};

void BM_LockedQueue_SameThread(benchmark::State& state) {
    LockedQueue q;
    int64_t received = 0;
    const std::string placement = "full_default", id = "ca-app-pub-0000/1111";
    for (auto _ : state) {
        q.push([&received, placement, id] {
            benchmark::DoNotOptimize(placement.data());
            ++received;
        });
        q.drain();
    }
    if (received != state.iterations()) state.SkipWithError("an action did not run");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LockedQueue_SameThread);

void BM_Bridge_FromJavaThread(benchmark::State& state) {
    BridgeWorld w;
    Sender sender([&] { w.callback(); });
    int64_t expected = 0;
    for (auto _ : state) {
        sender.ask();
        ++expected;
        while (w.received.load(std::memory_order_acquire) < expected) w.queue->update();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Bridge_FromJavaThread)->UseRealTime();

void BM_LockedQueue_FromOtherThread(benchmark::State& state) {
    LockedQueue q;
    std::atomic<int64_t> received{0};
    const std::string placement = "full_default", id = "ca-app-pub-0000/1111";
    Sender sender([&] {
        q.push([&received, placement, id] {
            benchmark::DoNotOptimize(placement.data());
            received.fetch_add(1, std::memory_order_release);
        });
    });
    int64_t expected = 0;
    for (auto _ : state) {
        sender.ask();
        ++expected;
        while (received.load(std::memory_order_acquire) < expected) q.drain();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LockedQueue_FromOtherThread)->UseRealTime();

class SummaryReporter : public BenchSummary {
protected:
    void summarize() override {
        std::printf("\nAdMob callback to its main-thread subscriber (time ratios, medians when repeated)\n");
        ratio("bridge / std::function call, one thread", "BM_Bridge_SameThread", "BM_StdFunction_SameThread");
        ratio("bridge / locked queue push+pop, one thread", "BM_Bridge_SameThread", "BM_LockedQueue_SameThread");
        ratio("bridge / locked queue, from another thread", "BM_Bridge_FromJavaThread", "BM_LockedQueue_FromOtherThread");
    }

private:
    void ratio(const char* label, const std::string& measured, const std::string& peer) const {
        const double a = nanoseconds(measured), b = nanoseconds(peer);
        if (a > 0 && b > 0) std::printf("  %-60s %8.2f  (%.0f ns / %.0f ns)\n", label, a / b, a, b);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (!initializeInterleaved(argc, argv)) return 1;
    engine::Log::setMinimumLevel(engine::LogLevel::Warning);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
