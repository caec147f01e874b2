// The AdMob adapter's interstitial and rewarded lines over the real bridge and the scripted controller:
// the waterfall walked in order with its retry, busy records, the states of a show reported once and in
// order, the high-priority answer, the reward before the close, and the paid events.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/ads/admob/AdmobAdapterWorld.h"

namespace {

using namespace admob_testing;
using mygame::sdk::AdPlacementFull;

// The ids have the form of AdMob unit ids because the adapter checks it: an id such as
// "bad-unit-1" counts as a failed attempt and sends no command.
const std::string kA = "ca-app-pub-9/a";
const std::string kB = "ca-app-pub-9/b";
const std::string kC = "ca-app-pub-9/c";

// One of the two lines: its controller code and commands, and the adapter's operations.
struct Line {
    const char* name;
    int32_t typeAds;
    const char* loadMethod;
    const char* showMethod;
    const char* clearMethod;
    // Points to the remote config string this line reads, so that LineWorld can fill in the right
    // one without knowing which line it tests.
    std::string mygame::sdk::ObjectAdsCf::*remote;
    std::function<void(AdsAdmobMy&, const std::string&, AdCallBack)> load;
    std::function<bool(AdsAdmobMy&, const std::string&, float, AdCallBack)> show;
    // The answer is graded: 0 for no ad, 1 for an ad from an ordinary unit, 2 for one from a
    // high-priority unit.
    std::function<int(AdsAdmobMy&, const std::string&)> loaded;
    std::function<void(AdsAdmobMy&, const std::string&)> clear;
    // Looks up a record by its exact name and follows no fallback, unlike the load, show and
    // readiness calls.
    std::function<AdPlacementFull*(AdsAdmobMy&, const std::string&)> record;
    const char* defaultName;
};

const Line kFull{"interstitial", 4, "loadFull", "showFull", "clearCurrFull", &mygame::sdk::ObjectAdsCf::adCfPlacementFull,
                 [](AdsAdmobMy& m, const std::string& p, AdCallBack cb) { m.loadFull(p, cb); },
                 [](AdsAdmobMy& m, const std::string& p, float d, AdCallBack cb) { return m.showFull(p, false, d, cb); },
                 [](AdsAdmobMy& m, const std::string& p) { return m.getFullLoaded(p); },
                 [](AdsAdmobMy& m, const std::string& p) { m.clearCurrFull(p); },
                 [](AdsAdmobMy& m, const std::string& p) { return m.dicPLFull.find(p); }, "full_default"};
const Line kGift{"rewarded", 5, "loadGift", "showGift", "clearCurrGift", &mygame::sdk::ObjectAdsCf::adCfPlacementGift,
                 [](AdsAdmobMy& m, const std::string& p, AdCallBack cb) { m.loadGift(p, cb); },
                 [](AdsAdmobMy& m, const std::string& p, float d, AdCallBack cb) { return m.showGift(p, d, cb); },
                 [](AdsAdmobMy& m, const std::string& p) { return m.getGiftLoaded(p); },
                 [](AdsAdmobMy& m, const std::string& p) { m.clearCurrGift(p); },
                 [](AdsAdmobMy& m, const std::string& p) { return m.dicPLGift.find(p); }, "gift_default"};
// Holds addresses so that a test can tell the lines apart with line == &kFull.
const Line* const kLines[] = {&kFull, &kGift};

// A world whose line has the remote placement "pl_home" with the units a, b, c and priority 1.
struct LineWorld : AdapterWorld {
    const Line& line;
    // The number after the name is the priority: with 1, the units at index 0 and 1 are high and
    // the unit at index 2 is not. Tests pass their own string for bad ids or an empty list.
    explicit LineWorld(const Line& l, const std::string& remote = "pl_home,1," + kA + ";" + kB + ";" + kC) : line(l) {
        // The base world is already built here, so the new list is written into its config and the
        // frame after it lets the adapter take the list in.
        config().*line.remote = remote;
        step();
    }
    std::vector<std::string> ids() const { return loadedIds(line.loadMethod); }
    // Takes the placement name, since a load may have ended up on another record, such as
    // full_default, and the report has to name that one.
    void loaded(const std::string& pl, const std::string& id) { report("onLoaded", {I(line.typeAds), S(pl), S(id)}); }
    void failed(const std::string& pl, const std::string& id) {
        report("onLoadFail", {I(line.typeAds), S(pl), S(id), S("no fill")});
    }
    void event(const std::string& method, const std::string& pl) {
        // A show failure carries a fourth argument, the error text; the other show events carry
        // three.
        if (method == "onShowFail") report(method, {I(line.typeAds), S(pl), S("u"), S("show error")});
        else report(method, {I(line.typeAds), S(pl), S("u")});
    }
    // "pl_home" loaded from its unit `index` (the ones before it failed).
    void loadAt(int index, States& s) {
        line.load(admob, "pl_home", s.cb());
        const std::string units[] = {kA, kB, kC};
        // For index 2 this fails a and b, so the running walk stands at c when the loaded event
        // for c arrives.
        for (int i = 0; i < index; ++i) failed("pl_home", units[i]);
        loaded("pl_home", units[index]);
    }
};

// Three failures send three commands and then start a one-second wait. At 0.98 s nobody has heard
// anything; at 1.03 s the wait is over and the caller gets its single AD_LOAD_FAIL, without a
// further command to the controller.
TEST(AdmobAdapterWalk, EachUnitIsTriedInOrderThenTheLastOnceMoreAfterOneSecondThenTheLoadFails) {
    for (const Line* line : kLines) {
        SCOPED_TRACE(line->name);
        LineWorld w(*line);
        States s;
        line->load(w.admob, "pl_home", s.cb());
        w.failed("pl_home", kA);
        w.failed("pl_home", kB);
        EXPECT_EQ(w.ids(), (std::vector<std::string>{kA, kB, kC}));
        EXPECT_EQ(w.sent(line->loadMethod)[0].at(0), S("pl_home")) << "the record's own name";
        w.failed("pl_home", kC);
        w.w.world.advance(0.98);
        EXPECT_TRUE(s.got.empty()) << "nothing before the second";
        w.w.world.advance(0.05);
        EXPECT_EQ(s.got, (std::vector<AD_State>{AD_State::AD_LOAD_FAIL}));
        EXPECT_EQ(w.ids().size(), 3u) << "toTryLoad 1: no fourth command";
        w.w.world.advance(3.0);
        EXPECT_EQ(s.got.size(), 1u);
        // The record has to be free again; one still marked loading would take in later callers
        // without starting a walk for them.
        EXPECT_FALSE(line->record(w.admob, "pl_home")->isLoading);
    }
}

// The answer of getFullLoaded/getGiftLoaded for an ad loaded from each unit (priority 1: units 0 and 1
// are high), and what a clear then does.
TEST(AdmobAdapterWalk, AnAdFromAHighPriorityUnitAnswersTwoAndAClearDropsOnlyTheOthers) {
    struct Case {
        int unit;
        int answer;
    };
    for (const Line* line : kLines) {
        // With priority 1, units 0 and 1 answer 2 and unit 2 answers 1. The clear then drops the
        // ad from unit 2, so its answer falls to 0 and one command is sent, while an ad from a
        // high unit stays at 2 and no command goes out.
        for (const Case c : {Case{0, 2}, Case{1, 2}, Case{2, 1}}) {
            SCOPED_TRACE(std::string(line->name) + " unit " + std::to_string(c.unit));
            LineWorld w(*line);
            States s;
            w.loadAt(c.unit, s);
            EXPECT_EQ(s.got, (std::vector<AD_State>{AD_State::AD_LOAD_OK}));
            EXPECT_EQ(line->loaded(w.admob, "pl_home"), c.answer);
            line->clear(w.admob, "pl_home");
            EXPECT_EQ(line->loaded(w.admob, "pl_home"), c.answer == 1 ? 0 : 2);
            EXPECT_EQ(w.sent(line->clearMethod).size(), c.answer == 1 ? 1u : 0u);
        }
    }
}

TEST(AdmobAdapterWalk, AClearSendsTheNameOfTheRecordItDrops) {
    LineWorld w(kFull);
    States s;
    kFull.load(w.admob, "full_levelend", s.cb());  // falls back to "full_default"
    // The id is read back from the command that was sent, because full_default has its own units,
    // which this test does not set.
    w.loaded("full_default", w.ids().at(0));
    kFull.clear(w.admob, "full_levelend");
    // The controller knows the ad by the name it was loaded under, so a clear that sent
    // "full_levelend" would miss it.
    EXPECT_EQ(w.sent("clearCurrFull"), (std::vector<JavaArgs>{{S("full_default")}}));
    EXPECT_EQ(kFull.loaded(w.admob, "full_default"), 0);
}

// A load for a record that is busy never starts a second walk and is answered once.
TEST(AdmobAdapterWalk, ALoadForABusyRecordIsAnsweredOnceWithoutASecondWalk) {
    struct Case {
        const char* what;
        // Gets the first caller's States so that the load that makes the record busy can be
        // answered, and checked, apart from the one that joins it.
        std::function<void(LineWorld&, States&)> busy;  // leaves "pl_home" busy
        std::function<void(LineWorld&)> end;            // ends the running load, if any
        std::vector<AD_State> first, joined;
    };
    // What the second caller hears depends on the state: the outcome of the running load in the
    // first two cases, AD_LOAD_OK at once for a loaded ad, and AD_LOAD_FAIL when the loaded ad is
    // already being shown.
    const std::vector<Case> cases = {
        {"loading", [](LineWorld& w, States& s) { w.line.load(w.admob, "pl_home", s.cb()); },
         [](LineWorld& w) { w.loaded("pl_home", kA); }, {AD_State::AD_LOAD_OK}, {AD_State::AD_LOAD_OK}},
        {"in the retry wait",
         [](LineWorld& w, States& s) {
             w.line.load(w.admob, "pl_home", s.cb());
             w.failed("pl_home", kA);
             w.failed("pl_home", kB);
             // The third failure starts the one-second wait before the last try; the record counts
             // as loading throughout, so a new load joins instead of walking.
             w.failed("pl_home", kC);
         },
         [](LineWorld& w) { w.w.world.advance(1.1); }, {AD_State::AD_LOAD_FAIL}, {AD_State::AD_LOAD_FAIL}},
        {"loaded", [](LineWorld& w, States& s) { w.loadAt(0, s); }, [](LineWorld&) {}, {AD_State::AD_LOAD_OK},
         {AD_State::AD_LOAD_OK}},
        {"loaded and showing",
         [](LineWorld& w, States& s) {
             w.loadAt(0, s);
             // The controller refuses shows by default, and a refused show would end at once
             // instead of leaving the record showing.
             w.w.java.answer(kController, w.line.showMethod, true);
             ASSERT_TRUE(w.line.show(w.admob, "pl_home", 0.0f, nullptr));
         },
         [](LineWorld&) {}, {AD_State::AD_LOAD_OK}, {AD_State::AD_LOAD_FAIL}},
    };
    for (const Line* line : kLines) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(line->name) + ": " + c.what);
            LineWorld w(*line);
            States first, joined;
            c.busy(w, first);
            // Taken before the second load and compared at the end, so any command that load
            // causes is noticed, whatever number the busy state needed.
            const size_t commands = w.ids().size();
            line->load(w.admob, "pl_home", joined.cb());
            w.step();
            // Ends the load only after the second caller has joined; the other way round the
            // record would no longer be busy.
            c.end(w);
            EXPECT_EQ(first.got, c.first);
            EXPECT_EQ(joined.got, c.joined);
            EXPECT_EQ(w.ids().size(), commands) << "no second walk";
        }
    }
}

