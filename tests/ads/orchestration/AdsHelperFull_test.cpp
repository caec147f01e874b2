// The ad manager's interstitial rules over scripted adapters: the gate, the refusals of a show request
// in their order, the walk over the network lists (round robin, level steps, replacement lists, native
// kinds), the states passed to the caller with the showing guard and the miss watchdog, the bookkeeping
// and analytics events of a shown interstitial, the would-show and loaded checks, and the preload walk.
#include "ads/orchestration/AdsHelper.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Analytics.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Network.h"
#include "sdk/core/AdsProcessCB.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SDKManager.h"
#include "tests/support/ScriptedAdapter.h"
#include "tests/support/ScriptedJava.h"
#include "tests/support/TestWorld.h"

namespace {

using mygame::sdk::AD_State;
using mygame::sdk::AdCallBack;
using mygame::sdk::AdsBase;
using mygame::sdk::AdsHelper;
using mygame::sdk::AdsProcessCB;
using mygame::sdk::IntervalLevelShowfull;
using mygame::sdk::ObjectAdsCf;
using mygame::sdk::PlayerPrefsBase;
using mygame::sdk::SDKManager;
using mygame::sdk::StepLevelShowfull;
using testing_support::ScriptedAdapter;
using Strings = std::vector<std::string>;
using States = std::vector<AD_State>;
using Keys = std::vector<int32_t>;

// The manager puts "full_" before a caller's bare placement name, so a request for "test" reaches
// the adapters under this name, while a name that already carries the prefix goes through as it
// is. The tests use both forms.
constexpr const char* kPl = "full_test";

// A scripted adapter that also notes its interstitial-family shows and loads in a journal shared by all
// adapters, so that a test sees the order in which the manager asked the networks: "showFull 3",
// "loadNativeFull 0 cb" (the load came with a callback).
class JournalAdapter : public ScriptedAdapter {
public:
    // The journal is borrowed, not owned: every adapter of a test writes into the same vector,
    // which must therefore stay alive for as long as calls can reach the adapter.
    JournalAdapter(Options options, Strings* journal) : ScriptedAdapter(std::move(options)), journal_(journal) {}

    bool showFull(std::string placement, bool isShow2, float timeDelay, AdCallBack cb) override {
        // Noted before the scripted answer is known, so a show that returns false is in the
        // journal too. The walk tests depend on this to see the networks that were passed over.
        note("showFull", nullptr);
        return ScriptedAdapter::showFull(std::move(placement), isShow2, timeDelay, std::move(cb));
    }
    bool showNativeFull(std::string placement, bool isHideBtClose, bool isShow2, int timeClose, int timeDelay,
                        bool isAutoCloseWhenClick, AdCallBack cb) override {
        note("showNativeFull", nullptr);
        return ScriptedAdapter::showNativeFull(std::move(placement), isHideBtClose, isShow2, timeClose, timeDelay,
                                               isAutoCloseWhenClick, std::move(cb));
    }
    bool showMultiNtFull(std::string placement, bool allIn1, int timeClose, bool isAutoCloseWhenClick,
                         AdCallBack cb) override {
        note("showMultiNtFull", nullptr);
        return ScriptedAdapter::showMultiNtFull(std::move(placement), allIn1, timeClose, isAutoCloseWhenClick,
                                                std::move(cb));
    }
    void loadFull(std::string placement, AdCallBack cb) override {
        // The note has to come before the callback is moved into the base class. Afterwards the
        // moved-from callback could no longer tell whether the load came with one, and " cb" would
        // be unreliable.
        note("loadFull", &cb);
        ScriptedAdapter::loadFull(std::move(placement), std::move(cb));
    }
    void loadNativeFull(std::string placement, AdCallBack cb) override {
        note("loadNativeFull", &cb);
        ScriptedAdapter::loadNativeFull(std::move(placement), std::move(cb));
    }
    void loadMultiNtFull(std::string placement, bool allIn1, AdCallBack cb) override {
        note("loadMultiNtFull", &cb);
        ScriptedAdapter::loadMultiNtFull(std::move(placement), allIn1, std::move(cb));
    }

private:
    // Two different absences are handled: shows pass a null pointer because their callback isn't
    // of interest, and loads pass a pointer to a callback that may be empty. Neither gets the
    // suffix. For key 10, a load with a callback becomes "loadFull 10 cb" and one without becomes
    // "loadFull 10".
    void note(const char* operation, const AdCallBack* cb) {
        journal_->push_back(std::string(operation) + " " + std::to_string(adsType) + (cb && *cb ? " cb" : ""));
    }
    Strings* journal_;
};

// The constructor and the member initialisers build the scene around the manager: five adapters,
// the callback queue and the session object. The manager itself is left to makeManager(), so a
// test can store preferences first and have the manager read them when it starts.
class AdsHelperFullTest : public ::testing::Test {
protected:
    AdsHelperFullTest() {
        // Java's local time is answered from the scripted clock, the same one now() reads. Without
        // this the boundary cases that differ by a single millisecond could not be fixed.
        java.answerWith("mygame.plugin.util.TimeUtil", "getTimeLocal", [this](const testing_support::JavaCall&) {
            return android::JavaValue(world.clock().utcMillis());
        });
        listenEvents();
        // Session 1 meets the session start of 1 that makeManager() configures, so the session
        // rule refuses only where a test raises the start or lowers this count.
        session.counSessionGame = 1;
    }
    ~AdsHelperFullTest() override {
        // Reachability is set through a static call and is not part of the fixture. A test that
        // ends offline would otherwise leave the next one offline as well.
        engine::Network::setReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    }

    // Only event names are kept, in the order they were sent; the parameters are dropped. It is a
    // method of its own because a test that restarts the world has to install the sink again.
    void listenEvents() {
        engine::Analytics::setSink([this](std::string_view name, const engine::AnalyticsParams&) {
            events.emplace_back(name);
        });
    }

    // Key 3 gives an object named "ads3" with an adapter of type 3. The engine object holds the
    // component, and the fixture keeps only a weak handle for clearAll(). The member initialisers
    // call this, so it may use only members declared above the adapters.
    JournalAdapter& adapter(int32_t key) {
        ScriptedAdapter::Options options;
        options.adsType = key;
        options.name = "ads" + std::to_string(key);
        JournalAdapter& made = engine::GameObject::create(options.name).addComponent<JournalAdapter>(options, &journal);
        made_.push_back(&made);
        return made;
    }

    // The manager of the scene with keys 0, 10, 3, 8 and 9 (and 60 with `withMax`), its first frame run, and
    // a configuration that lets interstitials show from the first session and level with a 30 s interval.
    AdsHelper& makeManager(bool withMax = false) {
        if (withMax) max = &adapter(60);
        engine::GameObject& object = engine::GameObject::create("AdsHelper");
        // The object is inactive while the component is added and its adapter fields are filled,
        // and is activated only then. This way the manager's start-up already finds its networks.
        object.setActive(false);
        AdsHelper& m = object.addComponent<AdsHelper>();
        m.adsAdmobMy = &admob;
        m.adsAdmobMyLower = &lower;
        m.adsIron = &iron;
        m.adsMyTarget = &myTarget;
        m.adsMyYandex = &yandex;
        if (max) m.adsApplovinMaxMy = max;
        object.setActive(true);
        // The first frame runs before the configuration is touched, so values set during start-up
        // can't replace the ones below. Anything that start-up itself must read, such as the
        // stored daily total, has to be stored before makeManager().
        world.step();
        ObjectAdsCf& cf = *m.currConfig;
        cf.fullSessionStart = 1;
        cf.fullLevelStart = 1;
        cf.fullTimeStart = 0;
        cf.fullDeltatime = 30000;
        // The gate compares against this working value and not against fullDeltatime in the
        // configuration. With 100,000 here, 30,000 there and 60 seconds gone, the interval still
        // counts as running, so tests that change the interval set this field.
        m.fullDeltalTimeCurr = 30000;
        // Longer than the 30 s interval, so with both clocks equal the ordinary interval ends
        // first and the replacement rule stays out of the way. Tests of that rule turn the
        // relation round.
        cf.fullImgDeltatime = 90000;
        cf.fullShowPlaying = 0;
        cf.full2TypeShow = 0;  // no second line unless a test asks for it
        cf.fullDefaultNumover = 2;
        cf.fullListIntervalShow.clear();
        cf.fullListStepLevelShow.clear();
        m.listAdCf.clear();
        setLists(m, {0, 3}, {9});
        // Start-up may already have loaded ads, sent events and logged lines; they are dropped so
        // that a test's exact journal comparisons begin from nothing.
        clearAll();
        return m;
    }

    // The lists are rebuilt after the assignment, and the rebuild fills an empty circle list from
    // the registered adapters. A test that needs an empty circle list has to clear it again after
    // this call. The position goes back to 0 so that the walk begins with the first key given.
    static void setLists(AdsHelper& m, Keys circle, Keys re) {
        m.currConfig->fullStepShowCircle = std::move(circle);
        m.currConfig->fullStepShowRe = std::move(re);
        m.initListFull();
        m.idxFullShowCircle = 0;
    }

    // Only records are emptied. Loaded flags, scripted show results, clocks, counters and the
    // configuration stay as they were, which lets a loop clear its records on each pass and keep
    // its setup. Adapters whose object is gone are skipped through the weak handle.
    void clearAll() {
        for (const engine::Weak<ScriptedAdapter>& made : made_)
            if (ScriptedAdapter* a = made.get()) a->clearRequests();
        journal.clear();
        events.clear();
        states.clear();
        world.log().clear();
    }

