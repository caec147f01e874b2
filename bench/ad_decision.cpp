// One interstitial decision of the ad manager: the show rules, then a walk over four adapters of which
// only the last holds a loaded ad, which shows and is closed again (its close answered at once, so the
// next request finds no ad on screen). And one refused decision: ads removed, the request answered false
// and its callback AD_SHOW_FAIL. Beside them, the floor: the same rules and walk written as plain code
// over a vector, with none of the manager's bookkeeping (no stored counters, no events, no log).
//
// Allocations per decision are counted with a replaced global operator new; a refused decision must
// allocate nothing.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "ads/orchestration/AdsBase.h"
#include "ads/orchestration/AdsHelper.h"
#include "bench/BenchEngine.h"
#include "bench/BenchSummary.h"
#include "platform/engine/GameObject.h"
#include "sdk/core/AdsProcessCB.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SdkUtil.h"

#include "bench/AllocationCounter.h"

namespace {

using mygame::sdk::AD_State;
using mygame::sdk::AdCallBack;
using mygame::sdk::AdPlacementBanner;
using mygame::sdk::AdPlacementFull;
using mygame::sdk::AdsBase;
using mygame::sdk::AdsHelper;

// An adapter that answers at once: an interstitial is loaded when `loaded` is set; a show keeps its
// callback so that the benchmark can close the ad.
class BenchAdapter : public AdsBase {
public:
    explicit BenchAdapter(int32_t key, bool hasAd) : loaded_(hasAd) { adsType = key; }
    std::string getname() const override { return "bench"; }
    void AdsAwake() override { isEnable = true; }
    void InitAds() override { isEnable = true; }
    int getFullLoaded(std::string) override { return loaded_ ? 1 : 0; }
    bool showFull(std::string, bool, float, AdCallBack cb) override {
        shown = std::move(cb);
        return loaded_;
    }
    void loadFull(std::string, AdCallBack cb) override { mygame::sdk::report(cb, AD_State::AD_LOAD_FAIL); }
    void clearCurrFull(std::string) override {}
    void tryLoadFull(AdPlacementFull*) override {}
    void clearCurrGift(std::string) override {}
    void tryloadGift(AdPlacementFull*) override {}
    void loadGift(std::string, AdCallBack cb) override { mygame::sdk::report(cb, AD_State::AD_LOAD_FAIL); }
    bool showGift(std::string, float, AdCallBack) override { return false; }
    void tryLoadBanner(AdPlacementBanner*) override {}
    void loadBanner(std::string, AdCallBack) override {}
    bool showBanner(std::string, int, int, int, AdCallBack, float, bool) override { return false; }
    void hideBanner() override {}
    void destroyBanner() override {}

    AdCallBack shown;

private:
    bool loaded_;
};

struct World : BenchEngine {
    AdsHelper* manager = nullptr;
    std::vector<BenchAdapter*> adapters;