TEST(AdmobAdapterWalk, AUnitThatIsNotAnAdmobUnitCountsAsAFailedAttempt) {
    for (const Line* line : kLines) {
        SCOPED_TRACE(line->name);
        {
            LineWorld w(*line, "pl_home,-1,bad-unit-1;" + kB);
            States s;
            line->load(w.admob, "pl_home", s.cb());
            // The bad id is skipped within the same load call: the first command the controller
            // sees is already the one for b, with no frame or failure report between.
            EXPECT_EQ(w.ids(), (std::vector<std::string>{kB}));
            w.loaded("pl_home", kB);
            EXPECT_EQ(s.got, (std::vector<AD_State>{AD_State::AD_LOAD_OK}));
        }
        {
            LineWorld w(*line, "pl_home,-1,bad-unit-1;bad-unit-2");
            States s;
            line->load(w.admob, "pl_home", s.cb());
            // Even with no usable id the walk goes through its one-second wait before the final
            // try, so the failure is checked after 1.1 s.
            w.w.world.advance(1.1);
            EXPECT_TRUE(w.ids().empty());
            EXPECT_EQ(s.got, (std::vector<AD_State>{AD_State::AD_LOAD_FAIL}));
        }
    }
}

// The ids here have three characters and are dropped when the list is read, which leaves a record
// without units. Such a load fails at once, with no one-second wait, unlike a list whose ids are
// kept but are not AdMob units.
TEST(AdmobAdapterWalk, APlacementWithoutUnitsRefusesLoadsAndShows) {
    for (const Line* line : kLines) {
        SCOPED_TRACE(line->name);
        LineWorld w(*line, "pl_home,1,abc;def");  // no id longer than 3 characters
        ASSERT_TRUE(line->record(w.admob, "pl_home")->adECPM.list.empty());
        States s;
        line->load(w.admob, "pl_home", s.cb());
        EXPECT_EQ(s.got, (std::vector<AD_State>{AD_State::AD_LOAD_FAIL}));
        // The show is turned down by its return value; no command goes to the controller on the
        // way.
        EXPECT_FALSE(line->show(w.admob, "pl_home", 0.0f, s.cb()));
        EXPECT_TRUE(w.ids().empty());
    }
}