    // The loaded ad sits in the default placement, and shows under other placement names draw on
    // it. A refused show leaves it loaded, so one call can serve several failing walks; after a
    // successful show the tests call this again.
    static void loadedFull(ScriptedAdapter& a) { a.getPlFull(AdsBase::PLFullDefault, false)->isloaded = true; }
    static void loadedNtFull(ScriptedAdapter& a) { a.getPlNtFull(AdsBase::PLFullDefault, false)->isloaded = true; }
    static void loadedMntFull(ScriptedAdapter& a) {
        a.getPlMultiNtFull(AdsBase::PLFullDefault, false)->isloaded = true;
    }

    int64_t now() { return world.clock().utcMillis(); }

    // The callback holds a pointer to the vector, not a copy. The vector must outlive each request
    // it is passed to, including one that is answered later by a newer request.
    AdCallBack collect(States* into = nullptr) {
        States* out = into ? into : &states;
        return [out](AD_State s) { out->push_back(s); };
    }

    // A show with the usual arguments; `delta` applies the interval.
    bool show(AdsHelper& m, std::string placement = kPl, int level = 5, int typeShowImg = 0, int typeShowOnPlaying = 0,
              bool ischecknumover = false, bool delta = true, bool hideClose = false, AdCallBack cb = nullptr) {
        // Without a callback of its own the request reports into `states`. The defaults leave the
        // count-over rule off and the interval on; a test that shows several ads in a row either
        // passes delta as false or sets the clocks back.
        return m.showFull(std::move(placement), level, typeShowImg, typeShowOnPlaying, false, hideClose, ischecknumover,
                          cb ? std::move(cb) : collect(), delta, false);
    }

    // The shows any adapter was asked for, in order (the journal without its loads).
    Strings shows() const {
        Strings out;
        // Finding "show" at position 0 is a prefix test, so the load lines are left out whatever
        // else they contain.
        for (const std::string& line : journal)
            if (line.rfind("show", 0) == 0) out.push_back(line);
        return out;
    }
    size_t showsAsked() const { return shows().size(); }

    // A key that was never stored reads as 0.
    static int32_t stored(const char* key) { return PlayerPrefsBase::Instance().getInt(key, 0); }
    static void store(const char* key, int32_t value) { PlayerPrefsBase::Instance().setInt(key, value); }

