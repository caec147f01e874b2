// The AdMob adapter's in-scene natives over a scripted mobile ads service: shows that load and hand the
// ad over on a later queue pass, the memory and its lookup order, the waiting views (one load each,
// served in the order they asked, released while loading), the free pool that never destroys an ad on
// screen, the waterfall, and the paid events.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ads/admob/AdsNativeAdmob.h"
#include "ads/orchestration/AdsNativeObject.h"
#include "platform/engine/GameObject.h"
#include "tests/ads/admob/AdmobAdapterWorld.h"
#include "tests/support/ScriptedMobileAds.h"

namespace {

using namespace admob_testing;
using mygame::sdk::AdsNativeAdmob;
using mygame::sdk::AdsNativeObject;
using vendor::mobileads::NativeAd;

const std::string kA = "ca-app-pub-9/nt-a";
const std::string kB = "ca-app-pub-9/nt-b";
const std::string kC = "ca-app-pub-9/nt-c";
const std::string kDefaultUnit = "ca-app-pub-0000000000000000/1000000007";

// A view that draws nothing but notes what it was given. With `adapter` set it does what the real view
// does first: it releases itself through the adapter, then stores the ad in its bound record.
class View : public AdsNativeObject {
public:
    void pushNative2View(const std::string& placement, std::shared_ptr<NativeAd> ad, AdCallBack cb) override {
        if (adapter) adapter->freeNative(this);
        if (adNative) adNative->nativeAd = ad;
        placements.push_back(placement);
        pushes.push_back(ad);
        gameObject().setActive(true);
        if (cb) cb(answer);
    }
    std::shared_ptr<NativeAd> current() const { return pushes.empty() ? nullptr : pushes.back(); }

    AdsAdmobMy* adapter = nullptr;
    AD_State answer = AD_State::AD_LOAD_OK;
    std::vector<std::string> placements;
    std::vector<std::shared_ptr<NativeAd>> pushes;
};

// The remote in-scene native placement "nt_home" with the units a, b, c (and its twin "nt_home_more"),
// beside the built-in "nt_default" and "nt_default_more".
struct NtWorld : AdapterWorld {
    testing_support::InstalledMobileAds sdk;