TEST(AdmobAdapterWalk, ANewListDuringTheWalkRestartsItAtTheHighestFloor) {
    LineWorld w(kFull);
    States s;
    kFull.load(w.admob, "pl_home", s.cb());
    w.failed("pl_home", kA);  // now at unit 1
    w.config().adCfPlacementFull = "pl_home,1," + kA + ";" + kB + ";" + kC + ";ca-app-pub-9/d";
    // Reads the changed config in the middle of a walk. The running load is not cut off; fullisnew
    // is set and waits for the next failure.
    w.admob.checkFloorInitRemote();
    ASSERT_TRUE(w.admob.fullisnew);
    // With the old list this failure would lead to c. The flag sends the walk back to a instead
    // and is cleared, so the next failure moves on to b as usual and the commands read a, b, a, b.
    w.failed("pl_home", kB);
    w.failed("pl_home", kA);
    EXPECT_EQ(w.ids(), (std::vector<std::string>{kA, kB, kA, kB}));
    EXPECT_FALSE(w.admob.fullisnew);
}

TEST(AdmobAdapterWalk, ReadinessAndShowFallBackToTheLoadedSplashPlacement) {
    LineWorld w(kFull);
    States s;
    kFull.load(w.admob, "full_splash", s.cb());
    w.loaded("full_splash", w.ids().at(0));
    // pl_home itself never loaded; the 1 comes from the ad waiting under full_splash.
    EXPECT_EQ(kFull.loaded(w.admob, "pl_home"), 1);
    w.w.java.answer(kController, "showFull", true);
    EXPECT_TRUE(kFull.show(w.admob, "pl_home", 0.0f, s.cb()));
    ASSERT_EQ(w.sent("showFull").size(), 1u);
    // The command has to name the placement that holds the ad, not the one the caller asked for.
    EXPECT_EQ(w.sent("showFull")[0].at(0), S("full_splash"));
    // A rewarded name the table lacks answers for "gift_default".
    kGift.load(w.admob, "gift_other", s.cb());
    // Reported by hand because LineWorld's loaded() uses the code of its own line, 4, and this ad
    // belongs to the rewarded line, 5.
    w.report("onLoaded", {I(5), S("gift_default"), S("u")});
    EXPECT_EQ(kGift.loaded(w.admob, "gift_other"), 1);
}

