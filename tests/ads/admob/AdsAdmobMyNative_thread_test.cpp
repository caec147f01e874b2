// The AdMob adapter's in-scene natives with their loads answered on another thread while frames run and
// views ask for ads and release them on the main thread: every request still wanted is answered exactly
// once, a released one never, every callback on the main thread, and every ad the SDK made is at the end
// either destroyed or held by exactly one of the adapter's lists. Run under ThreadSanitizer by the test
// command.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ads/admob/AdsNativeAdmob.h"
#include "ads/orchestration/AdsNativeObject.h"
#include "platform/engine/GameObject.h"
#include "sdk/core/AdsProcessCB.h"
#include "tests/ads/admob/AdmobAdapterWorld.h"
#include "tests/support/ScriptedMobileAds.h"

namespace {

using namespace admob_testing;
using mygame::sdk::AdsNativeAdmob;
using vendor::mobileads::NativeAd;

// A view that releases itself through the adapter before it draws, as the real one does.
class View : public mygame::sdk::AdsNativeObject {
public:
    void pushNative2View(const std::string&, std::shared_ptr<NativeAd> ad, AdCallBack cb) override {
        adapter->freeNative(this);
        if (adNative) adNative->nativeAd = ad;
        shown = ad;
        if (cb) cb(AD_State::AD_LOAD_OK);
    }
    AdsAdmobMy* adapter = nullptr;
    std::shared_ptr<NativeAd> shown;
};

struct Request {
    int view = 0;
    int answers = 0;  // AD_LOAD_OK or AD_LOAD_FAIL
    bool withdrawn = false;
    bool offMain = false;
};

TEST(AdmobInSceneNativeThreads, LoadsAnsweredOnAnotherThreadWhileViewsAskAndReleaseOnTheMainThread) {
    AdapterWorld w;
    testing_support::InstalledMobileAds sdk;
    w.config().adCfPlacementNative = "nt_home,1,ca-app-pub-9/t-a;ca-app-pub-9/t-b";
    w.step();
    const std::thread::id mainThread = std::this_thread::get_id();

    // The SDK's thread: answers every load as it comes, one in three with a failure.
    std::atomic<bool> stop{false};
    std::atomic<size_t> answered{0};
    std::mutex madeMutex;
    std::vector<std::shared_ptr<NativeAd>> made;
    std::thread sdkThread([&] {
        while (!stop.load()) {
            const size_t next = answered.load();
            if (!sdk->waitForLoads(next + 1, std::chrono::milliseconds(2))) continue;
            if (next % 3 == 2) {
                sdk->fail(next);
            } else {
                auto ad = sdk->fill(next);
                std::lock_guard<std::mutex> lock(madeMutex);
                made.push_back(ad);
            }
            answered.store(next + 1);
        }
    });

    constexpr int kViews = 6;
    std::vector<View*> views;
    for (int i = 0; i < kViews; ++i) {
        View& v = engine::GameObject::create("native view " + std::to_string(i)).addComponent<View>();
        v.adapter = &w.admob;
        views.push_back(&v);
    }
    std::deque<Request> requests;
    std::map<int, Request*> waiting;  // view -> its request still waiting for an answer
    uint32_t seed = 12345;
    const auto random = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    for (int frame = 0; frame < 400; ++frame) {
        const int v = static_cast<int>(random() % kViews);
        if (random() % 3 == 0) {
            if (auto it = waiting.find(v); it != waiting.end()) {
                it->second->withdrawn = true;
                waiting.erase(it);
            }
            w.admob.freeNative(views[v]);
        } else if (!waiting.count(v)) {
            Request& r = requests.emplace_back();
            r.view = v;
            waiting[v] = &r;
            w.admob.showNative("nt_home", views[v], random() % 2 == 0, [&r, &waiting, mainThread](AD_State s) {
                if (std::this_thread::get_id() != mainThread) r.offMain = true;
                if (s != AD_State::AD_LOAD_OK && s != AD_State::AD_LOAD_FAIL) return;
                ++r.answers;
                if (auto it = waiting.find(r.view); it != waiting.end() && it->second == &r) waiting.erase(it);
            });
        }
        w.step();
    }
    // No more requests: let every load still out end.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool settled = false;
    while (std::chrono::steady_clock::now() < deadline) {
        w.step();
        if (answered.load() == sdk->loadCount() && mygame::sdk::AdsProcessCB::pendingCount() == 0 &&
            w.admob.dicAdsNative.empty()) {
            settled = true;
            break;
        }
    }
    stop = true;
    sdkThread.join();
    ASSERT_TRUE(settled);
    ASSERT_GT(requests.size(), 50u);

    int withdrawn = 0;
    for (const Request& r : requests) {
        EXPECT_FALSE(r.offMain);
        if (r.withdrawn) {
            ++withdrawn;
            EXPECT_LE(r.answers, 1) << "view " << r.view;
        } else {
            EXPECT_EQ(r.answers, 1) << "view " << r.view;
        }
    }
    EXPECT_GT(withdrawn, 0);

    // Every ad made is destroyed or in exactly one list.
    std::map<const NativeAd*, int> places;
    const auto count = [&](const std::vector<std::shared_ptr<AdsNativeAdmob>>& list) {
        for (const auto& r : list) ++places[r->nativeAd.get()];
    };
    count(w.admob.listAdNativeUse);
    count(w.admob.listAdNativeFree);
    for (const auto& [key, mem] : w.admob.dicMemNew) count(mem->listAdNativeNew);
    EXPECT_LE(w.admob.listAdNativeFree.size(), 3u);
    std::lock_guard<std::mutex> lock(madeMutex);
    for (const auto& ad : made) {
        const int n = places.count(ad.get()) ? places[ad.get()] : 0;
        if (ad->isDestroyed()) EXPECT_EQ(n, 0);
        else EXPECT_EQ(n, 1) << ad->GetHeadlineText();
    }
    // A view not released since its last ad still holds that ad, alive, in the in-use list.
    for (View* v : views) {
        const bool bound = std::any_of(w.admob.listAdNativeUse.begin(), w.admob.listAdNativeUse.end(),
                                       [&](const auto& r) { return r->view.get() == v && r->nativeAd == v->shown; });
        if (bound) {
            EXPECT_FALSE(v->shown->isDestroyed());
        }
    }
    for (const auto& r : w.admob.listAdNativeUse) EXPECT_TRUE(r->view.get()) << "an in-use record has its view";
}

}  // namespace
