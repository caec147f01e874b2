// The AdMob adapter's app-open ads over the real bridge and the scripted controller: the placement
// names, the waterfall walked in order with its retry, readiness that never answers 2, the states of a
// show reported once and in order, the delayed show behind the wait overlay, and the paid events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/core/SDKManager.h"
#include "tests/ads/admob/AdmobAdapterWorld.h"

namespace {

using namespace admob_testing;
using mygame::sdk::SDKManager;

// The set-up text lists these units as a, b, c, and the tests compare recorded loads against that
// order, so the constants are told apart by value and not only by name.
const std::string kA = "ca-app-pub-9/a";
const std::string kB = "ca-app-pub-9/b";
const std::string kC = "ca-app-pub-9/c";
constexpr int32_t kOpenCode = 7;  // the controller's code of the app-open format

// The app-open placement "openad_home" with the units a, b, c (a and b high priority), and a session
// manager for the wait overlay.
struct OpenWorld : AdapterWorld {
    // This initialiser runs after the AdapterWorld base is built and before the constructor body,
    // so the engine exists when the object is created and the session is present for the first
    // step.
    SDKManager& session = engine::GameObject::create("SDKManager").addComponent<SDKManager>();
    explicit OpenWorld(const std::string& remote = "openad_home,1," + kA + ";" + kB + ";" + kC) {
        // The list has to be in place before the step, because the adapter builds its tables from
        // the configuration during that step. In the default text the 1 is the index of the last
        // high-priority unit, which makes a (0) and b (1) high and c (2) not.
        config().adCfPlacementOpen = remote;
        step();
    }
    // Unit ids of the load commands sent so far, in sending order, so one comparison checks both
    // which units were tried and their sequence.
    std::vector<std::string> ids() const { return loadedIds("loadOpenAd"); }
    // The placement passed here is the name of the record, such as "openad_home", and not the name
    // the caller asked for, because the load command carries the record's name.
    void loaded(const std::string& pl, const std::string& id) { report("onLoaded", {I(kOpenCode), S(pl), S(id)}); }
    void failed(const std::string& pl, const std::string& id) {
        report("onLoadFail", {I(kOpenCode), S(pl), S(id), S("no fill")});
    }
    // A failed show carries a fourth argument with the error text, while the other events end
    // after the unit id. The unit is fixed to a, so this fits a show that follows loadHome.
    void event(const std::string& method) {
        if (method == "onShowFail") report(method, {I(kOpenCode), S("openad_home"), S(kA), S("show error")});
        else report(method, {I(kOpenCode), S("openad_home"), S(kA)});
    }
    // The first unit answers at once, so the walk stops at a, and s receives AD_LOAD_OK.
    void loadHome(States& s) {
        admob.loadOpenAd("full_home", s.cb());
        loaded("openad_home", kA);
    }
};

TEST(AdmobOpenAd, APlacementNameFindsItsAppOpenRecordOrTheDefault) {
    struct Case {
        const char* asked;
        const char* found;
    };
    // "full_home" and the bare "home" both lead to "openad_home". "full_splash" and "other" have
    // no app-open record of their own in this world, so they end at the built-in "openad_default".
    const Case cases[] = {
        {"full_home", "openad_home"}, {"openad_home", "openad_home"}, {"home", "openad_home"},
        {"full_splash", "openad_default"}, {"other", "openad_default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        // A new world for each name keeps the count below at exactly one command, with no load
        // left under way by the case before.
        OpenWorld w;
        States s;
        w.admob.loadOpenAd(c.asked, s.cb());
        ASSERT_EQ(w.sent("loadOpenAd").size(), 1u);
        EXPECT_EQ(w.sent("loadOpenAd")[0].at(0), S(c.found));
    }
}

TEST(AdmobOpenAd, EachUnitIsTriedInOrderThenTheLoadFailsAfterTheRetry) {
    OpenWorld w;
    States s;
    w.admob.loadOpenAd("full_home", s.cb());
    // Each failure makes the adapter ask for the next unit: a fails and b is sent, b fails and c
    // is sent. After c there is nothing left to ask, and the caller hears nothing until the retry
    // wait is over.
    w.failed("openad_home", kA);
    w.failed("openad_home", kB);
    w.failed("openad_home", kC);
    EXPECT_EQ(w.ids(), (std::vector<std::string>{kA, kB, kC}));
    // A load asked during the retry wait joins the walk.
    States joined;
    // The second name leads to the same record, so this caller is added to the walk in progress
    // and gets the same single failure.
    w.admob.loadOpenAd("openad_home", joined.cb());
    // The two advances bracket a wait of about one second: at 0.9 s nobody has been answered, and
    // at 1.1 s both callers have.
    w.w.world.advance(0.9);
    EXPECT_TRUE(s.got.empty());
    w.w.world.advance(0.2);
    EXPECT_EQ(s.got, (std::vector<AD_State>{AD_State::AD_LOAD_FAIL}));
    EXPECT_EQ(joined.got, (std::vector<AD_State>{AD_State::AD_LOAD_FAIL}));
    // The count is still three, so neither the joined load nor the end of the wait sent another
    // command.
    EXPECT_EQ(w.ids().size(), 3u);
    EXPECT_EQ(w.admob.getOpenAdLoaded("full_home"), 0);
}

TEST(AdmobOpenAd, AnAdFromAHighPriorityUnitStillAnswersOne) {
    OpenWorld w;
    States s;
    w.loadHome(s);
    EXPECT_EQ(s.got, (std::vector<AD_State>{AD_State::AD_LOAD_OK}));
    // Unit a has index 0, within the high-priority range that ends at 1, yet readiness is the
    // plain 1.
    EXPECT_EQ(w.admob.getOpenAdLoaded("full_home"), 1);
}

TEST(AdmobOpenAd, AUnitThatIsNotAnAdmobUnitIsSkipped) {
    // The first id lacks the "ca-app-pub-" start, so the first command is already for b, with no
    // failure report needed to move on. The -1 means that no unit is high priority.
    OpenWorld w("openad_home,-1,bad-unit-1;" + kB);
    States s;
    w.admob.loadOpenAd("full_home", s.cb());
    EXPECT_EQ(w.ids(), (std::vector<std::string>{kB}));
    w.loaded("openad_home", kB);
    EXPECT_EQ(s.got, (std::vector<AD_State>{AD_State::AD_LOAD_OK}));
}

// An immediate show: what the controller reports reaches the caller once, in order, and the end of the
// show asks the ad manager for the interstitial preload under the app-open name 2 s later.
TEST(AdmobOpenAd, EveryStateOfAShowReachesTheCallerOnceAndInOrder) {
    struct Case {
        const char* what;
        std::vector<const char*> events;
        std::vector<AD_State> states;
    };
    // The impression event adds no state of its own, so three events give two states. After a
    // failed show the later close adds nothing, because the failure has already ended the show.
    const Case cases[] = {
        {"shown and closed", {"onShowed", "onImpresstion", "onDismissed"}, {AD_State::AD_SHOW, AD_State::AD_CLOSE}},
        {"failed, then a stray close", {"onShowFail", "onDismissed"}, {AD_State::AD_SHOW_FAIL}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenWorld w;
        w.helper.isFullLoadWhenClose = true;
        States load, shown;
        w.loadHome(load);
        // The accepting answer must be scripted before the call, since an immediate show asks the
        // controller inside showOpenAd and returns its result.
        w.w.java.answer(kController, "showOpenAd", true);
        ASSERT_TRUE(w.admob.showOpenAd("full_home", false, false, shown.cb()));
        EXPECT_EQ(w.sent("showOpenAd"), (std::vector<JavaArgs>{{S("openad_home")}}));
        // This call comes before any event is reported, so an accepted show blocks another from
        // that moment and not only from onShowed.
        EXPECT_FALSE(w.admob.showOpenAd("full_home", false, false, nullptr)) << "showing";
        for (const char* e : c.events) w.event(e);
        w.step();
        EXPECT_EQ(shown.got, c.states);
        // The ad is spent in both cases: a show that the controller accepted and then failed
        // leaves nothing ready either.
        EXPECT_EQ(w.admob.getOpenAdLoaded("full_home"), 0);
        // Just past the 2 s delay of the preload request.
        w.w.world.advance(2.1);
        ASSERT_FALSE(w.helper.preloads.empty());
        EXPECT_EQ(w.helper.preloads[0].operation, "loadFull4ThisTurn");
        EXPECT_EQ(w.helper.preloads[0].placement, "openad_home");
    }
}

TEST(AdmobOpenAd, ADelayedShowWaitsBehindTheOverlayAndReportsARefusal) {
    // The refused case scripts no answer and relies on the controller's unscripted reply counting
    // as a refusal.
    for (bool accepts : {false, true}) {
        SCOPED_TRACE(accepts ? "accepted" : "refused");
        OpenWorld w;
        States load, first, second;
        w.loadHome(load);
        if (accepts) w.w.java.answer(kController, "showOpenAd", true);
        // True here means the show was taken on, not that it was accepted: the controller is asked
        // after the wait, so a refusal can reach the caller only through the callback.
        EXPECT_TRUE(w.admob.showOpenAd("full_home", true, true, first.cb()));
        EXPECT_TRUE(w.admob.isOpenAd2);
        EXPECT_TRUE(w.sent("showOpenAd").empty()) << "not asked yet";
        EXPECT_GT(w.session.isShowWaitShowfull, 0) << "the overlay is up";
        // The second caller is turned away by the return value alone, and its callback stays
        // silent, as checked after the wait.
        EXPECT_FALSE(w.admob.showOpenAd("full_home", true, true, second.cb())) << "held for the first";
        w.w.world.advance(0.15);
        EXPECT_EQ(w.sent("showOpenAd").size(), 1u);
        EXPECT_EQ(w.session.isShowWaitShowfull, 0) << "the overlay is gone";
        EXPECT_TRUE(second.got.empty());
        if (accepts) {
            EXPECT_TRUE(first.got.empty());
            w.event("onShowed");
            w.event("onDismissed");
            w.step();
            EXPECT_EQ(first.got, (std::vector<AD_State>{AD_State::AD_SHOW, AD_State::AD_CLOSE}));
        } else {
            // The refusal is reported as soon as the wait ends, with no event from the controller.
            EXPECT_EQ(first.got, (std::vector<AD_State>{AD_State::AD_SHOW_FAIL}));
            // Unlike an accepted show that later fails, a refusal does not use up the ad, so
            // readiness remains 1.
            EXPECT_EQ(w.admob.getOpenAdLoaded("full_home"), 1) << "the ad stays";
            // The showing mark has to come down as well, or the record would still count as being
            // on screen.
            EXPECT_FALSE(w.admob.dicPLOpenAd.find("openad_home")->getShowing());
            w.event("onDismissed");
            w.step();
            EXPECT_EQ(first.got.size(), 1u) << "a refused show reports nothing more";
        }
    }
}

TEST(AdmobOpenAd, PaidEventsReportTypeTenAndCountOnlyAFirstShow) {
    for (bool isShow2 : {false, true}) {
        SCOPED_TRACE(isShow2 ? "second show" : "first show");
        OpenWorld w;
        // The flag is set directly, without running a show, so the paid event is the only source
        // of the counted events.
        w.admob.isOpenAd2 = isShow2;
        w.report("onPaidEvent", {I(kOpenCode), S("openad_home"), S(kA), I(2), S("EUR"), L(4200)});
        EXPECT_TRUE(w.w.world.log().contains("typeAds=10, adunitId=" + kA + ", precisionType=2, currencyCode=EUR valueMicros=4200"));
        // The revenue line is logged for both kinds of show, but a second show adds to none of the
        // three impression counters.
        const int expected = isShow2 ? 0 : 1;
        for (const char* name : {"show_ads_total_imp", "show_ads_full_imp", "show_ads_full_imp_0_oad"})
            EXPECT_EQ(eventCount(name), expected) << name;
    }
}

}  // namespace