// ---- Shows ----

// The states a show reports for what the controller does after accepting it.
TEST(AdmobAdapterShow, EveryStateOfAShowReachesTheCallerOnceAndInOrder) {
    struct Case {
        const Line* line;
        const char* what;
        // The controller's reports after it accepted the show, in the order they are sent.
        std::vector<const char*> events;
        std::vector<AD_State> states;
    };
    using A = AD_State;
    // An impression gives the caller no state. A rewarded show without a reward reports
    // AD_REWARD_FAIL ahead of its close or its show failure, and after a failure a stray close
    // adds nothing, because the show has already ended.
    const Case cases[] = {
        {&kFull, "shown and closed", {"onShowed", "onImpresstion", "onDismissed"}, {A::AD_SHOW, A::AD_CLOSE}},
        {&kFull, "failed, then a stray close", {"onShowFail", "onDismissed"}, {A::AD_SHOW_FAIL}},
        {&kGift, "rewarded then closed", {"onShowed", "onRewarded", "onDismissed"},
         {A::AD_SHOW, A::AD_REWARD_OK, A::AD_CLOSE}},
        {&kGift, "closed without a reward", {"onShowed", "onDismissed"}, {A::AD_SHOW, A::AD_REWARD_FAIL, A::AD_CLOSE}},
        {&kGift, "failed, then a stray close", {"onShowFail", "onDismissed"}, {A::AD_REWARD_FAIL, A::AD_SHOW_FAIL}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line->name) + ": " + c.what);
        LineWorld w(*c.line);
        // These flags ask for a preload when a show ends; both are set so that one body serves
        // both lines.
        w.helper.isFullLoadWhenClose = true;
        w.helper.isGiftLoadWhenClose = true;
        States load, shown;
        w.loadAt(0, load);
        w.w.java.answer(kController, c.line->showMethod, true);
        ASSERT_TRUE(c.line->show(w.admob, "pl_home", 0.0f, shown.cb()));
        ASSERT_EQ(w.sent(c.line->showMethod).size(), 1u);
        EXPECT_EQ(w.sent(c.line->showMethod)[0].at(0), S("pl_home"));
        for (const char* e : c.events) w.event(e, "pl_home");
        w.step();
        EXPECT_EQ(shown.got, c.states);
        // The ad is spent whether its show closed or failed, so the placement is no longer ready.
        EXPECT_EQ(c.line->loaded(w.admob, "pl_home"), 0);
        // The end of the show asks the ad manager for a preload of the record 2 s later.
        w.w.world.advance(2.1);
        // Must stop the test when it fails, since front() on an empty list is undefined.
        ASSERT_FALSE(w.helper.preloads.empty());
        EXPECT_EQ(w.helper.preloads.front().placement, "pl_home");
        EXPECT_EQ(w.helper.preloads.front().operation, c.line == &kFull ? "loadFull4ThisTurn" : "loadGift4ThisTurn");
    }
}