    // Declared first and so built before, and destroyed after, everything else here. The
    // initialisers below create engine objects, which need the world to exist.
    testing_support::TestWorld world;
    testing_support::ScriptedJava java;
    Strings journal;
    Strings events;
    States states;
    std::vector<engine::Weak<ScriptedAdapter>> made_;
    AdsProcessCB& queue = engine::GameObject::create("AdsProcessCB").addComponent<AdsProcessCB>();
    SDKManager& session = engine::GameObject::create("SDKManager").addComponent<SDKManager>();
    // These adapters must stay below `journal` and `made_`: adapter() passes the address of the
    // first and appends to the second, and members are built in the order of declaration.
    JournalAdapter& admob = adapter(0);
    JournalAdapter& lower = adapter(10);
    JournalAdapter& iron = adapter(3);
    JournalAdapter& myTarget = adapter(8);
    JournalAdapter& yandex = adapter(9);
    JournalAdapter* max = nullptr;
};

// ---- The gate ----

TEST_F(AdsHelperFullTest, GateAnswersAtItsBoundaries) {
    AdsHelper& m = makeManager();
    ObjectAdsCf& cf = *m.currConfig;
    struct Case {
        const char* name;
        // The setup gets the same clock value that the case's reset used, so an offset such as t -
        // 4999 is exact when the gate is asked in the same instant.
        std::function<void(int64_t t)> setup;
        bool splash;
        int level;
        bool delta;
        // 1 lets the configured lists show and 3 lets only the replacement formats show. 0 is a
        // start rule or the splash gap, -1 a used-up daily allowance, and 2 an interval that is
        // still running.
        int expected;
    };
    const std::vector<Case> cases = {
        {"splash 4,999 ms after the last", [&](int64_t t) { m.tFullShow = t - 4999; }, true, 5, true, 0},
        {"splash 5,000 ms after the last", [&](int64_t t) { m.tFullShow = t - 5000; }, true, 5, true, 0},
        {"splash 5,001 ms passes below every start and with nothing left today",
         [&](int64_t t) {
             // Session 0, level 0 and an allowance of 0 would each refuse an ordinary request. At
             // the splash only the gap since the last show counts, and it must be more than 5,000
             // ms: 5,000 is refused and 5,001 passes.
             m.tFullShow = t - 5001;
             session.counSessionGame = 0;
             cf.fullTimeStart = 1000000;
             m.countFullShowOfDay = 0;
         },
         true, 0, true, 1},
        {"session below the start", [&](int64_t) { cf.fullSessionStart = 2; }, false, 5, true, 0},
        {"session at the start", [&](int64_t) { cf.fullSessionStart = 1; }, false, 5, true, 1},
        {"level below the start", [&](int64_t) { cf.fullLevelStart = 6; }, false, 5, true, 0},
        {"level at the start", [&](int64_t) { cf.fullLevelStart = 5; }, false, 5, true, 1},
        {"time start not reached",
         [&](int64_t t) {
             // The time start is inclusive: with 60,000 configured, 59,999 ms since the first
             // opening is refused and 60,000 ms passes.
             cf.fullTimeStart = 60000;
             m.timeOpenGame = t - 59999;
         },
         false, 5, true, 0},
        {"time start reached",
         [&](int64_t t) {
             cf.fullTimeStart = 60000;
             m.timeOpenGame = t - 60000;
         },
         false, 5, true, 1},
        {"the starts come before the allowance",
         [&](int64_t) {
             // Both rules are broken here, with level 5 below 6 and nothing left today. The answer
             // 0 instead of -1 fixes which of them is asked first.
             cf.fullLevelStart = 6;
             m.countFullShowOfDay = 0;
         },
         false, 5, true, 0},
        {"allowance used up, before the interval",
         [&](int64_t t) {
             // Both clocks stand at this very moment, which alone would give 2. The answer -1
             // shows that the allowance is asked before the interval.
             m.countFullShowOfDay = 0;
             m.tFullShow = m.tFullImgShow = t;
         },
         false, 5, true, -1},
        {"interval 1 ms short", [&](int64_t t) { m.tFullShow = m.tFullImgShow = t - 29999; }, false, 5, true, 2},
        {"interval over", [&](int64_t t) { m.tFullShow = m.tFullImgShow = t - 30000; }, false, 5, true, 1},
        {"interval not applied", [&](int64_t t) { m.tFullShow = m.tFullImgShow = t; }, false, 5, false, 1},
        {"replacement interval over",
         [&](int64_t t) {
             // The interval has run for only 1 of its 30 seconds, but the replacement clock has
             // reached its full 90,000 ms, so replacement formats may show. One millisecond less,
             // as in the next case, turns the 3 into a 2.
             m.tFullShow = t - 1000;
             m.tFullImgShow = t - 90000;
         },
         false, 5, true, 3},
        {"replacement interval 1 ms short",
         [&](int64_t t) {
             m.tFullShow = t - 1000;
             m.tFullImgShow = t - 89999;
         },
         false, 5, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t t = now();
        // All cases share one manager, so each starts from values that pass the gate: a first
        // opening 1,000 seconds ago, 10 shows left, and clocks at 0, which lie further back than
        // either interval. The setup runs after this reset and changes just what its case is
        // about.
        session.counSessionGame = 1;
        cf.fullSessionStart = cf.fullLevelStart = 1;
        cf.fullTimeStart = 0;
        m.countFullShowOfDay = 10;
        m.timeOpenGame = t - 1000000;
        m.tFullShow = m.tFullImgShow = 0;
        c.setup(t);
        EXPECT_EQ(m.checkShowFull(kPl, c.splash, c.level, c.delta), c.expected);
    }

    // A first-open time in the future is taken as now, and stored again.
    const int64_t t = now();
    // Five seconds in the future would give a negative elapsed time, which is below even a start
    // of 0 and would be refused. Taken as now it gives 0, which passes. The preference holds whole
    // seconds, hence the division by 1000.
    m.timeOpenGame = t + 5000;
    cf.fullTimeStart = 0;
    EXPECT_EQ(m.checkShowFull(kPl, false, 5, false), 1);
    EXPECT_EQ(m.timeOpenGame, t);
    EXPECT_EQ(stored("mem_topen_game"), static_cast<int32_t>(t / 1000));
}

// ---- Refusals of a show request ----

TEST_F(AdsHelperFullTest, ShowRefusalsComeInTheirOrderEachAnsweringFalseAndOneShowFail) {
    AdsHelper& m = makeManager();
    ObjectAdsCf& cf = *m.currConfig;
    loadedFull(admob);
    admob.setShowResult(kPl, true);
    // One refusal rule: `set(true)` makes it refuse, `set(false)` lifts it, and `line` is the log
    // text that proves this rule gave the answer.
    struct Layer {
        const char* line;
        std::function<void(bool on)> set;
    };
    // Every rule refuses at once; each one lifted lets the next one answer.
    bool playing = false, numover = false;
    // The order of this table is the order of the checks. In pass i the rules before i are lifted
    // and all from i on refuse, so the line logged must be that of rule i. A check moved in the
    // manager would log another rule's line.
    const std::vector<Layer> layers = {
        {" helper showFull is removed ads", [&](bool on) { store("key_mem_rm_ads", on ? 1 : 0); }},
        {" helper showFull return when not allow show on playing", [&](bool on) { playing = on; }},
        {" helper showFull is ads showing",
         [&](bool on) {
             // A raised guard blocks for 30 seconds from its time stamp; 29,999 ms is the last
             // moment at which it still refuses.
             m.count4AdShowing = on ? 1 : 0;
             m.tShowAdsCheckContinue = now() - 29999;
         }},
        {" helper showfull count4ShowFull = 1; numOverShowFull = 2", [&](bool on) { numover = on; }},
        {" helper showFull is disable ads with placement",
         [&](bool on) {
             // A rule with flag 0 disables the placement. To lift it the entry is erased, so that
             // the later passes run with no placement rule at all.
             if (on) m.listAdCf[kPl].flagShow = 0;
             else m.listAdCf.erase(kPl);
         }},
        {" helper showFull checkShowFull=0", [&](bool on) { cf.fullLevelStart = on ? 6 : 1; }},
        {" helper showFull checkShowFull=-1", [&](bool on) { m.countFullShowOfDay = on ? 0 : 10; }},
        {" helper showFull checkShowFull=2", [&](bool on) { m.tFullShow = m.tFullImgShow = on ? now() : 0; }},
    };
    for (size_t i = 0; i < layers.size(); ++i) {
        const Layer& layer = layers[i];
        SCOPED_TRACE(layer.line);
        for (size_t j = i; j < layers.size(); ++j) layers[j].set(true);  // frames move the clock
        clearAll();
        // The request is counted before it is judged: from 0 it becomes 1, which is below the
        // needed 2. That is where "count4ShowFull = 1; numOverShowFull = 2" in the table comes
        // from. Without the reset, earlier requests would push the count over the limit.
        m.deltaloverCountFull = 0;
        const int32_t guardBefore = m.count4AdShowing;
        EXPECT_FALSE(show(m, kPl, 5, 0, playing ? 1 : 0, numover));
        EXPECT_EQ(states, (States{AD_State::AD_SHOW_FAIL}));
        EXPECT_EQ(showsAsked(), 0u);
        EXPECT_TRUE(world.log().contains(std::string("ads full ") + kPl + layer.line));
        // A refusal must neither raise the guard for an ad that never showed nor lower the one of
        // an ad still on screen.
        EXPECT_EQ(m.count4AdShowing, guardBefore);
        // Only the interval refusal starts a preload.
        const bool interval = std::string(layer.line).ends_with("=2");
        // An exact comparison, so it also proves that the refusals before the interval load
        // nothing. The walk's load carries the manager's callback; the native load beside it is
        // sent without one.
        EXPECT_EQ(journal, interval ? (Strings{"loadFull 0 cb", "loadNativeFull 0"}) : Strings{});
        EXPECT_EQ(events, Strings{});
        // A further frame gives a second, delayed answer the chance to appear before the count is
        // checked.
        world.step();
        EXPECT_EQ(states.size(), 1u) << "answered once";
        layer.set(false);
    }
    // All lifted: the request shows.
    clearAll();
    // The bare name is used on purpose: the adapter has to receive it with the prefix added.
    EXPECT_TRUE(show(m, "test"));
    EXPECT_EQ(journal, (Strings{"showFull 0"}));
    EXPECT_EQ(admob.requests("showFull").at(0).placement, kPl);
}

TEST_F(AdsHelperFullTest, NoAdsTimeAndMaskedInterstitialsRefuseLikeRemovedAds) {
    AdsHelper& m = makeManager();
    loadedFull(admob);
    admob.setShowResult(kPl, true);
    const std::vector<std::pair<const char*, std::function<void(bool)>>> cases = {
        {"no-ads time", [&](bool on) { on ? m.setStartTimeNoAds() : store("time_start_noads_fi", 0); }},
        {"interstitials masked off", [&](bool on) { m.currConfig->maskAdsStatus = on ? 15 & ~2 : 15; }},
    };
    for (const auto& [name, set] : cases) {
        SCOPED_TRACE(name);
        clearAll();
        set(true);
        EXPECT_FALSE(show(m));
        EXPECT_EQ(states, (States{AD_State::AD_SHOW_FAIL}));
        EXPECT_TRUE(world.log().contains(" helper showFull is removed ads"));
        EXPECT_EQ(showsAsked(), 0u);
        set(false);
    }
}

TEST_F(AdsHelperFullTest, GuardOlderThan30SecondsIsReleasedOnceAndTheRequestGoesOn) {
    AdsHelper& m = makeManager();
    loadedFull(admob);
    admob.setShowResult(kPl, true);
    m.count4AdShowing = 1;
    // Exactly 30,000 ms is enough for the release, while the refusal test shows that 29,999 is
    // not.
    m.tShowAdsCheckContinue = now() - 30000;
    EXPECT_TRUE(show(m));
    EXPECT_EQ(world.log().containing(" isAdsShowing and overtime -> reset isAdsShowing=false").size(), 1u);
    // The release takes the guard to 0 and the new show raises it to 1. A value of 2 would mean
    // that the show was counted on top of the old guard, and a single close could then no longer
    // clear it.
    EXPECT_EQ(m.count4AdShowing, 1) << "released, then raised by the new show";
    EXPECT_EQ(m.tShowAdsCheckContinue, now());
}

TEST_F(AdsHelperFullTest, CountOverRuleCountsRequestsBetweenShows) {
    AdsHelper& m = makeManager();
    loadedFull(admob);
    admob.setShowResult(kPl, true);
    // Written straight into the configuration without a rebuild, so the walk has one network and
    // each answer depends on the count-over rule alone.
    m.currConfig->fullStepShowCircle = {0};
    m.currConfig->fullStepShowRe = {};
    // One request's answer, closing what it showed.
    auto request = [&](int level) {
        clearAll();
        // The count-over rule is on and the interval is off, since the requests follow each other
        // almost at once and the interval would otherwise refuse them first.
        const bool shown = show(m, kPl, level, 0, 0, true, false);
        if (shown) {
            // The close lowers the showing guard. If it stayed raised, the next request would be
            // refused for that reason before the count was looked at.
            admob.answerShow(kPl, AD_State::AD_CLOSE);
            world.step();
            loadedFull(admob);
        }
        return shown;
    };
    // A new manager starts at 100, far above any needed number, so the first request passes. With
    // a needed number of 2 the count then goes 0 after the show, 1 and refused, 2 and shown, and
    // back to 0.
    EXPECT_EQ(m.deltaloverCountFull, 100);
    EXPECT_TRUE(request(5)) << "the first request of a session";
    EXPECT_EQ(m.deltaloverCountFull, 0);
    EXPECT_FALSE(request(5));
    EXPECT_EQ(m.deltaloverCountFull, 1);
    EXPECT_TRUE(request(5));
    EXPECT_EQ(m.deltaloverCountFull, 0);

    // An interval entry for levels 5 to 9 asks for 3; outside it the default 2 applies.
    m.currConfig->fullListIntervalShow = {IntervalLevelShowfull(5, 9, 3)};
    // Level 7 lies within 5 to 9, so counts 1 and 2 are refused and 3 shows. Level 10 lies
    // outside, so the default applies again: 1 is refused and 2 shows.
    EXPECT_FALSE(request(7));
    EXPECT_FALSE(request(7));
    EXPECT_TRUE(world.log().contains("count4ShowFull = 2; numOverShowFull = 3"));
    EXPECT_TRUE(request(7));
    EXPECT_FALSE(request(10));
    EXPECT_TRUE(request(10));

    // A splash placement skips the rule.
    m.tFullShow = 0;
    admob.setShowResult(AdsBase::PLFullSplash, true);
    EXPECT_TRUE(m.showFull(AdsBase::PLFullSplash, 5, 0, 0, false, false, true, nullptr, true, false));
    EXPECT_EQ(m.deltaloverCountFull, 0);
}

TEST_F(AdsHelperFullTest, PlacementRuleFlagReplacesTheCallersReplacementType) {
    AdsHelper& m = makeManager();
    loadedFull(admob);
    loadedNtFull(admob);
    struct Case {
        int32_t flag;
        int typeShowImg;
        Strings asked;
    };
    const std::vector<Case> cases = {
        {1, 1, {"showFull 0", "showFull 3", "showFull 9"}},  // the configured lists, not the caller's 1
        {2, 0, {"showNativeFull 0"}},                        // only the AdMob native full-screen ad
        {5, 0, {"showNativeFull 0", "showFull 10"}},         // 20, 10, 60 (no adapter for 60)
    };
    // Everything the flags could reach is loaded, so a network missing from the journal was left
    // out by the rule and not for want of an ad.
    loadedFull(iron);
    loadedFull(yandex);
    loadedFull(lower);
    for (const Case& c : cases) {
        SCOPED_TRACE("flag " + std::to_string(c.flag));
        clearAll();
        m.listAdCf[kPl].flagShow = c.flag;
        // Since every adapter returns false, the walk doesn't stop early and the journal shows the
        // whole list that the flag selects.
        EXPECT_FALSE(show(m, kPl, 5, c.typeShowImg)) << "every adapter answers false";
        EXPECT_EQ(shows(), c.asked);
        m.idxFullShowCircle = 0;
    }
}

// ---- The walk ----

TEST_F(AdsHelperFullTest, WalkTriesTheRotatedCircleThenTheRepeatListAndMovesTheRoundRobin) {
    AdsHelper& m = makeManager();
    setLists(m, {0, 3, 9}, {8, 10});
    for (ScriptedAdapter* a : {&admob, &iron, &yandex, &myTarget, &lower}) loadedFull(*a);

    // Every adapter answers false: all are asked, in order, and the walk fails.
    m.idxFullShowCircle = 1;
    // From position 1 the circle {0, 3, 9} is walked as 3, 9, 0, and the repeat list follows in
    // its own fixed order. The position moves 1, 2, 0, 1: three tries on a list of three end where
    // they began, and the repeat list doesn't move it.
    EXPECT_FALSE(show(m));
    EXPECT_EQ(shows(), (Strings{"showFull 3", "showFull 9", "showFull 0", "showFull 8", "showFull 10"}));
    EXPECT_EQ(m.idxFullShowCircle, 1) << "advanced once per circle entry tried";

    // Each show starts after the network that showed.
    for (ScriptedAdapter* a : {&admob, &iron, &yandex, &myTarget, &lower}) a->setShowResult(kPl, true);
    m.idxFullShowCircle = 0;
    struct Step {
        const char* shown;
        ScriptedAdapter* who;
        int32_t idxAfter;
    };
    for (const Step& s : {Step{"showFull 0", &admob, 1}, Step{"showFull 3", &iron, 2}, Step{"showFull 9", &yandex, 0},
                          Step{"showFull 0", &admob, 1}}) {
        SCOPED_TRACE(s.shown);
        clearAll();
        // The interval is off because four shows follow each other within a few frames.
        EXPECT_TRUE(show(m, kPl, 5, 0, 0, false, false));
        EXPECT_EQ(journal, Strings{s.shown});
        EXPECT_EQ(m.idxFullShowCircle, s.idxAfter);
        // Each ad has to end before the next request, or the showing guard would refuse it.
        s.who->answerShow(kPl, AD_State::AD_CLOSE);
        world.step();
        loadedFull(*s.who);
    }

    // An adapter answering false is passed over.
    clearAll();
    iron.setShowResult(kPl, false);
    // The position stands at 1 after the loop. Key 3 refuses and moves it to 2, then key 9 shows
    // and wraps it to 0, so a refusing network uses up its turn like one that shows.
    EXPECT_TRUE(show(m, kPl, 5, 0, 0, false, false));
    EXPECT_EQ(journal, (Strings{"showFull 3", "showFull 9"}));
    EXPECT_EQ(m.idxFullShowCircle, 0);
    yandex.answerShow(kPl, AD_State::AD_CLOSE);
    world.step();

    // With an empty circle list only the repeat list is walked; the round-robin position stays.
    clearAll();
    setLists(m, {}, {8, 10});
    m.currConfig->fullStepShowCircle.clear();  // the rebuild refills an empty circle list
    m.idxFullShowCircle = 0;
    EXPECT_TRUE(show(m, kPl, 5, 0, 0, false, false));
    EXPECT_EQ(journal, (Strings{"showFull 8"}));
    EXPECT_EQ(m.idxFullShowCircle, 0);
}

TEST_F(AdsHelperFullTest, LevelStepListsReplaceTheListsAndANewRangeRestartsTheRoundRobin) {
    AdsHelper& m = makeManager();
    ObjectAdsCf& cf = *m.currConfig;
    auto step = [](int32_t start, int32_t end, Keys circle, Keys re) {
        StepLevelShowfull s;
        s.startlevel = start;
        s.endLevel = end;
        s.fullStepShowCircle = std::move(circle);
        s.fullStepShowRe = std::move(re);
        return s;
    };
    // The circle keys differ from the configured {0, 3} followed by {9}, so the journal tells
    // which lists were walked. The third step has a repeat list but no circle list, and such a
    // step is not used at all: level 25 never asks key 8.
    cf.fullListStepLevelShow = {step(1, 5, {3, 9}, {8}), step(6, 10, {0, 9}, {}), step(20, 30, {}, {8})};
    for (ScriptedAdapter* a : {&admob, &iron, &yandex, &myTarget}) loadedFull(*a);
    struct Case {
        const char* name;
        int level;
        int32_t idxBefore;
        Strings asked;
        int32_t idxAfter;
    };
    const std::vector<Case> cases = {
        {"a first range restarts at 0", 3, 1, {"showFull 3", "showFull 9", "showFull 8"}, 0},
        {"the same range keeps the position", 3, 1, {"showFull 9", "showFull 3", "showFull 8"}, 1},
        {"another range restarts at 0", 7, 1, {"showFull 0", "showFull 9"}, 0},
        {"a step with an empty circle list: the configured lists", 25, 1,
         {"showFull 3", "showFull 0", "showFull 9"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearAll();
        // The position is set to 1 before every case, which separates a restart from a kept
        // position: {3, 9} begins with 3 after a restart and with 9 when the position is kept.
        m.idxFullShowCircle = c.idxBefore;
        EXPECT_FALSE(show(m, kPl, c.level, 0, 0, false, false));
        EXPECT_EQ(shows(), c.asked);
        EXPECT_EQ(m.idxFullShowCircle, c.idxAfter);
    }
    // Level 25 came last but did not become the remembered range, because its step was not used.
    // The next part builds on the remembered 6 to 10.
    EXPECT_EQ(m.lvFullStepStart, 6);
    EXPECT_EQ(m.lvFullStepEnd, 10);

    // Built as configured: a range that shares one end with the remembered one keeps the position.
    cf.fullListStepLevelShow = {step(6, 12, {0, 9}, {})};
    clearAll();
    m.idxFullShowCircle = 1;
    EXPECT_FALSE(show(m, kPl, 11, 0, 0, false, false));
    EXPECT_EQ(shows(), (Strings{"showFull 9", "showFull 0"}));

    // The position is wrapped against the list walked: a level step longer than the configured circle
    // list keeps a position the configured list would not hold, a shorter one wraps it.
    cf.fullListStepLevelShow = {step(1, 5, {3, 9, 8}, {}), step(6, 10, {9, 8}, {})};
    for (const auto& [level, asked] : {std::pair{3, Strings{"showFull 8", "showFull 3", "showFull 9"}},
                                       std::pair{7, Strings{"showFull 9", "showFull 8"}}}) {
        SCOPED_TRACE("level " + std::to_string(level));
        clearAll();
        // The range is entered as already remembered; otherwise it would count as new and the
        // position would restart at 0. Position 2 is valid in {3, 9, 8} and begins with 8, while
        // in {9, 8} it wraps to 0 and begins with 9.
        m.lvFullStepStart = level <= 5 ? 1 : 6;
        m.lvFullStepEnd = level <= 5 ? 5 : 10;
        m.idxFullShowCircle = 2;
        EXPECT_FALSE(show(m, kPl, level, 0, 0, false, false));
        EXPECT_EQ(shows(), asked);
    }
}

TEST_F(AdsHelperFullTest, ReplacementRuleWalksTheFixedListsAndLeavesTheIntervalRunning) {
    AdsHelper& m = makeManager(true);
    ObjectAdsCf& cf = *m.currConfig;
    // With both clocks 60 seconds back, the 100-second interval is still running but the 50-second
    // replacement interval is over. That is the combination for which the gate answers 3.
    m.fullDeltalTimeCurr = 100000;
    cf.fullImgDeltatime = 50000;
    loadedFull(admob);
    loadedNtFull(admob);
    loadedFull(lower);
    loadedNtFull(*max);
    struct Case {
        int typeShowImg;
        // A type of 1, 2 or 3 picks one format: the AdMob native ad, the low line or the MAX
        // native ad. Type 5 tries the AdMob interstitial and then all three. Values without a
        // meaning of their own, such as -1 and 6, get the three formats like 0.
        Strings asked;
    };
    const std::vector<Case> cases = {
        {0, {"showNativeFull 0", "showFull 10", "showNativeFull 60"}},
        {-1, {"showNativeFull 0", "showFull 10", "showNativeFull 60"}},
        {6, {"showNativeFull 0", "showFull 10", "showNativeFull 60"}},
        {1, {"showNativeFull 0"}},
        {2, {"showFull 10"}},
        {3, {"showNativeFull 60"}},
        {5, {"showFull 0", "showNativeFull 0", "showFull 10", "showNativeFull 60"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("typeShowImg " + std::to_string(c.typeShowImg));
        clearAll();
        m.tFullShow = m.tFullImgShow = now() - 60000;
        m.idxFullShowCircle = 1;
        EXPECT_FALSE(show(m, kPl, 5, c.typeShowImg));
        EXPECT_EQ(shows(), c.asked);
        // The replacement lists are fixed and do not belong to the circle, so a walk over them
        // must not use up a turn in the round robin.
        EXPECT_EQ(m.idxFullShowCircle, 1);
        EXPECT_TRUE(world.log().contains(" helper showFull show img replace"));
    }

    // A shown replacement: the interval clock stays, the replacement clock restarts, no second ad, and
    // its close leaves the interval clock too.
    cf.full2TypeShow = 1;
    cf.fullFlagFor2vscl = 7;
    cf.full2LevelStart = 1;
    cf.full2CountFull = cf.full2Starttime = cf.full2Sessiontime = cf.full2Deltatime = 0;
    cf.full2StepShowCircle = {10};
    cf.full2StepShowRe = {};
    max->setShowResult(kPl, true);
    clearAll();
    const int64_t before = now() - 60000;
    m.tFullShow = m.tFullImgShow = before;
    EXPECT_TRUE(m.showFull(kPl, 5, 0, 0, false, false, false, collect(), true, true));
    EXPECT_EQ(shows(), (Strings{"showNativeFull 0", "showFull 10", "showNativeFull 60"}));
    EXPECT_EQ(m.tFullShow, before);
    EXPECT_EQ(m.tFullImgShow, now());
    EXPECT_EQ(m.idxFullShowCircle, 1);
    // Key 10 is asked once, as a member of the replacement list and under the first line's
    // placement. A second-line request would be another entry with a different placement name.
    EXPECT_TRUE(lower.requests("showFull").size() == 1 && lower.requests("showFull")[0].placement == kPl)
        << "no second-line show";
    // Half a second separates the close from the show. Without it the replacement clock would hold
    // the same value either way, and the last check could not tell whether the close had set it
    // again.
    world.advance(0.5);
    max->answerShow(kPl, AD_State::AD_CLOSE);
    world.step();
    EXPECT_EQ(states, (States{AD_State::AD_CLOSE}));
    EXPECT_EQ(m.tFullShow, before);
    EXPECT_EQ(m.tFullImgShow, now());
}

TEST_F(AdsHelperFullTest, EachNetworkKindIsShownWithItsArgumentsAndEvents) {
    AdsHelper& m = makeManager(true);
    m.LowPoint4LogVipAds = 1000;  // no ad-view milestone among the events
    // One network key with the adapter, the operation and the exact arguments it has to lead to.
    // Keys 20, 22 and 23 all belong to the AdMob adapter and select its native and multi-native
    // formats, while 60 reaches the MAX adapter's native ad.
    struct Case {
        const char* name;
        Keys circle;
        std::string placement;
        std::function<void()> setup;
        JournalAdapter* adapter;
        const char* operation;
        const char* args;
        Strings kindEvents;  // between "show_ads_full" and the total count
    };
    const std::vector<Case> cases = {
        {"AdMob interstitial", {0}, kPl, [&] { loadedFull(admob); }, &admob, "showFull", "isShow2=false timeDelay=0", {}},
        {"low line", {10}, kPl, [&] { loadedFull(lower); }, &lower, "showFull", "isShow2=false timeDelay=0",
         {"show_ads_full_10"}},
        {"ironSource", {3}, kPl, [&] { loadedFull(iron); }, &iron, "showFull", "isShow2=false timeDelay=0",
         {"show_ads_full_3"}},
        {"native full screen", {20}, kPl, [&] { loadedNtFull(admob); }, &admob, "showNativeFull",
         "isHideBtClose=true isShow2=false timeClose=5 timeDelay=0 isAutoCloseWhenClick=true", {"show_ads_full_nt"}},
        {"native full screen, stored close delay", {20}, kPl,
         [&] {
             loadedNtFull(admob);
             // The stored delay stays for the cases that follow, so their order matters. The
             // splash case still expects its own 3 seconds although 8 is stored, and the MAX case
             // expects the 8 without storing it.
             store("cf_time_close_ntfull", 8);
         },
         &admob, "showNativeFull", "isHideBtClose=true isShow2=false timeClose=8 timeDelay=0 isAutoCloseWhenClick=true",
         {"show_ads_full_nt"}},
        {"native full screen at the splash", {20}, AdsBase::PLFullSplash, [&] { loadedNtFull(admob); }, &admob,
         "showNativeFull", "isHideBtClose=true isShow2=false timeClose=3 timeDelay=0 isAutoCloseWhenClick=true",
         {"show_ads_full_nt"}},
        {"MAX native full screen", {60}, kPl, [&] { loadedNtFull(*max); }, max, "showNativeFull",
         "isHideBtClose=true isShow2=false timeClose=8 timeDelay=0 isAutoCloseWhenClick=true", {"show_ads_full_nt6"}},
        {"multi-native", {22}, kPl, [&] { loadedMntFull(admob); }, &admob, "showMultiNtFull",
         "allIn1=false timeClose=3 isAutoCloseWhenClick=true", {"show_ads_full_mnt"}},
        {"multi-native all in one, stored close delay", {23}, kPl,
         [&] {
             loadedMntFull(admob);
             // Multi-native ads read a key of their own: the case before this one still gets its
             // default of 3 although 8 is already stored for the native format.
             store("cf_time_close_mntfull", 6);
         },
         &admob, "showMultiNtFull", "allIn1=true timeClose=6 isAutoCloseWhenClick=true", {"show_ads_full_mnt"}},
    };
    int32_t total = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearAll();
        setLists(m, c.circle, {});
        c.setup();
        c.adapter->setShowResult(c.placement, true);
        const int32_t allowance = m.countFullShowOfDay;
        const int32_t points = stored("count_full_4_point");
        // The cases run one after another with the interval on, and one of them is a splash with
        // its 5-second gap. Clocks at 0 satisfy both.
        m.tFullShow = m.tFullImgShow = 0;
        EXPECT_TRUE(show(m, c.placement, 5, 0, 0, false, true, true));
        const Strings asked = c.adapter->operations();
        ASSERT_EQ(asked, Strings{c.operation});
        EXPECT_EQ(c.adapter->requests()[0].args, c.args);
        EXPECT_EQ(c.adapter->requests()[0].placement, c.placement);

        // The splash adds two events, one right after the call event and one at the very end. The
        // comparison is exact and ordered, so an event that is added, dropped or moved in the
        // manager has to be changed here as well.
        const bool splash = c.placement == AdsBase::PLFullSplash;
        Strings expected = {"show_ads_full_call"};
        if (splash) expected.push_back("show_ads_full_resume_call");
        expected.push_back("show_ads_total");
        expected.push_back("show_ads_full");
        expected.insert(expected.end(), c.kindEvents.begin(), c.kindEvents.end());
        char totalName[40];
        // The running total is part of the event name, padded to three digits: the first show
        // sends "show_ads_total_001". `total` goes up once per case because each case shows
        // exactly one ad.
        std::snprintf(totalName, sizeof totalName, "show_ads_total_%03d", ++total);
        expected.emplace_back(totalName);
        if (splash) expected.push_back("show_ads_full_resume");
        EXPECT_EQ(events, expected);

        // The allowance drops by one in memory and in the preferences together. The stored copy is
        // what the next session starts from, so the two must not drift apart.
        EXPECT_EQ(m.countFullShowOfDay, allowance - 1);
        EXPECT_EQ(stored("mem_ads_count_showFull"), allowance - 1);
        EXPECT_EQ(stored("count_full_4_point"), points + 1);
        EXPECT_EQ(m.tFullShow, now());
        EXPECT_EQ(m.tFullImgShow, now());
        EXPECT_EQ(m.tShowAdsCheckContinue, now());
        EXPECT_TRUE(m.isShowFulled);
        EXPECT_EQ(m.count4AdShowing, 1);
        c.adapter->answerShow(c.placement, AD_State::AD_CLOSE);
        world.step();
        EXPECT_EQ(m.count4AdShowing, 0);
    }
}

TEST_F(AdsHelperFullTest, InterstitialIsDelayedWhenTheSecondLineNamedANetwork) {
    AdsHelper& m = makeManager();
    ObjectAdsCf& cf = *m.currConfig;
    setLists(m, {0}, {});
    cf.full2TypeShow = 1;
    cf.full2LevelStart = 1;
    cf.full2CountFull = cf.full2Starttime = cf.full2Sessiontime = cf.full2Deltatime = 0;
    cf.full2StepShowCircle = {10};
    cf.full2StepShowRe = {};
    admob.setShowResult(kPl, true);
    for (const bool secondLoaded : {false, true}) {
        SCOPED_TRACE(secondLoaded ? "second line loaded" : "nothing for the second line");
        clearAll();
        // Set directly because one pass needs the flag off and the other on. The first ad is
        // delayed by 0.1 only if the second line has a loaded network; merely being configured
        // leaves the delay at 0.
        lower.getPlFull(AdsBase::PLFullDefault, false)->isloaded = secondLoaded;
        loadedFull(admob);
        // The pass before has just shown an ad and show() applies the interval, so the clock is
        // set back.
        m.tFullShow = 0;
        EXPECT_TRUE(show(m));
        ASSERT_EQ(admob.requests("showFull").size(), 1u);
        EXPECT_EQ(admob.requests("showFull")[0].args, secondLoaded ? "isShow2=false timeDelay=0.1"
                                                                   : "isShow2=false timeDelay=0");
        admob.answerShow(kPl, AD_State::AD_CLOSE);
        lower.answerShow("full_2_test", AD_State::AD_CLOSE);
        world.step();
    }
}

TEST_F(AdsHelperFullTest, NothingLoadedAnswersFalseOneShowFailAndStartsAPreload) {
    AdsHelper& m = makeManager();
    for (const bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "offline" : "online");
        clearAll();
        // The offline pass must differ in one point only, the extra "not connected" event. The
        // refusal, the single answer and the preload are the same as online.
        engine::Network::setReachability(offline ? engine::NetworkReachability::NotReachable
                                                 : engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        EXPECT_FALSE(show(m));
        EXPECT_EQ(states, (States{AD_State::AD_SHOW_FAIL}));
        EXPECT_EQ(journal, (Strings{"loadFull 0 cb", "loadNativeFull 0"}));
        EXPECT_EQ(events, offline ? (Strings{"show_ads_full_call", "show_ads_full_fail_not_con"})
                                  : (Strings{"show_ads_full_call"}));
        // Nothing was shown, so nothing will ever close. A guard left raised here would block
        // requests until its 30 seconds were over.
        EXPECT_EQ(m.count4AdShowing, 0);
        world.step();
        EXPECT_EQ(states.size(), 1u);
    }
}

// ---- States passed to the caller ----

TEST_F(AdsHelperFullTest, CallerGetsTheShowAndItsEndAndTheGuardIsLoweredAtTheEnd) {
    AdsHelper& m = makeManager();
    for (const AD_State end : {AD_State::AD_CLOSE, AD_State::AD_SHOW_FAIL}) {
        SCOPED_TRACE(mygame::sdk::toString(end));
        clearAll();
        setLists(m, {3}, {});
        loadedFull(iron);
        iron.setShowResult(kPl, true);
        m.tFullShow = 0;
        EXPECT_TRUE(show(m));
        // A true result means only that a network accepted the show. The caller's first state
        // comes when the adapter reports that the ad is on screen.
        EXPECT_EQ(states, States{});
        iron.answerShow(kPl, AD_State::AD_SHOW);
        world.step();
        EXPECT_EQ(states, (States{AD_State::AD_SHOW}));
        EXPECT_EQ(m.count4AdShowing, 1);
        iron.answerShow(kPl, end);
        // The adapter's answer is checked after a frame has run, not straight after answerShow(),
        // because states reach the caller with the frame.
        world.step();
        EXPECT_EQ(states, (States{AD_State::AD_SHOW, end}));
        EXPECT_EQ(m.count4AdShowing, 0);
        EXPECT_EQ(m.tFullShow, now()) << "the close restarts the interval";
        // Goes past the 3 seconds after which an open ad is reported as missing its close. An ad
        // that has ended, by a close or by a failure, must have stopped that watch.
        world.advance(3.5);
        EXPECT_EQ(states.size(), 2u) << "no missed close after an end";
    }
}

TEST_F(AdsHelperFullTest, AdStillOnScreenAfter3SecondsReportsAMissedCloseThenItsClose) {
    AdsHelper& m = makeManager();
    loadedFull(admob);
    admob.setShowResult(kPl, true);
    EXPECT_TRUE(show(m));
    admob.answerShow(kPl, AD_State::AD_SHOW);
    // 2.9 seconds lie just below the 3-second limit, and the next 0.2 go just beyond it, so the
    // report is pinned to the limit from both sides.
    world.advance(2.9);
    EXPECT_EQ(states, (States{AD_State::AD_SHOW}));
    world.advance(0.2);
    EXPECT_EQ(states, (States{AD_State::AD_SHOW, AD_State::AD_SHOW_MISS_CB}));
    EXPECT_TRUE(world.log().contains("ads full helper waitCheckCbFullErr: AD_SHOW_MISS_CB"));
    // The missed-close state is a notice and not an end. The ad may still be on screen, so the
    // guard stays until the real close, which the caller then also receives.
    EXPECT_EQ(m.count4AdShowing, 1) << "the guard stays raised";
    admob.answerShow(kPl, AD_State::AD_CLOSE);
    world.step();
    EXPECT_EQ(states, (States{AD_State::AD_SHOW, AD_State::AD_SHOW_MISS_CB, AD_State::AD_CLOSE}));
    EXPECT_EQ(m.count4AdShowing, 0);
}

TEST_F(AdsHelperFullTest, RequestLetThroughByTheReleaseDoesNotTakeOverTheFirstRequestsCallback) {
    AdsHelper& m = makeManager();
    loadedFull(admob);
    loadedFull(iron);
    admob.setShowResult(kPl, true);
    iron.setShowResult(kPl, true);
    States first, second;
    // The first request takes key 0 and moves the round robin on, so the second one goes to key 3.
    // With two adapters, each answer can be given for one request alone.
    EXPECT_TRUE(show(m, kPl, 5, 0, 0, false, false, false, collect(&first)));
    admob.answerShow(kPl, AD_State::AD_SHOW);
    world.advance(29.9, 10);
    // At 29.9 seconds the guard is still valid and the second request is turned away. After
    // another 0.1 it has reached 30 seconds, and the same request is let through while the first
    // ad is still open.
    EXPECT_FALSE(show(m, kPl, 5, 0, 0, false, false, false, collect(&second))) << "guarded";
    EXPECT_EQ(second, (States{AD_State::AD_SHOW_FAIL}));
    second.clear();
    world.advance(0.1, 10);
    EXPECT_TRUE(show(m, kPl, 5, 0, 0, false, false, false, collect(&second))) << "released";
    EXPECT_EQ(iron.requests("showFull").size(), 1u);
    iron.answerShow(kPl, AD_State::AD_SHOW);
    // The first ad closes after the second has begun. Its close has to reach the first caller; a
    // single callback slot in the manager, overwritten by the second show, would send it to the
    // wrong one.
    admob.answerShow(kPl, AD_State::AD_CLOSE);
    world.step();
    EXPECT_EQ(first, (States{AD_State::AD_SHOW, AD_State::AD_SHOW_MISS_CB, AD_State::AD_CLOSE}));
    EXPECT_EQ(second, (States{AD_State::AD_SHOW}));
    // The second ad has a watch of its own, counted from its own start. It reports its missed
    // close now, and the first caller, already finished, must not hear of it.
    world.advance(3.1);
    iron.answerShow(kPl, AD_State::AD_CLOSE);
    world.step();
    EXPECT_EQ(first.size(), 3u);
    EXPECT_EQ(second, (States{AD_State::AD_SHOW, AD_State::AD_SHOW_MISS_CB, AD_State::AD_CLOSE}));
}

// ---- Bookkeeping ----

TEST_F(AdsHelperFullTest, ShowDuringPlayWithType2LeavesTheClocks) {
    AdsHelper& m = makeManager();
    m.currConfig->fullShowPlaying = 1;
    loadedFull(admob);
    admob.setShowResult(kPl, true);
    for (const int type : {2, 1}) {
        SCOPED_TRACE("typeShowOnPlaying " + std::to_string(type));
        clearAll();
        // 100 seconds back is beyond both intervals, so the request passes, and it differs clearly
        // from now(), so a clock that was left alone can be told from one that was set.
        const int64_t before = now() - 100000;
        m.tFullShow = m.tFullImgShow = m.tShowAdsCheckContinue = before;
        EXPECT_TRUE(show(m, kPl, 5, 0, type));
        const int64_t expected = type == 2 ? before : now();
        EXPECT_EQ(m.tFullShow, expected);
        EXPECT_EQ(m.tFullImgShow, expected);
        EXPECT_EQ(m.tShowAdsCheckContinue, expected);
        // Moves the time on between show and close, so that for type 1 the checks below see the
        // close setting the clocks again and not just the value from the show.
        world.advance(0.5);
        admob.answerShow(kPl, AD_State::AD_CLOSE);
        world.step();
        EXPECT_EQ(m.tFullShow, type == 2 ? before : now());
        EXPECT_EQ(m.tFullImgShow, type == 2 ? before : now());
        loadedFull(admob);
    }
}

TEST_F(AdsHelperFullTest, DailyAllowanceCountsDownAndComesBackOnANewDay) {
    // Stored before the manager exists, because it takes its daily total while starting.
    store("cf_fullTotalOfday", 2);
    AdsHelper& m = makeManager();
    EXPECT_EQ(m.countFullShowOfDay, 2);
    admob.setShowResult(kPl, true);
    for (int i = 0; i < 2; ++i) {
        loadedFull(admob);
        EXPECT_TRUE(show(m, kPl, 5, 0, 0, false, false));
        admob.answerShow(kPl, AD_State::AD_CLOSE);
        world.step();
    }
    EXPECT_EQ(m.countFullShowOfDay, 0);
    EXPECT_EQ(stored("mem_ads_count_showFull"), 0);
    loadedFull(admob);
    clearAll();
    EXPECT_FALSE(show(m, kPl, 5, 0, 0, false, false));
    EXPECT_EQ(states, (States{AD_State::AD_SHOW_FAIL}));
    EXPECT_TRUE(world.log().contains(" helper checkShowFull over num show of day, to=2"));

    // The next sessions: the same day keeps the allowance used up, a new day gives it back.
    for (const bool newDay : {false, true}) {
        SCOPED_TRACE(newDay ? "new day" : "same day");
        // The preferences outlive the restart but the scene doesn't, so queue, session, adapter
        // and manager are created anew and the fixture's own references are not used from here on.
        // The same-day pass has to come first: the new-day pass stores a full allowance again.
        world.restart();
        listenEvents();
        engine::GameObject::create("AdsProcessCB").addComponent<AdsProcessCB>();
        SDKManager& next = engine::GameObject::create("SDKManager").addComponent<SDKManager>();
        next.counSessionGame = 2;
        next.flagNewDay = newDay;
        ScriptedAdapter::Options options;
        ScriptedAdapter& ads = engine::GameObject::create("ads0").addComponent<ScriptedAdapter>(options);
        engine::GameObject& object = engine::GameObject::create("AdsHelper");
        object.setActive(false);
        AdsHelper& manager = object.addComponent<AdsHelper>();
        manager.adsAdmobMy = &ads;
        object.setActive(true);
        world.step();
        EXPECT_EQ(manager.countFullShowOfDay, newDay ? 2 : 0);
        EXPECT_EQ(stored("mem_ads_count_showFull"), newDay ? 2 : 0);
        // This manager runs on the configuration of its own start-up and not on that of
        // makeManager(). The time start is lowered so that it cannot refuse the show in place of
        // the allowance.
        manager.currConfig->fullTimeStart = 0;
        loadedFull(ads);
        ads.setShowResult(kPl, true);
        // The interval is off and an ad is loaded, so the result follows the allowance alone:
        // refused with 0 left on the same day, shown with 2 on a new one.
        EXPECT_EQ(manager.showFull(kPl, 5, 0, 0, false, false, false, nullptr, false, false), newDay);
    }
}

// ---- Would-show and loaded checks ----

TEST_F(AdsHelperFullTest, WouldShowIsJudgedOnTheListTheShowWouldWalk) {
    AdsHelper& m = makeManager();
    ObjectAdsCf& cf = *m.currConfig;
    struct Case {
        const char* name;
        std::function<void()> setup;
        bool isSplash, onPlaying, numover;
        bool expected;
    };
    auto none = [] {};
    const std::vector<Case> cases = {
        {"nothing loaded", none, false, false, false, false},
        {"an interstitial of the circle list", [&] { loadedFull(iron); }, false, false, false, true},
        {"an interstitial of the repeat list", [&] { loadedFull(yandex); }, false, false, false, true},
        {"a native ad alone is not walked by the configured lists", [&] { loadedNtFull(admob); }, false, false, false,
         false},
        {"the replacement rule walks the native ad",
         [&] {
             loadedNtFull(admob);
             m.fullDeltalTimeCurr = 100000;
             cf.fullImgDeltatime = 50000;
             m.tFullShow = m.tFullImgShow = now() - 60000;
         },
         false, false, false, true},
        {"the replacement rule does not walk the configured lists",
         [&] {
             // An ad of key 3 is ready, but while the replacement rule is in force its fixed lists
             // don't contain that key. The check has to say no, as the show itself would find
             // nothing.
             loadedFull(iron);
             m.fullDeltalTimeCurr = 100000;
             cf.fullImgDeltatime = 50000;
             m.tFullShow = m.tFullImgShow = now() - 60000;
         },
         false, false, false, false},
        {"a rule with flag 2 walks only the native ad",
         [&] {
             // The interstitial is loaded and would be found by the configured lists, but flag 2
             // narrows the walk to the native ad, which isn't loaded.
             loadedFull(admob);
             m.listAdCf[kPl].flagShow = 2;
         },
         false, false, false, false},
        {"a rule with flag 2 and the native ad loaded",
         [&] {
             loadedNtFull(admob);
             m.listAdCf[kPl].flagShow = 2;
         },
         false, false, false, true},
        {"a rule with flag 0",
         [&] {
             loadedFull(admob);
             m.listAdCf[kPl].flagShow = 0;
         },
         false, false, false, false},
        {"removed ads",
         [&] {
             loadedFull(admob);
             store("key_mem_rm_ads", 1);
         },
         false, false, false, false},
        {"during play", [&] { loadedFull(admob); }, false, true, false, false},
        {"during play allowed",
         [&] {
             loadedFull(admob);
             cf.fullShowPlaying = 1;
         },
         false, true, false, true},
        {"showing guard",
         [&] {
             loadedFull(admob);
             m.count4AdShowing = 1;
             m.tShowAdsCheckContinue = now() - 29999;
         },
         false, false, false, false},
        {"count over", [&] { loadedFull(admob); }, false, false, true, false},
        {"a splash request skips the count", [&] { loadedFull(admob); }, true, false, true, true},
        {"interval not over",
         [&] {
             loadedFull(admob);
             m.tFullShow = m.tFullImgShow = now() - 1000;
         },
         false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearAll();
        // The cases load ads only on these three adapters, so it is enough to unload these before
        // each one.
        for (ScriptedAdapter* a : {&admob, &iron, &yandex}) {
            a->getPlFull(AdsBase::PLFullDefault, false)->isloaded = false;
            a->getPlNtFull(AdsBase::PLFullDefault, false)->isloaded = false;
        }
        m.listAdCf.clear();
        store("key_mem_rm_ads", 0);
        cf.fullShowPlaying = 0;
        m.count4AdShowing = 0;
        // From 0, the request being judged would be the first of the two needed, so the count-over
        // case answers no. A splash request isn't subject to the count and answers yes from the
        // same value.
        m.deltaloverCountFull = 0;
        m.fullDeltalTimeCurr = 30000;
        m.tFullShow = m.tFullImgShow = 0;
        c.setup();
        EXPECT_EQ(m.checkFullWillShow("test", c.isSplash, 5, c.onPlaying, c.numover), c.expected);
        // The check may be called at any time, so it must leave no trace: no show, no preload, and
        // no request added to the count.
        EXPECT_TRUE(journal.empty()) << "nothing shown or loaded";
        EXPECT_EQ(m.deltaloverCountFull, 0) << "nothing counted";
    }
}

TEST_F(AdsHelperFullTest, LoadedChecksReadTheConfiguredLists) {
    AdsHelper& m = makeManager();
    setLists(m, {0, 3}, {9, 10});
    // Key 9 stands only in the repeat list, so the result depends on whether that list is
    // included, which is what the last argument decides.
    loadedFull(yandex);
    EXPECT_FALSE(m.isFull4Show("test", false, false)) << "the repeat list is ignored";
    EXPECT_TRUE(m.isFull4Show("test", false, true));
    EXPECT_TRUE(m.hasFullLoaded("test", false));
    // Cleared without a rebuild, which would fill it again. With no circle list the repeat list is
    // read even though the argument leaves it out.
    m.currConfig->fullStepShowCircle.clear();
    EXPECT_TRUE(m.isFull4Show("test", false, false)) << "an empty circle list: the repeat list";

    yandex.getPlFull(AdsBase::PLFullDefault, false)->isloaded = false;
    setLists(m, {0, 3}, {9, 10});
    // Key 10 is in the lists and loaded, but it belongs to the image formats, so it counts only
    // when the caller includes those.
    loadedFull(lower);
    EXPECT_FALSE(m.hasFullLoaded("test", false)) << "key 10 counts only with the image formats";
    EXPECT_TRUE(m.hasFullLoaded("test", true));
    EXPECT_TRUE(m.isFull4Show("test", true, true));
    lower.getPlFull(AdsBase::PLFullDefault, false)->isloaded = false;
    // The lists hold key 0, which stands for the AdMob interstitial and not for its native ad. A
    // loaded native ad therefore doesn't count, even with the image formats included.
    loadedNtFull(admob);
    EXPECT_FALSE(m.isFull4Show("test", false, true));
    EXPECT_FALSE(m.hasFullLoaded("test", true));
    loadedFull(iron);
    EXPECT_TRUE(m.isFull4Show("test", false, false));
}

// ---- Preload ----

TEST_F(AdsHelperFullTest, PreloadBeforeInitialisationAnswersLoadFailAndLoadsNothing) {
    AdsHelper& m = makeManager();
    m.isinitCall = false;
    m.loadFull4ThisTurn("test", false, 5, 0, false, collect());
    EXPECT_EQ(states, (States{AD_State::AD_LOAD_FAIL}));
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(world.log().contains("ads full full_test helper loadFull4ThisTurn ad not init"));
}

TEST_F(AdsHelperFullTest, PreloadRefusalsAnswerLoadFailOnceAndLoadNothing) {
    AdsHelper& m = makeManager();
    ObjectAdsCf& cf = *m.currConfig;
    struct Case {
        const char* name;
        std::function<void(bool on)> set;
        bool isSplash, numover;
        // The text after the function's name in the log. An empty one marks a case in which the
        // setting does not stop the preload, so a load has to be started instead.
        const char* line;  // empty: the preload goes ahead
    };
    const std::vector<Case> cases = {
        {"removed ads", [&](bool on) { store("key_mem_rm_ads", on ? 1 : 0); }, false, false, " is removee ads"},
        {"count over", [&](bool on) { m.deltaloverCountFull = on ? 0 : 100; }, false, true, " 2 check delta count full"},
        {"count over at the splash", [&](bool on) { m.deltaloverCountFull = on ? 0 : 100; }, true, true, ""},
        {"session below the start", [&](bool on) { cf.fullSessionStart = on ? 2 : 1; }, false, false, " lvstart: curr="},
        {"level below the start", [&](bool on) { cf.fullLevelStart = on ? 6 : 1; }, false, false, " lvstart: curr="},
        {"the starts do not apply at the splash", [&](bool on) { cf.fullLevelStart = on ? 6 : 1; }, true, false, ""},
        {"half the time start not passed",
         [&](bool on) {
             // A preload may begin once half of the time start has passed, so that an ad can be
             // ready when shows become allowed. With 60,000 configured, 29,999 ms is refused and
             // 30,000 ms goes ahead.
             cf.fullTimeStart = on ? 60000 : 0;
             m.timeOpenGame = now() - 29999;
         },
         false, false, " lvstart: curr="},
        {"half the time start passed",
         [&](bool on) {
             cf.fullTimeStart = on ? 60000 : 0;
             m.timeOpenGame = now() - 30000;
         },
         false, false, ""},
        {"allowance used up", [&](bool on) { m.countFullShowOfDay = on ? 0 : 10; }, false, false,
         " over num show of day, to="},
        {"allowance used up at the splash", [&](bool on) { m.countFullShowOfDay = on ? 0 : 10; }, true, false,
         " over num show of day, to="},
    };
    // A walk that goes ahead is superseded, and answered, by the next case's request.
    std::vector<States> answered(cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        clearAll();
        c.set(true);
        // The vector was given its full size before the loop and is not resized, because callbacks
        // of earlier cases keep pointers into it and may still be called when a later request
        // replaces their walk.
        States& states = answered[i];
        m.loadFull4ThisTurn(kPl, c.isSplash, 5, 0, c.numover, collect(&states));
        if (*c.line) {
            EXPECT_EQ(states, (States{AD_State::AD_LOAD_FAIL}));
            EXPECT_TRUE(journal.empty());
            EXPECT_TRUE(world.log().contains(std::string("ads full ") + kPl + " helper loadFull4ThisTurn" + c.line));
        } else {
            EXPECT_EQ(states, States{});
            EXPECT_FALSE(journal.empty());
            EXPECT_TRUE(world.log().contains(std::string("ads full ") + kPl + " helper loadFull4ThisTurn load"));
        }
        world.step();
        // Zero is allowed as well: a walk that went ahead is still waiting for its network.
        EXPECT_LE(states.size(), 1u);
        c.set(false);
    }

    // The show gate waits for the whole time start.
    cf.fullTimeStart = 60000;
    // The same 30,000 ms that let the preload start are not enough for a show, which needs the
    // full 60,000.
    m.timeOpenGame = now() - 30000;
    EXPECT_EQ(m.checkShowFull(kPl, false, 5, false), 0);
    m.timeOpenGame = now() - 59999;
    EXPECT_EQ(m.checkShowFull(kPl, false, 5, false), 0);
    m.timeOpenGame = now() - 60000;
    EXPECT_EQ(m.checkShowFull(kPl, false, 5, false), 1);
}

TEST_F(AdsHelperFullTest, FormatPreloadsTakeTheCallersCallback) {
    AdsHelper& m = makeManager();
    struct Case {
        int typeImg;
        bool isSplash;
        // The callback goes with one load only. Where a second format is asked as well, its load
        // carries none, so the caller hears of the first load alone.
        Strings asked;
        const char* answerOp;  // the load answered; its adapter holds it
        JournalAdapter* answerer;
        AD_State answer;
    };
    const std::vector<Case> cases = {
        {1, false, {"loadNativeFull 0 cb"}, "loadNativeFull", &admob, AD_State::AD_LOAD_OK},
        {1, false, {"loadNativeFull 0 cb"}, "loadNativeFull", &admob, AD_State::AD_LOAD_FAIL},
        {2, false, {"loadFull 10 cb"}, "loadFull", &lower, AD_State::AD_LOAD_OK},
        {3, false, {"loadNativeFull 0 cb", "loadFull 10"}, "loadNativeFull", &admob, AD_State::AD_LOAD_OK},
        {1, true, {"loadNativeFull 0 cb", "loadFull 10"}, "loadNativeFull", &admob, AD_State::AD_LOAD_OK},
        // A splash preload also asks the low line, then walks; no native full-screen preload after it.
        {0, true, {"loadFull 10", "loadFull 0 cb"}, "loadFull", &admob, AD_State::AD_LOAD_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("typeImg " + std::to_string(c.typeImg) + (c.isSplash ? " splash" : ""));
        clearAll();
        const std::string placement = c.isSplash ? AdsBase::PLFullSplash : kPl;
        for (ScriptedAdapter* a : {&admob, &lower}) {  // nothing loaded yet: every load waits for its answer
            a->getPlFull(AdsBase::PLFullDefault, false)->isloaded = false;
            a->getPlNtFull(AdsBase::PLFullDefault, false)->isloaded = false;
        }
        m.loadFull4ThisTurn(placement, c.isSplash, 5, c.typeImg, false, collect());
        EXPECT_EQ(journal, c.asked);
        EXPECT_EQ(states, States{});
        // The answer must be given for the load that holds the callback. Answering the low line in
        // a case that asks two formats would leave the caller without a state.
        EXPECT_TRUE(c.answerer->answerLoad(c.answerOp, placement, c.answer));
        world.step();
        EXPECT_EQ(states, States{c.answer});
        EXPECT_EQ(journal, c.asked) << "no walk behind the format preloads";
        // Leave no load waiting for the next case.
        for (ScriptedAdapter* a : {&admob, &lower})
            while (a->answerLoad(placement, AD_State::AD_LOAD_FAIL)) world.step();
        world.step();
    }
}

TEST_F(AdsHelperFullTest, PreloadWalkStartsAtTheRoundRobinAndStopsAtTheFirstLoad) {
    AdsHelper& m = makeManager();
    setLists(m, {0, 3, 9}, {8, 10});
    // Every network fails: circle from the position, then the repeat list, then AD_LOAD_FAIL.
    m.idxFullShowCircle = 1;
    m.loadFull4ThisTurn(kPl, false, 5, 0, false, collect());
    EXPECT_EQ(journal, (Strings{"loadFull 3 cb", "loadNativeFull 0"}));
    for (JournalAdapter* a : {&iron, &yandex, &admob, &myTarget, &lower}) {
        // The networks are asked one at a time: each failure starts the next load, and the caller
        // is told nothing until the tenth key's load, the last in line, has failed as well.
        EXPECT_EQ(states, States{});
        ASSERT_TRUE(a->answerLoad("loadFull", kPl, AD_State::AD_LOAD_FAIL));
        world.step();
    }
    EXPECT_EQ(journal, (Strings{"loadFull 3 cb", "loadNativeFull 0", "loadFull 9 cb", "loadFull 0 cb", "loadFull 8 cb",
                                "loadFull 10 cb"}));
    EXPECT_EQ(states, (States{AD_State::AD_LOAD_FAIL}));
    EXPECT_EQ(m.idxFullShowCircle, 1) << "a preload does not move the position";

    // The first AD_LOAD_OK answers and ends the walk.
    clearAll();
    m.idxFullShowCircle = 0;
    m.loadFull4ThisTurn(kPl, false, 5, 0, false, collect());
    ASSERT_TRUE(admob.answerLoad("loadFull", kPl, AD_State::AD_LOAD_FAIL));
    world.step();
    ASSERT_TRUE(iron.answerLoad("loadFull", kPl, AD_State::AD_LOAD_OK));
    world.step();
    EXPECT_EQ(states, (States{AD_State::AD_LOAD_OK}));
    EXPECT_EQ(journal, (Strings{"loadFull 0 cb", "loadNativeFull 0", "loadFull 3 cb"}));

    // A key without an adapter is passed over; a level step's lists are walked.
    clearAll();
    // No adapter is registered for key 6, so the walk goes straight on to 9 instead of stopping or
    // reporting a failure.
    m.currConfig->fullStepShowCircle = {6, 9};
    m.loadFull4ThisTurn(kPl, false, 5, 0, false, collect());
    EXPECT_EQ(journal.at(0), "loadFull 9 cb");
    clearAll();
    StepLevelShowfull step;
    step.startlevel = 1;
    step.endLevel = 5;
    step.fullStepShowCircle = {8};
    // Level 3 lies within 1 to 5, so the step's {8} replaces the configured {6, 9} for the preload
    // just as it would for a show.
    m.currConfig->fullListStepLevelShow = {step};
    m.loadFull4ThisTurn(kPl, false, 3, 0, false, collect());
    EXPECT_EQ(journal.at(0), "loadFull 8 cb");

    // Both lists empty: they are rebuilt from the registered adapters first.
    clearAll();
    m.currConfig->fullListStepLevelShow.clear();
    m.currConfig->fullStepShowCircle.clear();
    m.currConfig->fullStepShowRe.clear();
    m.loadFull4ThisTurn("other", false, 5, 0, false, collect());
    // The rebuilt circle holds the interstitial key of each of the five adapters. The walk then
    // begins with its first key, as the position is still 0.
    EXPECT_EQ(m.currConfig->fullStepShowCircle, (Keys{0, 10, 3, 8, 9}));
    EXPECT_EQ(journal.at(0), "loadFull 0 cb");
}

TEST_F(AdsHelperFullTest, SupersededWalkAnswersItsCallerOnceAndItsLateAnswersAreIgnored) {
    AdsHelper& m = makeManager();
    States older, newer;
    m.loadFull4ThisTurn(kPl, false, 5, 0, false, collect(&older));
    // With the same starting network, both walks would wait on one adapter and a late answer could
    // not be assigned to either. Now key 0 answers only for the older walk and key 3 only for the
    // newer.
    m.idxFullShowCircle = 1;  // the newer walk starts at another network
    m.loadFull4ThisTurn(kPl, false, 5, 0, false, collect(&newer));
    // The older caller is answered as soon as the new request comes in, before any network has
    // replied, so it isn't left waiting for a walk that will not go on.
    EXPECT_EQ(older, (States{AD_State::AD_LOAD_FAIL}));
    EXPECT_EQ(journal, (Strings{"loadFull 0 cb", "loadNativeFull 0", "loadFull 3 cb", "loadNativeFull 0"}));

    ASSERT_TRUE(admob.answerLoad("loadFull", kPl, AD_State::AD_LOAD_FAIL));
    world.step();
    // A failure would normally send the walk to its next network. The journal staying at 4 entries
    // shows that the late answer is recognised as belonging to a replaced walk.
    EXPECT_EQ(journal.size(), 4u) << "the older walk takes no further step";
    EXPECT_EQ(older.size(), 1u);
    EXPECT_EQ(newer, States{});
    ASSERT_TRUE(iron.answerLoad("loadFull", kPl, AD_State::AD_LOAD_OK));
    world.step();
    EXPECT_EQ(newer, (States{AD_State::AD_LOAD_OK}));
    EXPECT_EQ(older.size(), 1u);
}

TEST_F(AdsHelperFullTest, PreloadAsksTheSecondLineWhenItsLevelAndTypeSaySoElseANativeFullScreenAd) {
    AdsHelper& m = makeManager();
    ObjectAdsCf& cf = *m.currConfig;
    // With a single key the first line always asks network 3, so only the second journal entry
    // varies between the cases.
    setLists(m, {3}, {});
    cf.full2LevelStart = 3;
    cf.fullFlagFor2vscl = 7;
    // These conditions are all at 0, which leaves the level, the type and the placement to decide.
    // A level of 3 is enough and 2 is not; types 1 and 3 load ahead, while 2 and 4 do not.
    cf.full2CountFull = cf.full2Starttime = cf.full2Sessiontime = cf.full2Deltatime = 0;
    cf.full2StepShowCircle = {10};
    cf.full2StepShowRe = {};
    struct Case {
        int32_t type2;
        int level;
        std::string placement;
        bool second;
    };
    const std::vector<Case> cases = {
        {1, 3, kPl, true},   {3, 8, kPl, true},  {1, 2, kPl, false},
        {2, 8, kPl, false},  {4, 8, kPl, false}, {1, 8, AdsBase::PLFullResume, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type2) + " level " + std::to_string(c.level) + " " + c.placement);
        clearAll();
        cf.full2TypeShow = c.type2;
        // The caller passes no callback, yet the journal expects " cb" on the walk's load: the
        // manager attaches its own in order to hear whether it must go on to the next network.
        m.loadFull4ThisTurn(c.placement, false, c.level, 0, false, nullptr);
        const std::string name2 = c.placement == kPl ? "full_2_test" : "full_2_resume";
        EXPECT_EQ(journal, c.second ? (Strings{"loadFull 3 cb", "loadFull 10 cb"})
                                    : (Strings{"loadFull 3 cb", "loadNativeFull 0"}));
        // The second line loads under its own placement name, while the native load that takes its
        // place keeps the caller's.
        if (c.second) EXPECT_EQ(lower.requests("loadFull").at(0).placement, name2);
        else EXPECT_EQ(admob.requests("loadNativeFull").at(0).placement, c.placement);
    }
}

}  // namespace
