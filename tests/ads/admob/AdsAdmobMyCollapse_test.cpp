// The AdMob adapter's collapsible and rectangle banners, its native collapsible and its banner clocks,
// over the real bridge and the scripted controller, with an ad manager that notes the banner calls the
// adapter makes of it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/orchestration/AdCfPlacement.h"
#include "platform/engine/Time.h"
#include "tests/ads/admob/AdmobAdapterWorld.h"

namespace {

using namespace admob_testing;
using mygame::sdk::AD_BANNER_POS;
using mygame::sdk::AdPlacementBanner;
using mygame::sdk::AdPlacementNative;
using mygame::sdk::App_Open_ad_Orien;

// The three unit ids of the walk, in list order. kA is also the default id of World::event, so an
// event sent without an id speaks for the top unit.
const std::string kA = "ca-app-pub-9/a";
const std::string kB = "ca-app-pub-9/b";
const std::string kC = "ca-app-pub-9/c";

// Notes the banner calls; the collapsible hide reaches the adapter as the real manager's does.
class BannerHelper : public testing_support::RecordingAdsHelper {
public:
    // Each call as text with its arguments, in call order. Tests compare the whole list, so an
    // extra call or a swapped order fails as surely as a wrong argument.
    std::vector<std::string> calls;
    // Null until World's constructor sets it; until then a collapsible hide is noted but not
    // passed on.
    AdsAdmobMy* admob = nullptr;

    // Records the call and does nothing else, so a fallback to the normal banner ends here and
    // sends no controller command. Enums are written as their integers and dxCenter loses its
    // fraction: 7.0f becomes "7".
    void showBanner(std::string placement, AD_BANNER_POS location, App_Open_ad_Orien orien, int flagCollapse,
                    int width, int maxH, float dxCenter, int dfFlagShow, int lvShow) override {
        calls.push_back("showBanner(" + placement + ", " + std::to_string(static_cast<int>(location)) + ", " +
                        std::to_string(static_cast<int>(orien)) + ", " + std::to_string(flagCollapse) + ", " +
                        std::to_string(width) + ", " + std::to_string(maxH) + ", " +
                        std::to_string(static_cast<int>(dxCenter)) + ", " + std::to_string(dfFlagShow) + ", " +
                        std::to_string(lvShow) + ")");
    }
    void hideBanner(int type, bool isOnlyBn) override {
        calls.push_back("hideBanner(" + std::to_string(type) + ", " + (isOnlyBn ? "true" : "false") + ")");
    }
    // Notes the call before passing it on, so its entry stands ahead of any call the adapter makes
    // in answer. Passing it on matters: the adapter's own shown marks are cleared by its hide, and
    // tests read them afterwards.
    void hideBannerCollapse(bool isDestroy) override {
        calls.push_back(std::string("hideBannerCollapse(") + (isDestroy ? "true" : "false") + ")");
        if (!admob) return;
        if (isDestroy) admob->destroyCollapseBanner();
        else admob->hideCollapseBanner();
    }
};

// One of the two banner formats that share the walk.
struct Format {
    const char* name;
    int32_t code;  // the controller's typeAds
    // The controller commands as the scripted controller records them; tests count and read them
    // through World::sent and World::ids.
    const char* loadMethod;
    const char* showMethod;
    const char* placement;
    std::function<void(AdsAdmobMy&, const std::string&, AdCallBack)> load;
    std::function<bool(AdsAdmobMy&, const std::string&, AdCallBack)> show;
    // Looks the record up again on each call. Tests replace the placement tables, so a pointer
    // kept across such a change would dangle.
    std::function<AdPlacementBanner*(AdsAdmobMy&)> record;
    // The format's reload clock as a pointer to member: -1 while stopped, 0 or more while running.
    // It is null in the native collapsible's Format, which therefore must not be used with code
    // that reads the clock.
    float AdsAdmobMy::*timer;
};

const Format kCl{"collapsible", 1, "loadBannerCl", "showBannerCl", "cl_home",
                 [](AdsAdmobMy& m, const std::string& p, AdCallBack cb) { m.loadCollapseBanner(p, cb); },
                 [](AdsAdmobMy& m, const std::string& p, AdCallBack cb) {
                     // Position 1, width 320 and centre offset 7 come back in kFallBack, so a
                     // change here has to be made there too.
                     return m.showCollapseBanner(p, 1, 320, 90, 7.0f, cb);
                 },
                 [](AdsAdmobMy& m) { return m.dicPLCl.find("cl_home"); }, &AdsAdmobMy::tShowBannerCl};
// Same shape as kCl with its own code, commands and table. The show takes a float width and one
// more offset, which the lambda fixes so that both formats can be driven by the same test body.
const Format kRect{"rectangle", 2, "loadBannerRect", "showBannerRect", "rect_home",
                   [](AdsAdmobMy& m, const std::string& p, AdCallBack cb) { m.loadRectBanner(p, cb); },
                   [](AdsAdmobMy& m, const std::string& p, AdCallBack cb) {
                       return m.showRectBanner(p, 1, 300.0f, 250, 7.0f, 3.0f, cb);
                   },
                   [](AdsAdmobMy& m) { return m.dicPLRect.find("rect_home"); }, &AdsAdmobMy::tShowBannerRect};
// Holds addresses, not copies: test bodies tell the formats apart with f == &kCl.
const Format* const kFormats[] = {&kCl, &kRect};

// The normal banner coming back, in the text form BannerHelper writes: placement cl_home, location
// 1, orientation 0, flagCollapse 0, width 320, maxH 90, dxCenter 7, dfFlagShow 1, lvShow -1.
const std::string kFallBack = "showBanner(cl_home, 1, 0, 0, 320, 90, 7, 1, -1)";

// The adapter with its bridge and the noting helper. Members are initialised in the order they are
// declared, and that order is needed: the adapter is made from helper, so helper has to stand
// before it.
struct World {
    BridgeWorld w;
    BannerHelper& helper = engine::GameObject::create("AdsHelper").addComponent<BannerHelper>();
    AdsAdmobMyBridge& bridge = w.add<AdsAdmobMyBridge>("bridge");
    AdsAdmobMy& admob = AdapterWorld::makeAdapter(helper);