TEST(AdmobAdapterShow, ADelayedShowHoldsThePlacementAndReportsARefusalAsAShowFailure) {
    for (const Line* line : kLines) {
        SCOPED_TRACE(line->name);
        LineWorld w(*line);
        States load, first, second;
        w.loadAt(0, load);
        // True means that the show was taken on, not that it started: the command leaves for the
        // controller only after the 2 s delay.
        EXPECT_TRUE(line->show(w.admob, "pl_home", 2.0f, first.cb()));
        EXPECT_TRUE(w.sent(line->showMethod).empty());
        w.w.world.advance(1.0);
        // The waiting show already holds the record. The second caller is told by the return value
        // alone and its callback hears nothing.
        EXPECT_FALSE(line->show(w.admob, "pl_home", 0.0f, second.cb())) << "showing";
        w.w.world.advance(1.1);  // the controller refuses (its default answer)
        EXPECT_EQ(w.sent(line->showMethod).size(), 1u);
        // The command goes out at 2 s and is refused. On both lines that gives a single
        // AD_SHOW_FAIL; the rewarded line adds no AD_REWARD_FAIL here, as it does when the
        // controller reports onShowFail after accepting.
        EXPECT_EQ(first.got, (std::vector<AD_State>{AD_State::AD_SHOW_FAIL}));
        EXPECT_TRUE(second.got.empty());
        w.event("onDismissed", "pl_home");
        EXPECT_EQ(first.got.size(), 1u) << "a refused show reports nothing more";
    }
}