    explicit NtWorld(const std::string& remote = "nt_home,1," + kA + ";" + kB + ";" + kC, int32_t type = 0) {
        config().adCfPlacementNative = remote;
        admob.adsType = type;  // a second line (type 1) builds no tables
        step();
    }
    View& view(bool releasesAtDisplay = true) {
        View& v = engine::GameObject::create("native view").addComponent<View>();
        if (releasesAtDisplay) v.adapter = &admob;
        return v;
    }
    // A load nobody waits for, filled at once: its ad lands in the memory of `placement`.
    std::shared_ptr<NativeAd> toMemory(const std::string& placement) {
        admob.loadNative(placement, nullptr, nullptr);
        auto ad = sdk->fill(sdk->loadCount() - 1);
        step();
        return ad;
    }
    size_t inMemory(const std::string& placement) const {
        auto found = admob.dicMemNew.find(placement);
        return found == admob.dicMemNew.end() ? 0 : found->second->listAdNativeNew.size();
    }
    // Whether the record of `ad` is in the in-use list, the free pool.
    bool inUse(const std::shared_ptr<NativeAd>& ad) const { return holds(admob.listAdNativeUse, ad); }
    bool inFree(const std::shared_ptr<NativeAd>& ad) const { return holds(admob.listAdNativeFree, ad); }
    static bool holds(const std::vector<std::shared_ptr<AdsNativeAdmob>>& list, const std::shared_ptr<NativeAd>& ad) {
        return std::any_of(list.begin(), list.end(), [&](const auto& r) { return r->nativeAd == ad; });
    }
    // Shows an ad in `v` through a load filled at once, and runs the hand-over.
    std::shared_ptr<NativeAd> showLoaded(View& v, bool refresh = false) {
        admob.showNative("nt_home", &v, refresh, nullptr);
        auto ad = sdk->fill(sdk->loadCount() - 1);
        step();
        step();
        return ad;
    }
};

TEST(AdmobInSceneNative, AShowWithAnEmptyMemoryHidesTheViewUnlessRefreshingAndTheAdArrivesAfterTheQueuePass) {
    for (bool refresh : {false, true}) {
        SCOPED_TRACE(refresh ? "refresh" : "first show");
        NtWorld w;
        View& v = w.view();
        States s;
        EXPECT_FALSE(w.admob.showNative("nt_home", &v, refresh, s.cb()));
        EXPECT_EQ(v.gameObject().activeSelf(), refresh);
        EXPECT_EQ(w.sdk->units(), std::vector<std::string>{kA});
        EXPECT_TRUE(w.admob.getPlNt("nt_home")->isLoading);

        auto ad = w.sdk->fill(0);
        w.step();  // the loaded event reaches the main thread: the record is bound, the hand-over queued
        EXPECT_TRUE(v.pushes.empty());
        ASSERT_TRUE(v.adNative);
        EXPECT_EQ(v.adNative->nativeAd, ad);
        EXPECT_FALSE(w.admob.getPlNt("nt_home")->isLoading);
        w.step();
        EXPECT_EQ(v.pushes, std::vector<std::shared_ptr<NativeAd>>{ad});
        EXPECT_EQ(v.placements, std::vector<std::string>{"nt_home"});
        EXPECT_EQ(s.got, std::vector<AD_State>{AD_State::AD_LOAD_OK});
        EXPECT_TRUE(v.gameObject().activeSelf());
        EXPECT_TRUE(w.inUse(ad));
        EXPECT_EQ(v.adNative->adUnitId, kA);
        EXPECT_TRUE(v.adNative->isLoaded);
        EXPECT_FALSE(w.inFree(ad)) << "the release at display keeps the record being shown";
    }
}

TEST(AdmobInSceneNative, AShowTakesFromTheFirstNonEmptyMemoryInLookupOrderAndAnswersOnceWithTheViewsResult) {
    struct Case {
        const char* name;
        std::vector<std::string> filled;  // memories given one ad each, in this order
        std::string shown;                // the placement asked for
        std::string taken;                // the memory whose ad it gets
        const char* line;
    };
    const Case cases[] = {
        {"own name first", {"nt_default", "nt_home_more", "nt_home"}, "nt_home", "nt_home", " admobmy getNativeMem"},
        {"then its twin", {"nt_default", "nt_default_more", "nt_home_more"}, "nt_home", "nt_home_more",
         " admobmy getNativeMem from placement more"},
        {"then the default twin", {"nt_default", "nt_default_more"}, "nt_home", "nt_default_more",
         " admobmy getNativeMem from PLNtDefault more"},
        {"any name falls to the default", {"nt_default"}, "nt_other", "nt_default",
         " admobmy getNativeMem from PLNtDefault"},
    };
    for (const Case& c : cases) {
        for (AD_State viewAnswer : {AD_State::AD_LOAD_OK, AD_State::AD_LOAD_FAIL}) {
            SCOPED_TRACE(std::string(c.name) + " " + mygame::sdk::toString(viewAnswer));
            NtWorld w;
            std::shared_ptr<NativeAd> expected;
            for (const std::string& p : c.filled) {
                auto ad = w.toMemory(p);
                if (p == c.taken) expected = ad;
            }
            const size_t loads = w.sdk->loadCount();
            View& v = w.view();
            v.answer = viewAnswer;
            States s;
            w.admob.showNative(c.shown, &v, false, s.cb());
            EXPECT_EQ(v.pushes, std::vector<std::shared_ptr<NativeAd>>{expected}) << "at once, without a queue pass";
            EXPECT_EQ(s.got, std::vector<AD_State>{viewAnswer});
            EXPECT_EQ(w.inMemory(c.taken), 0u);
            EXPECT_EQ(w.sdk->loadCount(), loads) << "nothing new is loaded";
            EXPECT_TRUE(w.w.world.log().contains("ads native " + c.shown + c.line));
            w.w.world.advance(1.0);
            EXPECT_EQ(s.got.size(), 1u);
        }
    }
}

TEST(AdmobInSceneNative, AMemoryKeepsItsThreeNewestAdsAndOneRefillOfTheDefaultTwinAtATime) {
    NtWorld w;
    std::vector<std::shared_ptr<NativeAd>> ads;
    for (int i = 0; i < 4; ++i) ads.push_back(w.toMemory("nt_home"));
    EXPECT_EQ(w.inMemory("nt_home"), 3u);
    EXPECT_TRUE(ads[0]->isDestroyed());
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(ads[i]->isDestroyed());

    // Once the default twin's memory exists, a load that fed a view and found it empty refills it, 3 s
    // later, once however many such loads there are.
    w.toMemory("nt_default_more");
    View& other = w.view();
    w.admob.showNative("nt_x", &other, false, nullptr);  // takes the default twin's ad: it is empty now
    const size_t before = w.sdk->loadCount();
    View& a = w.view();
    View& b = w.view();
    w.admob.showNative("nt_none", &a, false, nullptr);
    w.admob.showNative("nt_none", &b, false, nullptr);
    ASSERT_EQ(w.sdk->loadCount(), before + 2);
    w.sdk->fill(before);
    w.sdk->fill(before + 1);
    w.step();
    w.w.world.advance(2.9);
    EXPECT_EQ(w.sdk->loadCount(), before + 2);
    w.w.world.advance(0.2);
    ASSERT_EQ(w.sdk->loadCount(), before + 3);
    EXPECT_EQ(w.sdk->units().back(), kDefaultUnit);
    w.sdk->fill(before + 2);
    w.step();
    EXPECT_EQ(w.inMemory("nt_default_more"), 1u);
}

TEST(AdmobInSceneNative, ASecondLoadForAWaitingViewIsIgnored) {
    NtWorld w;
    View& v = w.view();
    States first, second;
    w.admob.showNative("nt_home", &v, false, first.cb());
    w.admob.loadNative("nt_home", &v, second.cb());
    w.admob.showNative("nt_home", &v, true, second.cb());
    EXPECT_EQ(w.sdk->loadCount(), 1u);
    EXPECT_EQ(w.admob.dicAdsNative.size(), 1u);
    EXPECT_TRUE(w.w.world.log().contains("admobmy loadNative has in wait load"));
    w.sdk->fill(0);
    w.w.world.advance(0.1);
    EXPECT_EQ(v.pushes.size(), 1u);
    EXPECT_EQ(first.got, std::vector<AD_State>{AD_State::AD_LOAD_OK});
    EXPECT_TRUE(second.got.empty());
}

TEST(AdmobInSceneNative, ReleasedAdsGoToAFreePoolOfThreeAndAnAdOnScreenIsNeverDestroyed) {
    NtWorld w;
    View& v = w.view();
    std::vector<std::shared_ptr<NativeAd>> ads;
    for (int i = 0; i < 6; ++i) {
        ads.push_back(w.showLoaded(v, true));  // refreshes: the view stays on screen throughout
        ASSERT_EQ(v.current(), ads.back());
        EXPECT_FALSE(ads.back()->isDestroyed()) << "shown " << i;
        EXPECT_TRUE(w.inUse(ads.back()));
        EXPECT_FALSE(w.inFree(ads.back()));
        EXPECT_LE(w.admob.listAdNativeFree.size(), 3u);
    }
    EXPECT_EQ(w.admob.listAdNativeUse.size(), 1u);
    ASSERT_EQ(w.admob.listAdNativeFree.size(), 3u);
    EXPECT_TRUE(ads[0]->isDestroyed());
    EXPECT_TRUE(ads[1]->isDestroyed());
    for (int i = 2; i < 5; ++i) EXPECT_TRUE(w.inFree(ads[i])) << i;

    // A released view's ad joins the pool once; a second release does nothing.
    w.admob.freeNative(&v);
    EXPECT_TRUE(w.admob.listAdNativeUse.empty());
    EXPECT_EQ(w.admob.listAdNativeFree.size(), 3u);
    EXPECT_TRUE(w.inFree(ads[5]));
    EXPECT_TRUE(ads[2]->isDestroyed());
    w.admob.freeNative(&v);
    EXPECT_EQ(w.admob.listAdNativeFree.size(), 3u);
    EXPECT_FALSE(ads[3]->isDestroyed());
}

TEST(AdmobInSceneNative, AnAdOnScreenIsNeverHandedToAnotherViewOnlyAReleasedOneStandsIn) {
    NtWorld w;
    View& shown = w.view();
    auto onScreen = w.showLoaded(shown);
    View& next = w.view();
    States s;
    w.admob.showNative("nt_home", &next, false, s.cb());
    EXPECT_FALSE(next.adNative);
    EXPECT_FALSE(next.gameObject().activeSelf()) << "with an empty pool a new view waits hidden";
    EXPECT_TRUE(s.got.empty());
    EXPECT_EQ(shown.adNative->nativeAd, onScreen);

    // With a released record in the pool, that one stands in (AD_LOAD_FROM_EXIST) while a new ad loads,
    // and goes back to the pool once the new ad is drawn.
    w.admob.freeNative(&shown);
    View& third = w.view();
    States t;
    w.admob.showNative("nt_home", &third, false, t.cb());
    EXPECT_EQ(t.got, std::vector<AD_State>{AD_State::AD_LOAD_FROM_EXIST});
    ASSERT_TRUE(third.adNative);
    EXPECT_EQ(third.adNative->nativeAd, onScreen);
    EXPECT_FALSE(third.gameObject().activeSelf());
    EXPECT_TRUE(w.admob.listAdNativeFree.empty());
    ASSERT_EQ(w.sdk->loadCount(), 3u);
    auto forNext = w.sdk->fill(1);
    auto fresh = w.sdk->fill(2);
    w.w.world.advance(0.1);
    EXPECT_EQ(next.pushes, std::vector<std::shared_ptr<NativeAd>>{forNext});
    EXPECT_EQ(third.pushes, std::vector<std::shared_ptr<NativeAd>>{fresh});
    EXPECT_EQ(t.got, (std::vector<AD_State>{AD_State::AD_LOAD_FROM_EXIST, AD_State::AD_LOAD_OK}));
    EXPECT_TRUE(w.inFree(onScreen));
    EXPECT_TRUE(w.inUse(fresh));
}

TEST(AdmobInSceneNative, TheWaterfallTriesEachUnitOnceAndOnlyAWaitingViewHearsTheFailure) {
    for (bool withView : {true, false}) {
        SCOPED_TRACE(withView ? "a view waits" : "nobody waits");
        NtWorld w;
        View& v = w.view();
        States s;
        w.admob.loadNative("nt_home", withView ? &v : nullptr, s.cb());
        for (size_t i = 0; i < 3; ++i) {
            ASSERT_EQ(w.sdk->loadCount(), i + 1);
            w.sdk->fail(i, "No fill.");
            w.step();
        }
        w.w.world.advance(1.0);
        EXPECT_EQ(w.sdk->units(), (std::vector<std::string>{kA, kB, kC}));
        EXPECT_EQ(s.got, withView ? std::vector<AD_State>{AD_State::AD_LOAD_FAIL} : std::vector<AD_State>{});
        EXPECT_TRUE(w.admob.dicAdsNative.empty());
        EXPECT_FALSE(w.admob.getPlNt("nt_home")->isLoading);
        EXPECT_TRUE(w.w.world.log().contains("admobmy HandleAdFailedToLoad=No fill."));
    }
    // A unit that fills after two failures serves the waiting view.
    NtWorld w;
    View& v = w.view();
    States s;
    w.admob.showNative("nt_home", &v, false, s.cb());
    w.sdk->fail(0);
    w.step();
    w.sdk->fail(1);
    w.step();
    auto ad = w.sdk->fill(2);
    w.w.world.advance(0.1);
    EXPECT_EQ(v.pushes, std::vector<std::shared_ptr<NativeAd>>{ad});
    EXPECT_EQ(v.adNative->adUnitId, kC);
    EXPECT_EQ(s.got, std::vector<AD_State>{AD_State::AD_LOAD_OK});

}

TEST(AdmobInSceneNative, WithoutAPlacementALoadOrShowFailsAtOnce) {
    NtWorld w("", 1);
    View& v = w.view();
    States load, show;
    w.admob.loadNative("nt_home", &v, load.cb());
    w.admob.showNative("nt_home", &v, false, show.cb());
    EXPECT_EQ(load.got, std::vector<AD_State>{AD_State::AD_LOAD_FAIL});
    EXPECT_EQ(show.got, std::vector<AD_State>{AD_State::AD_LOAD_FAIL});
    EXPECT_EQ(w.sdk->loadCount(), 0u);
    States none;
    w.admob.showNative("nt_home", nullptr, false, none.cb());
    EXPECT_EQ(none.got, std::vector<AD_State>{AD_State::AD_LOAD_FAIL});
}

TEST(AdmobInSceneNative, WaitingViewsAreServedInTheOrderTheyAskedWhateverLoadAnswersFirst) {
    NtWorld w;
    View& a = w.view();
    View& b = w.view();
    View& c = w.view();
    States sa, sb, sc;
    w.admob.showNative("nt_home", &a, false, sa.cb());
    w.admob.showNative("nt_home", &b, false, sb.cb());
    w.admob.showNative("nt_home", &c, false, sc.cb());
    ASSERT_EQ(w.sdk->loadCount(), 3u);
    auto first = w.sdk->fill(2);   // c's loader answers first
    w.w.world.advance(0.1);
    auto second = w.sdk->fill(0);  // then a's
    w.w.world.advance(0.1);
    auto third = w.sdk->fill(1);
    w.w.world.advance(0.1);
    EXPECT_EQ(a.pushes, std::vector<std::shared_ptr<NativeAd>>{first});
    EXPECT_EQ(b.pushes, std::vector<std::shared_ptr<NativeAd>>{second});
    EXPECT_EQ(c.pushes, std::vector<std::shared_ptr<NativeAd>>{third});
    for (States* s : {&sa, &sb, &sc}) EXPECT_EQ(s->got, std::vector<AD_State>{AD_State::AD_LOAD_OK});
    EXPECT_TRUE(w.admob.dicAdsNative.empty());
}

TEST(AdmobInSceneNative, AViewReleasedOrGoneBeforeItsAdArrivesLeavesTheAdInMemory) {
    enum class When { ReleasedWhileLoading, ReleasedBeforeHandOver, DestroyedBeforeHandOver };
    for (When when : {When::ReleasedWhileLoading, When::ReleasedBeforeHandOver, When::DestroyedBeforeHandOver}) {
        SCOPED_TRACE(static_cast<int>(when));
        NtWorld w;
        View& v = w.view();
        States s;
        w.admob.showNative("nt_home", &v, false, s.cb());
        if (when == When::ReleasedWhileLoading) {
            w.admob.freeNative(&v);
            EXPECT_TRUE(w.admob.dicAdsNative.empty());
            EXPECT_TRUE(w.w.world.log().contains("admobmy freeNative ad free in list wait"));
        }
        auto ad = w.sdk->fill(0);
        w.step();
        if (when == When::ReleasedBeforeHandOver) w.admob.freeNative(&v);
        if (when == When::DestroyedBeforeHandOver) engine::destroy(v.gameObject());
        w.w.world.advance(0.1);
        if (when != When::DestroyedBeforeHandOver) {
            EXPECT_TRUE(v.pushes.empty());
        }
        EXPECT_TRUE(s.got.empty());
        EXPECT_EQ(w.inMemory("nt_home"), 1u);
        EXPECT_TRUE(w.admob.listAdNativeUse.empty());
        EXPECT_FALSE(ad->isDestroyed());
        // The next show takes it at once.
        View& next = w.view();
        w.admob.showNative("nt_home", &next, false, nullptr);
        EXPECT_EQ(next.pushes, std::vector<std::shared_ptr<NativeAd>>{ad});
    }
}

TEST(AdmobInSceneNative, PaidEventsAreReportedUnderTheNativeIdAndCountedAndClicksReachTheSdk) {
    NtWorld w;
    w.admob.nativeId = "ca-app-pub-9/native-id";
    View& v = w.view();
    auto ad = w.showLoaded(v);
    w.sdk->recordImpression(ad);  // the built-in simulation: 1500 micros, USD, estimated
    ASSERT_TRUE(w.sdk->waitIdle());
    w.step();
    // The in-scene line reports the SDK's value times 1000.
    EXPECT_TRUE(w.w.world.log().contains("ads native admobmy HandleNativeAdPaidEvent v=1500000-USD-1"));
    EXPECT_TRUE(w.w.world.log().contains("typeAds=4, adunitId=ca-app-pub-9/native-id, precisionType=1, "
                                         "currencyCode=USD valueMicros=1500000"));
    EXPECT_EQ(eventCount("show_ads_nt"), 1);
    EXPECT_EQ(eventCount("show_ads_nt_0"), 1);
    EXPECT_TRUE(w.w.world.log().contains("ads native nt_home admobmy HandleNativeAdImpression id=" + kA));

    w.sdk->recordClick(ad);
    ASSERT_TRUE(w.sdk->waitIdle());
    w.step();
    for (const char* what : {"HandleNativeAdClicked", "HandleNativeAdOpening", "HandleNativeAdClosed"})
        EXPECT_TRUE(w.w.world.log().contains("ads native nt_home admobmy " + std::string(what) + " id=" + kA)) << what;
}

TEST(AdmobInSceneNative, AnAdArrivingAfterTheAdapterIsGoneIsDestroyed) {
    // Loaded while the adapter ends: the event is queued in its last frame and runs after it is freed.
    {
        NtWorld w;
        w.admob.loadNative("nt_home", nullptr, nullptr);
        auto loader = w.sdk->loader(0);
        auto late = vendor::mobileads::MobileAds::makeAd(loader, 99);
        bool raised = false;
        w.w.world.engine().addFrameHook(engine::FramePhase::PostLateUpdate, [&] {
            if (raised) return;
            raised = true;
            loader->raiseLoaded(late);
        });
        auto inMem = w.toMemory("nt_default");
        EXPECT_FALSE(inMem->isDestroyed());
        engine::destroy(w.admob.gameObject());
        w.w.world.advance(0.1);
        ASSERT_TRUE(raised);
        EXPECT_TRUE(late->isDestroyed());
        EXPECT_TRUE(inMem->isDestroyed()) << "the adapter's memory ends with it";
    }
    // Bound to a waiting view, with the hand-over still queued.
    {
        NtWorld w;
        View& v = w.view();
        w.admob.showNative("nt_home", &v, false, nullptr);
        auto ad = w.sdk->fill(0);
        w.step();
        engine::destroy(w.admob.gameObject());
        w.w.world.advance(0.1);
        EXPECT_TRUE(v.pushes.empty());
        EXPECT_TRUE(ad->isDestroyed());
    }
}

}  // namespace