    World() {
        const std::string units = kA + ";" + kB + ";" + kC;
        // A remote entry is the placement name, a number and the units, split by commas, with
        // semicolons between the units. The collapsible and the rectangle get three units and the
        // native collapsible two, so a pass of the latter runs out after two failures.
        helper.currConfig->adCfPlacementCollapse = "cl_home,-1," + units;
        helper.currConfig->adCfPlacementRect = "rect_home,-1," + units;
        helper.currConfig->adCfPlacementNattiveCl = "cl_home,-1," + kA + ";" + kB;
        helper.admob = &admob;
        helper.bnMaxH = 90;
        // The lists are written before this first frame because the tests look up their placements
        // straight after construction.
        step();
        // The remote lists were the first ones: no walk starts over for new units.
        admob.bnclisnew = admob.bnrectisnew = admob.bnntclisnew = false;
    }
    mygame::sdk::ObjectAdsCf& config() { return *helper.currConfig; }
    void step() { w.world.step(); }
    std::vector<JavaArgs> sent(const std::string& method) const { return controllerSent(w, method); }
    std::vector<std::string> ids(const std::string& method) const { return controllerLoadedIds(w, method); }
    void report(const std::string& method, JavaArgs args) { controllerReports(w, method, std::move(args)); }
    // Reports a controller event with the usual three arguments: format code, placement and unit
    // id. It runs no frame, so a test whose outcome is queued for the main thread has to call
    // step() itself.
    void event(const Format& f, const std::string& method, const std::string& id = kA) {
        report(method, {I(f.code), S(f.placement), S(id)});
    }
    // A load failure carries a fourth argument, the error text, so it cannot go through event().
    void failed(const Format& f, const std::string& id) {
        report("onLoadFail", {I(f.code), S(f.placement), S(id), S("no fill")});
    }
    // The collapsible on screen under a rule with flagShow `rule`, loaded from unit a while shown.
    void collapsibleOnScreen(int rule) {
        helper.getCfAdsPlacement("cl_home", rule);
        helper.memPlacementBn = helper.memPlacementCl = "cl_home";
        // The show comes before the loaded event on purpose: the record is then already marked
        // shown, so the load counts as an ad on screen and starts the clocks.
        kCl.show(admob, "cl_home", nullptr);
        event(kCl, "onLoaded");
    }
};

TEST(AdmobCollapseWalk, ALoadTriesEachUnitInOrderAndAPassThatRunsOutAnswersOnceWithoutARetry) {
    for (const Format* f : kFormats) {
        SCOPED_TRACE(f->name);
        World w;
        States s;
        f->load(w.admob, f->placement, s.cb());
        w.failed(*f, kA);
        w.failed(*f, kB);
        // The command for the next unit goes out while the failure is being reported; no frame has
        // run yet at this point.
        EXPECT_EQ(w.ids(f->loadMethod), (std::vector<std::string>{kA, kB, kC}));
        EXPECT_EQ(w.sent(f->loadMethod)[0].at(0), S(f->placement));
        w.failed(*f, kC);
        // The final answer is checked after a frame, unlike the move from unit to unit.
        w.step();
        EXPECT_EQ(s.got, (std::vector<AD_State>{AD_State::AD_LOAD_FAIL}));
        // Three seconds outlast the one-second retry that the interstitial and rewarded lines
        // make, so such a retry would show up here.
        w.w.world.advance(3.0);
        EXPECT_EQ(s.got.size(), 1u) << "no retry, no second answer";
        EXPECT_EQ(w.ids(f->loadMethod).size(), 3u);
        // The pass is over and the record no longer loads, so this report must neither start a
        // command nor answer the callback again.
        w.failed(*f, kC);
        w.step();
        EXPECT_EQ(s.got.size(), 1u) << "a late failure changes nothing";
    }
}

TEST(AdmobCollapseWalk, BusyAndLoadedRecordsAnswerEveryCallbackOnce) {
    for (const Format* f : kFormats) {
        SCOPED_TRACE(f->name);
        World w;
        States first, second, third, none;
        // The first load sends the command for unit a; the second finds the record loading and
        // only adds its callback, so one command answers two callers.
        f->load(w.admob, f->placement, first.cb());
        f->load(w.admob, f->placement, second.cb());  // joins the running pass
        EXPECT_EQ(w.ids(f->loadMethod).size(), 1u);
        w.event(*f, "onLoaded");
        EXPECT_EQ(first.got, (std::vector<AD_State>{AD_State::AD_LOAD_OK}));
        EXPECT_EQ(second.got, (std::vector<AD_State>{AD_State::AD_LOAD_OK}));
        // A loaded record loads again, from the top.
        w.failed(*f, kA);  // not loading: ignored
        // Puts the position at the last unit. Without a reset the next load would ask for unit c;
        // the second kA in the list below proves that it starts at the top.
        f->record(w.admob)->adECPM.idxCurrEcpm = 2;
        f->load(w.admob, f->placement, third.cb());
        EXPECT_EQ(w.ids(f->loadMethod), (std::vector<std::string>{kA, kA}));
        EXPECT_TRUE(f->record(w.admob)->isLoading);
        w.event(*f, "onLoaded");
        EXPECT_EQ(third.got, (std::vector<AD_State>{AD_State::AD_LOAD_OK}));
        // No placement: one AD_LOAD_FAIL at once.
        w.admob.dicPLCl = {};
        // Both tables are emptied so that no record is left for the unknown name to resolve to.
        w.admob.dicPLRect = {};
        f->load(w.admob, "nowhere", none.cb());
        // A second passes before the check, so a delayed second answer would be caught as well.
        w.w.world.advance(1.0);
        EXPECT_EQ(none.got, (std::vector<AD_State>{AD_State::AD_LOAD_FAIL}));
    }
}

TEST(AdmobCollapseWalk, ALoadedEventMarksTheUnitOfItsIdAndCountsAsShownWhenTheRecordIsMarkedShown) {
    for (const Format* f : kFormats) {
        SCOPED_TRACE(f->name);
        World w;
        // Nothing is loaded, so the show returns false, yet it marks the record shown and starts
        // the load at unit a. The loaded event further down relies on that mark.
        EXPECT_FALSE(f->show(w.admob, f->placement, nullptr));
        w.failed(*f, kA);
        // Unit a failed and b loaded, so the loaded mark and the show time must land on list[1]
        // while list[0] stays unmarked.
        w.event(*f, "onLoaded", kB);
        AdPlacementBanner* r = f->record(w.admob);
        EXPECT_FALSE(r->adECPM.list[0].isLoaded);
        EXPECT_TRUE(r->adECPM.list[1].isLoaded);
        EXPECT_GT(r->adECPM.list[1].timeShow, 0);
        EXPECT_TRUE(r->isRealShow);
        EXPECT_EQ(w.admob.*(f->timer), 0.0f) << "the reload clock starts";
        // Only the collapsible sets this flag; a rectangle on screen leaves it false.
        EXPECT_EQ(w.admob.isShowingCollapse, f == &kCl);
    }
}

TEST(AdmobCollapseShow, NothingLoadedSendsTheShowAndLoadsLoadedShowsAtOnce) {
    for (const Format* f : kFormats) {
        SCOPED_TRACE(f->name);
        World w;
        States s;
        // False means that no loaded ad was there, not that the show was dropped: the show command
        // is sent and a load starts too.
        EXPECT_FALSE(f->show(w.admob, f->placement, s.cb()));
        ASSERT_EQ(w.sent(f->showMethod).size(), 1u);
        const JavaArgs show = w.sent(f->showMethod)[0];
        EXPECT_EQ(show.at(0), S(f->placement));
        EXPECT_EQ(show.at(1), I(1));
        EXPECT_EQ(w.ids(f->loadMethod), (std::vector<std::string>{kA}));
        w.event(*f, "onLoaded");
        // A show that had to load answers AD_LOAD_OK once the ad arrives; a show that finds a
        // loaded ad answers AD_SHOW, as the next one does.
        EXPECT_EQ(s.got, (std::vector<AD_State>{AD_State::AD_LOAD_OK}));

        // Loaded while shown: the next show answers at once and does not reload (reload time 36000 s).
        States again;
        EXPECT_TRUE(f->show(w.admob, f->placement, again.cb()));
        EXPECT_EQ(again.got, (std::vector<AD_State>{AD_State::AD_SHOW}));
        EXPECT_EQ(w.sent(f->showMethod).size(), 2u);
        // A reload started by a show sends its command about 0.1 s later, so the count of loads is
        // worth checking only after some time has passed.
        w.w.world.advance(1.0);
        EXPECT_EQ(w.ids(f->loadMethod).size(), 1u);

        // After a destroy the marks stay but the banner is gone: the show loads again.
        if (f == &kCl) w.admob.destroyCollapseBanner();
        else w.admob.destroyRectBanner();
        States after;
        EXPECT_FALSE(f->show(w.admob, f->placement, after.cb()));
        // The new load is still running, so the caller has heard nothing yet.
        EXPECT_TRUE(after.got.empty());
        EXPECT_EQ(w.ids(f->loadMethod).size(), 2u);
    }
}

// A loaded unit whose timeShow is 0 is shown at once and replaced in the background. The show
// returns true and answers AD_SHOW, the record is marked loading in the same call, and the command
// for unit a follows 0.1 s later: two commands before the wait, three after it.
TEST(AdmobCollapseShow, AUnitThatNeverLoadedWhileShownIsReloadedByTheShowFromTheTop) {
    for (const Format* f : kFormats) {
        SCOPED_TRACE(f->name);
        World w;
        f->load(w.admob, f->placement, nullptr);
        w.failed(*f, kA);
        w.event(*f, "onLoaded", kB);  // not shown: timeShow stays 0
        States s;
        EXPECT_TRUE(f->show(w.admob, f->placement, s.cb()));
        EXPECT_EQ(s.got, (std::vector<AD_State>{AD_State::AD_SHOW}));
        EXPECT_TRUE(f->record(w.admob)->isLoading) << "loading from the start of the reload";
        EXPECT_EQ(w.ids(f->loadMethod).size(), 2u);
        w.w.world.advance(0.12);
        EXPECT_EQ(w.ids(f->loadMethod), (std::vector<std::string>{kA, kB, kA}));
    }
}

TEST(AdmobCollapseFallBack, ACollapsibleThatCannotLoadBringsTheNormalBannerBackOnlyWhenNobodyWaits) {
    struct Case {
        const char* name;
        // A waiting caller hears AD_LOAD_FAIL and decides for itself; the adapter then leaves the
        // banners alone.
        bool withCallback;
        bool onScreen;
        std::vector<std::string> calls;
        bool heardFail;
    };
    // The normal banner returns in the first case alone. There the collapsible is hidden first and
    // the banner shown after it, and the order of the two calls is part of what is checked.
    const Case cases[] = {
        {"no callback", false, false, {"hideBannerCollapse(false)", kFallBack}, false},
        {"the caller's callback", true, false, {}, true},
        {"a collapsible on screen", false, true, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        States s;
        if (c.onScreen) {
            w.collapsibleOnScreen(1);
            // The ad loaded while shown, so this show succeeds without loading; the reload that
            // fails is the explicit load after it.
            EXPECT_TRUE(kCl.show(w.admob, "cl_home", nullptr));
            w.admob.loadCollapseBanner("cl_home", nullptr);  // a reload that will fail
        } else {
            EXPECT_FALSE(kCl.show(w.admob, "cl_home", c.withCallback ? s.cb() : nullptr));
        }
        // Drops whatever the setup noted, so that the list holds just what the failed pass causes.
        w.helper.calls.clear();
        // Three failures in list order use up the three units and end the pass.
        for (const std::string& id : {kA, kB, kC}) w.failed(kCl, id);
        w.step();
        EXPECT_EQ(w.helper.calls, c.calls);
        EXPECT_EQ(!s.got.empty(), c.heardFail);
        w.w.world.advance(1.0);
        EXPECT_EQ(w.helper.calls.size(), c.calls.size()) << "asked once";
    }
}

// StatusClViewShow counts the open expansions: two opens give 2, the first close leaves 1 with the
// reload clock still stopped, the second gives 0 and starts it again. The rule flag then decides
// whether that last close also brings the normal banner back.
TEST(AdmobCollapseExpand, ExpansionsAreCountedUntilAClickAndTheRuleFlagDecidesWhatTheLastCloseDoes) {
    {
        SCOPED_TRACE("rule flag 1");
        World w;
        w.collapsibleOnScreen(1);
        w.config().timeAutoReloadBannerCl = 30;
        EXPECT_EQ(w.admob.flagChangecl2Nm, 1);
        w.event(kCl, "onShowed");  // Open
        w.event(kCl, "onShowed");
        EXPECT_EQ(w.admob.StatusClViewShow, 2);
        EXPECT_TRUE(w.helper.isBannerClExpand);
        EXPECT_EQ(w.admob.tShowBannerCl, -1.0f) << "no reload while expanded";
        EXPECT_EQ(eventCount("show_ads_banner_cletr"), 2);
        w.event(kCl, "onDismissed");  // Close
        EXPECT_EQ(w.admob.tShowBannerCl, -1.0f);
        w.event(kCl, "onDismissed");
        EXPECT_EQ(w.admob.StatusClViewShow, 0);
        EXPECT_FALSE(w.helper.isBannerClExpand);
        EXPECT_GE(w.admob.tShowBannerCl, 0.0f) << "all closed: the reload clock runs again";
        w.event(kCl, "onDismissed");
        EXPECT_EQ(w.admob.StatusClViewShow, 0) << "never below 0";
        // A click: later expansions are not counted.
        w.event(kCl, "onClick");
        // The click's work is queued for the main thread, so statusShowCl changes only once a
        // frame has run.
        w.step();
        EXPECT_EQ(w.admob.statusShowCl, 2);
        w.event(kCl, "onShowed");
        EXPECT_EQ(w.admob.StatusClViewShow, 0);
        // Under rule flag 1 neither the closes nor the click asked the manager for a banner.
        EXPECT_TRUE(w.helper.calls.empty());
    }
    {
        SCOPED_TRACE("rule flag 2");
        World w;
        w.collapsibleOnScreen(2);
        w.event(kCl, "onShowed");
        // One open and one close bring the count back to 0, and with rule flag 2 that swaps the
        // collapsible for the normal banner.
        w.event(kCl, "onDismissed");
        EXPECT_EQ(w.helper.calls, (std::vector<std::string>{"hideBannerCollapse(false)", kFallBack}));
        // The timed change is stopped too; left running, it would ask for the same swap a second
        // time.
        EXPECT_EQ(w.admob.tChangeCl2Nm, -1.0f);
        // Cleared by way of the helper: its hideBannerCollapse(false) calls the adapter's
        // hideCollapseBanner.
        EXPECT_FALSE(w.admob.dicPLCl.find("cl_home")->isShow);
    }
}

TEST(AdmobBannerClocks, ReloadsRunOnScaledFrameTimeOnlyWhenConfigured) {
    struct Case {
        const char* name;
        const Format* format;
        int reloadAfter;  // the configured time; -1 the default
        double scale;
        // Both are in unscaled seconds, and an `after` of -1 means that no reload may come at all.
        // At double speed 14.7 s make 29.4 s on the clock, short of the configured 30, and 15.3 s
        // make 30.6 s, past it.
        double before, after;  // no reload by `before` seconds, one by `after`
    };
    const Case cases[] = {
        {"collapsible default", &kCl, -1, 1.0, 100.0, -1.0},
        {"collapsible 30 s", &kCl, 30, 1.0, 29.5, 30.5},
        {"collapsible 30 s at double speed", &kCl, 30, 2.0, 14.7, 15.3},
        {"collapsible time stands still", &kCl, 30, 0.0, 100.0, -1.0},
        {"rectangle default", &kRect, -1, 1.0, 100.0, -1.0},
        {"rectangle 30 s", &kRect, 30, 1.0, 29.5, 30.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        if (c.format == &kCl) w.config().timeAutoReloadBannerCl = c.reloadAfter;
        else w.config().timeAutoReloadBanner = c.reloadAfter;
        w.helper.memPlacementCl = "cl_home";
        w.helper.memPlacementRect = "rect_home";
        c.format->show(w.admob, c.format->placement, nullptr);
        // The ad comes from unit b, so the walk stands at the second unit. A reload that went on
        // from there would not ask for unit a, which the list below requires.
        w.failed(*c.format, kA);
        w.event(*c.format, "onLoaded", kB);  // loaded while shown, from unit b
        engine::Time::setTimeScale(c.scale);
        w.w.world.advance(c.before);
        EXPECT_EQ(w.ids(c.format->loadMethod).size(), 2u) << "no reload yet";
        if (c.after > 0) {
            double waited = c.before;
            // Goes on frame by frame and stops at the one that fires the clock. A single long
            // advance would run past the 0.1 s gap in which the record is loading but no command
            // has been sent.
            while (w.admob.*(c.format->timer) >= 0.0f && waited < c.after) {
                w.step();
                waited += 1.0 / 60.0;
            }
            EXPECT_EQ(w.admob.*(c.format->timer), -1.0f) << "fired by " << c.after << " s";
            EXPECT_TRUE(c.format->record(w.admob)->isLoading) << "loading at once";
            EXPECT_EQ(w.ids(c.format->loadMethod).size(), 2u) << "the attempt comes 0.1 s later";
            w.w.world.advance(0.12);
            EXPECT_EQ(w.ids(c.format->loadMethod), (std::vector<std::string>{kA, kB, kA})) << "from the top unit";
            EXPECT_EQ(w.admob.*(c.format->timer), -1.0f) << "stopped until the new banner loads";
            // Only the new ad starts the clock again, so a slow load cannot be overtaken by
            // another reload.
            w.event(*c.format, "onLoaded");
            EXPECT_GE(w.admob.*(c.format->timer), 0.0f);
        }
        // The time scale is global. It is put back so that later cases and tests run at normal
        // speed; the loop uses EXPECT checks, which do not return early and skip this line.
        engine::Time::setTimeScale(1.0);
    }
}

TEST(AdmobBannerClocks, ACollapsibleWithRuleFlagTwoGivesWayToTheNormalBannerAfterItsTime) {
    World w;
    w.collapsibleOnScreen(2);  // timeChangeCl2Banner: 15 by default
    // 14.8 s is just short of the 15 s limit; the next 0.4 s bring the total to 15.2 s and the
    // swap happens.
    w.w.world.advance(14.8);
    EXPECT_TRUE(w.helper.calls.empty());
    w.w.world.advance(0.4);
    EXPECT_EQ(w.helper.calls, (std::vector<std::string>{"hideBannerCollapse(false)", kFallBack}));
    EXPECT_EQ(w.admob.tChangeCl2Nm, -1.0f);
    w.w.world.advance(30.0);
    // The two calls are the hide and the show of one swap; 30 more seconds add none.
    EXPECT_EQ(w.helper.calls.size(), 2u) << "once per show cycle";
}

TEST(AdmobNativeCollapsible, LoadShowImpressionAndTheLoadsThatFollow) {
    World w;
    // Only the code and the placement are used, by event() and failed(). The functions are empty
    // and would throw if called, and the clock pointer is null.
    const Format ntcl{"native collapsible", 6, "loadNativeCl", "showNativeCl", "cl_home", {}, {}, {}, nullptr};
    w.helper.bnOrien = App_Open_ad_Orien::Orien_Landscape;
    w.helper.isNtclCloseWhenClick = 1;
    EXPECT_FALSE(w.admob.showNtCl("cl_home", 1, 320, 0.0f, true, nullptr));
    EXPECT_TRUE(w.w.world.log().contains("admobmy ntcl showNtCl not loaded, flag show and load"));
    ASSERT_EQ(w.sent("showNativeCl").size(), 1u);
    EXPECT_EQ(w.sent("showNativeCl")[0].at(5), B(true)) << "closes when clicked";
    ASSERT_EQ(w.sent("loadNativeCl").size(), 1u);
    EXPECT_EQ(w.sent("loadNativeCl")[0].at(2), I(1)) << "the manager's orientation";
    States joined;
    // Joins the load that the show above started, so it sends no command of its own and is
    // answered when unit b loads.
    w.admob.loadNtCl("cl_home", joined.cb());
    w.failed(ntcl, kA);
    w.event(ntcl, "onLoaded", kB);
    EXPECT_EQ(joined.got, (std::vector<AD_State>{AD_State::AD_LOAD_OK}));
    States loaded;
    // Differs from the collapsible and rectangle banners, where a load on a loaded record starts a
    // new walk: here the callback is answered and the list stays at a, b.
    w.admob.loadNtCl("cl_home", loaded.cb());
    EXPECT_EQ(loaded.got, (std::vector<AD_State>{AD_State::AD_LOAD_OK})) << "a loaded record answers at once";
    EXPECT_EQ(w.ids("loadNativeCl"), (std::vector<std::string>{kA, kB}));

    // From here on the controller accepts the show, so showNtCl can return true.
    w.w.java.answer(kController, "showNativeCl", true);
    EXPECT_TRUE(w.admob.showNtCl("cl_home", 1, 320, 0.0f, true, nullptr));
    EXPECT_EQ(w.ids("loadNativeCl").size(), 2u);
    // The impression, not the show, spends the ad. The next show still returns true, and it starts
    // a load from unit a to replace the spent one.
    w.event(ntcl, "onImpresstion");
    EXPECT_FALSE(w.admob.dicPLNativeCl.find("cl_home")->isloaded) << "used up";
    EXPECT_TRUE(w.admob.showNtCl("cl_home", 1, 320, 0.0f, true, nullptr));
    EXPECT_TRUE(w.w.world.log().contains("admobmy ntcl showNtCl has loaded, load new and show pre"));
    EXPECT_EQ(w.ids("loadNativeCl"), (std::vector<std::string>{kA, kB, kA}));

    // The pass runs out: the waiting callback hears AD_LOAD_FAIL once.
    States failing;
    // Joins the load which that last show began at unit a, so two failures are enough to run the
    // two-unit list out.
    w.admob.loadNtCl("cl_home", failing.cb());
    w.failed(ntcl, kA);
    w.failed(ntcl, kB);
    w.w.world.advance(1.0);
    EXPECT_EQ(failing.got, (std::vector<AD_State>{AD_State::AD_LOAD_FAIL}));
    w.admob.dicPLNativeCl = {};
    States none;
    w.admob.loadNtCl("nowhere", none.cb());
    EXPECT_EQ(none.got, (std::vector<AD_State>{AD_State::AD_LOAD_FAIL}));
}

TEST(AdmobNativeCollapsible, TwoOverAVisibleBannerBringItBackOnlyAfterBothClosed) {
    World w;
    const Format ntcl{"native collapsible", 6, "loadNativeCl", "showNativeCl", "cl_home", {}, {}, {}, nullptr};
    std::vector<AD_State> relayed;
    auto sub = mygame::sdk::AdsHelper::CB4BnCl().subscribe(
        [&](std::string, AD_State state) { relayed.push_back(state); });
    // The state the returning banner is built from: bn_home, BOTTOM written as 1, width 320 and
    // offset 7 appear in the expected showBanner text, where 90 equals the bnMaxH that World sets.
    w.helper.isShowBanner = true;
    w.helper.memPlacementBn = "bn_home";
    w.helper.bnPos = AD_BANNER_POS::BOTTOM;
    w.admob.bnClWidth = 320;
    w.admob.bnClDxCenter = 7.0f;
    w.event(ntcl, "onShowed");
    w.event(ntcl, "onShowed");
    EXPECT_EQ(w.helper.ntclCountShowing, 2);
    EXPECT_EQ(w.helper.statusShowBannerAfterCloseNtCl, 1);
    // Each open hides the banner, so two opens note two hides even though the first already took
    // it off the screen.
    EXPECT_EQ(w.helper.calls, (std::vector<std::string>{"hideBanner(0, true)", "hideBanner(0, true)"}));
    w.helper.calls.clear();
    w.event(ntcl, "onDismissed");
    EXPECT_TRUE(w.helper.calls.empty());
    w.event(ntcl, "onDismissed");
    EXPECT_EQ(w.helper.calls, (std::vector<std::string>{"showBanner(bn_home, 1, 0, 0, 320, 90, 7, 1, -1)"}));
    EXPECT_EQ(w.helper.ntclCountShowing, 0);
    EXPECT_EQ(w.helper.statusShowBannerAfterCloseNtCl, 0);
    // A close with nothing open keeps the count at 0 and does not show the banner again, but
    // subscribers still hear it, which is why three closes are relayed for two opens.
    w.event(ntcl, "onDismissed");
    EXPECT_EQ(w.helper.ntclCountShowing, 0) << "never below 0";
    EXPECT_EQ(w.helper.calls.size(), 1u);
    EXPECT_EQ(relayed, (std::vector<AD_State>{AD_State::AD_SHOW, AD_State::AD_SHOW, AD_State::AD_CLOSE,
                                              AD_State::AD_CLOSE, AD_State::AD_CLOSE}));
}

TEST(AdmobCollapseHide, HidesClearTheShownMarksAndDestroysAlsoTheLoadedOne) {
    struct Case {
        const char* name;
        std::function<void(AdsAdmobMy&)> run;
        const Format* format;
        // Whether the record's isloaded is cleared as well; a plain hide keeps the ad for a later
        // show.
        bool unloads;
        const char* command;
    };
    // Destroying the rectangle sends the same hideBannerRect command as hiding it; the two differ
    // in what happens to the adapter's loaded mark.
    const Case cases[] = {
        {"hide collapsible", [](AdsAdmobMy& m) { m.hideCollapseBanner(); }, &kCl, false, "hideBannerCl"},
        {"destroy collapsible", [](AdsAdmobMy& m) { m.destroyCollapseBanner(); }, &kCl, true, "destroyBannerCl"},
        {"hide rectangle", [](AdsAdmobMy& m) { m.hideRectBanner(); }, &kRect, false, "hideBannerRect"},
        {"destroy rectangle", [](AdsAdmobMy& m) { m.destroyRectBanner(); }, &kRect, true, "hideBannerRect"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        c.format->show(w.admob, c.format->placement, nullptr);
        w.event(*c.format, "onLoaded");
        c.run(w.admob);
        const AdPlacementBanner* r = c.format->record(w.admob);
        EXPECT_FALSE(r->isShow);
        EXPECT_FALSE(r->isRealShow);
        EXPECT_EQ(r->isloaded, !c.unloads);
        // The unit's own mark outlives even a destroy, so it does not prove that an ad can be
        // shown; the record's isloaded does.
        EXPECT_TRUE(r->adECPM.list[0].isLoaded) << "unit marks stay";
        EXPECT_EQ(w.sent(c.command).size(), 1u);
        EXPECT_FALSE(w.admob.isShowingCollapse);
    }
    // The native collapsible has no Case because its record has another type; its hide is checked
    // in a fresh world.
    World w;
    w.admob.showNtCl("cl_home", 1, 320, 0.0f, true, nullptr);
    w.admob.hideNtCl();
    EXPECT_FALSE(w.admob.dicPLNativeCl.find("cl_home")->isShow);
    EXPECT_EQ(w.sent("hideNativeCl").size(), 1u);
}

TEST(AdmobCollapsePaid, PaidEventsReportTheirFormatCode) {
    struct Case {
        int32_t code;
        const char* typeAds;
        const char* counter;
    };
    // The controller's code is not always the reported one: 1 and 2 pass through unchanged, while
    // 6 is reported as typeAds=12.
    for (const Case c : {Case{1, "typeAds=1", "show_ads_bn_cl_0"}, Case{2, "typeAds=2", "show_ads_bn_rect_0"},
                         Case{6, "typeAds=12", "show_ads_nt_cl"}}) {
        SCOPED_TRACE(c.typeAds);
        World w;
        w.report("onPaidEvent", {I(c.code), S("cl_home"), S(kA), I(1), S("USD"), L(4242)});
        EXPECT_TRUE(w.w.world.log().contains(std::string(c.typeAds) + ", adunitId=" + kA +
                                             ", precisionType=1, currencyCode=USD valueMicros=4242"));
        EXPECT_EQ(eventCount(c.counter), 1);
    }
}

}  // namespace