TEST(AdmobAdapterShow, ALateRewardNeverRewardsTheNextShow) {
    LineWorld w(kGift);
    States load, first, next;
    w.w.java.answer(kController, "showGift", true);
    w.loadAt(0, load);
    ASSERT_TRUE(kGift.show(w.admob, "pl_home", 0.0f, first.cb()));
    w.event("onDismissed", "pl_home");
    // The first show has already reported AD_REWARD_FAIL and its close, so the late reward changes
    // nothing for its caller. It does leave isRewardCom set, and the next show has to start by
    // clearing it.
    w.event("onRewarded", "pl_home");  // after its show's close
    EXPECT_TRUE(w.admob.isRewardCom);
    w.loadAt(0, load);
    ASSERT_TRUE(kGift.show(w.admob, "pl_home", 0.0f, next.cb()));
    // This show earned no reward. Had the old mark survived, the caller would hear AD_REWARD_OK
    // here.
    w.event("onDismissed", "pl_home");
    w.step();
    EXPECT_EQ(first.got, (std::vector<AD_State>{AD_State::AD_REWARD_FAIL, AD_State::AD_CLOSE}));
    EXPECT_EQ(next.got, (std::vector<AD_State>{AD_State::AD_REWARD_FAIL, AD_State::AD_CLOSE}));
}

// Paid events: the revenue with its typeAds and micros, and the impression counters, which a second-line
// interstitial does not count.
TEST(AdmobAdapterShow, PaidEventsReportTheirRevenueAndCountTheImpression) {
    struct Case {
        const Line* line;
        bool isShow2;
        const char* typeAds;
        std::vector<const char*> counters;
        // How often each listed counter must have been sent: 0 for a second-line interstitial,
        // whose revenue is still logged.
        int expected;
    };
    const Case cases[] = {
        {&kFull, false, "typeAds=4", {"show_ads_total_imp", "show_ads_full_imp", "show_ads_full_imp_0"}, 1},
        {&kFull, true, "typeAds=4", {"show_ads_total_imp", "show_ads_full_imp", "show_ads_full_imp_0"}, 0},
        {&kGift, false, "typeAds=5", {"show_ads_total_imp", "show_ads_reward_imp", "show_ads_reward_imp_0"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line->name) + (c.isShow2 ? " second show" : ""));
        LineWorld w(*c.line);
        w.admob.isFull2 = c.isShow2;
        // 12345678901 does not fit in 32 bits, so a revenue value cut to an int on its way through
        // the bridge would not match the log text.
        w.report("onPaidEvent", {I(c.line->typeAds), S("pl_home"), S(kA), I(1), S("USD"), L(12345678901)});
        EXPECT_TRUE(w.w.world.log().contains(std::string(c.typeAds) + ", adunitId=" + kA +
                                             ", precisionType=1, currencyCode=USD valueMicros=12345678901"));
        for (const char* name : c.counters) EXPECT_EQ(eventCount(name), c.expected) << name;
    }
}

TEST(AdmobAdapterShow, ADestroyedAdapterHearsNothingMore) {
    LineWorld w(kFull);
    States s;
    // The load is left running, so a callback is still waiting when the adapter goes.
    kFull.load(w.admob, "pl_home", s.cb());
    engine::destroy(w.admob.gameObject());
    // Lets the destruction take effect before the controller's late report arrives.
    w.step();
    w.loaded("pl_home", kA);
    // Two seconds also cover the one-second retry wait, so a timer left over from the adapter
    // would have had time to answer.
    w.w.world.advance(2.0);
    EXPECT_TRUE(s.got.empty());
}

}  // namespace