    World() {
        mygame::sdk::SdkUtil::levelLog = 3;  // a release build logs no debug lines
        engine::GameObject::create("AdsProcessCB").addComponent<mygame::sdk::AdsProcessCB>();
        // Keys in registry order 0, 3, 8, 9; the lists walk 3, 8, 9 and then 0, which holds the ad.
        const std::pair<int32_t, bool> keys[] = {{0, true}, {3, false}, {8, false}, {9, false}};
        for (const auto& [key, hasAd] : keys)
            adapters.push_back(&engine::GameObject::create("ads" + std::to_string(key))
                                    .addComponent<BenchAdapter>(key, hasAd));
        engine::GameObject& object = engine::GameObject::create("AdsHelper");
        object.setActive(false);
        manager = &object.addComponent<AdsHelper>();
        manager->adsAdmobMy = adapters[0];
        manager->adsIron = adapters[1];
        manager->adsMyTarget = adapters[2];
        manager->adsMyYandex = adapters[3];
        object.setActive(true);
        step(0.0);
        mygame::sdk::ObjectAdsCf& cf = *manager->currConfig;
        cf.fullSessionStart = cf.fullLevelStart = cf.fullTimeStart = 0;
        cf.fullDeltatime = 0;
        cf.fullDefaultNumover = 0;
        cf.fullListIntervalShow.clear();
        cf.fullListStepLevelShow.clear();
        cf.full2TypeShow = 0;
        cf.fullStepShowCircle = {3, 8, 9};
        cf.fullStepShowRe = {0};
        manager->fullDeltalTimeCurr = 0;
        manager->countFullShowOfDay = 1 << 30;
        step(8.0);  // past the start-up routines
    }
};

void BM_ManagerShowDecision(benchmark::State& state) {
    World w;
    int64_t shown = 0;
    int64_t iteration = 0;
    const int64_t before = benchAllocations();
    for (auto _ : state) {
        shown += w.manager->showFull("full_default", 5, 0, 0, false, true, true, nullptr, true, false) ? 1 : 0;
        if (AdCallBack close = std::move(w.adapters[0]->shown)) close(AD_State::AD_CLOSE);
        if (++iteration % 4096 == 0) {
            state.PauseTiming();
            w.step(4.0);  // the 3 s watchdogs of the shows run
            state.ResumeTiming();
        }
    }
    if (shown != state.iterations()) state.SkipWithError("a decision did not show");
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(benchAllocations() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ManagerShowDecision);

void BM_ManagerRefusedDecision(benchmark::State& state) {
    World w;
    mygame::sdk::PlayerPrefsBase::Instance().setInt("key_mem_rm_ads", 1);
    int64_t refused = 0;
    const int64_t before = benchAllocations();
    for (auto _ : state)
        refused += w.manager->showFull("full_default", 5, 0, 0, false, true, true, nullptr, true, false) ? 0 : 1;
    if (refused != state.iterations()) state.SkipWithError("a decision was not refused");
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(benchAllocations() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ManagerRefusedDecision);

// The floor: the gate's comparisons and a walk over four entries, plain code.
struct PlainAd {
    int32_t key;
    bool loaded;
};

void BM_PlainShowDecision(benchmark::State& state) {
    std::vector<PlainAd> circle{{3, false}, {8, false}, {9, false}};
    std::vector<PlainAd> re{{0, true}};
    int64_t now = 1'000'000, tShow = 0, count = 1 << 30;
    int32_t idx = 0, guard = 0;
    bool removed = false;
    benchmark::DoNotOptimize(removed);
    for (auto _ : state) {
        now += 1;
        bool shown = false;
        if (!removed && guard == 0 && count > 0 && now - tShow >= 0) {
            for (size_t i = 0; i < circle.size() + re.size() && !shown; ++i) {
                const PlainAd& ad = i < circle.size() ? circle[(idx + i) % circle.size()] : re[i - circle.size()];
                if (i < circle.size()) idx = static_cast<int32_t>((idx + 1) % circle.size());
                if (ad.loaded) shown = true;
            }
        }
        if (shown) {
            --count;
            tShow = now;
        }
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(BM_PlainShowDecision);

class Summary : public BenchSummary {
    void summarize() override {
        const Run* show = result("BM_ManagerShowDecision");
        const Run* refused = result("BM_ManagerRefusedDecision");
        const Run* plain = result("BM_PlainShowDecision");
        if (!show || !refused || !plain) return;
        std::printf("\nshow decision: %.0f ns (%.1f allocations), %.0fx the plain floor of %.1f ns\n",
                    show->GetAdjustedRealTime(), counter("BM_ManagerShowDecision", "allocs"),
                    show->GetAdjustedRealTime() / plain->GetAdjustedRealTime(), plain->GetAdjustedRealTime());
        std::printf("refused decision: %.0f ns, %.2f allocations\n", refused->GetAdjustedRealTime(),
                    counter("BM_ManagerRefusedDecision", "allocs"));
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    return 0;
}
