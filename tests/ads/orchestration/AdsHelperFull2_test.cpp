// The ad manager's second interstitial line over scripted adapters at keys 0, 10, 3, 8, 9 and 60: its
// placement names and ad families, its gate, its prediction, the order and arguments of its show walk,
// the states it hands to the request that started it (together with an interstitial or after its
// close), its watchdog, allowance and count-over rule, and its preload walk. Device time comes from the
// scripted Java side and follows the world's clock; analytics events are read from the engine's sink.
#include "ads/orchestration/AdsHelper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/android/Java.h"
#include "platform/engine/Analytics.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Network.h"
#include "sdk/core/AdsProcessCB.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "tests/support/ScriptedAdapter.h"
#include "tests/support/ScriptedJava.h"
#include "tests/support/TestWorld.h"

namespace {

using mygame::sdk::AD_State;
using mygame::sdk::AdCallBack;
using mygame::sdk::AdsHelper;
using mygame::sdk::AdsProcessCB;
using mygame::sdk::ObjectAdsCf;
using mygame::sdk::PlayerPrefsBase;
using testing_support::ScriptedAdapter;
using Keys = std::vector<int32_t>;
using States = std::vector<AD_State>;
using Strings = std::vector<std::string>;

// The name AdsHelper::full2Name gives for both "full_default" and "gift_default". The second line
// hands its adapters this name, so a test scripts show results and answers shows under kSecond,
// while the first interstitial keeps "full_default" on the same adapter.
constexpr const char* kSecond = "full_2_default";

// A scripted adapter that also writes its full-screen shows and loads into one journal shared by all
// adapters ("<name>.<operation> <placement>"), so that the order across networks can be read.
class JournalAdapter : public ScriptedAdapter {
public:
    // The journal is borrowed, not owned. The adapters share the one held by the fixture, so their
    // entries end up in a single sequence.
    JournalAdapter(Options options, Strings* journal) : ScriptedAdapter(std::move(options)), journal_(journal) {}

    // The entry is written before the base class runs, for two reasons: the placement is moved
    // away on the next line, and a show that the script refuses must still appear in the journal
    // as a network that was asked.
    bool showFull(std::string placement, bool isShow2, float timeDelay, AdCallBack cb) override {
        note("showFull", placement);
        return ScriptedAdapter::showFull(std::move(placement), isShow2, timeDelay, std::move(cb));
    }
    bool showNativeFull(std::string placement, bool isHideBtClose, bool isShow2, int timeClose, int timeDelay,
                        bool isAutoCloseWhenClick, AdCallBack cb) override {
        note("showNativeFull", placement);
        return ScriptedAdapter::showNativeFull(std::move(placement), isHideBtClose, isShow2, timeClose, timeDelay,
                                               isAutoCloseWhenClick, std::move(cb));
    }
    bool showOpenAd(std::string placement, bool isShow2, bool isDelay, AdCallBack cb) override {
        note("showOpenAd", placement);
        return ScriptedAdapter::showOpenAd(std::move(placement), isShow2, isDelay, std::move(cb));
    }
    bool showMultiNtFull(std::string placement, bool allIn1, int timeClose, bool isAutoCloseWhenClick,
                         AdCallBack cb) override {
        note("showMultiNtFull", placement);
        return ScriptedAdapter::showMultiNtFull(std::move(placement), allIn1, timeClose, isAutoCloseWhenClick,
                                                std::move(cb));
    }
    void loadFull(std::string placement, AdCallBack cb) override {
        note("loadFull", placement);
        ScriptedAdapter::loadFull(std::move(placement), std::move(cb));
    }
    void loadNativeFull(std::string placement, AdCallBack cb) override {
        note("loadNativeFull", placement);
        ScriptedAdapter::loadNativeFull(std::move(placement), std::move(cb));
    }
    void loadOpenAd(std::string placement, AdCallBack cb) override {
        note("loadOpenAd", placement);
        ScriptedAdapter::loadOpenAd(std::move(placement), std::move(cb));
    }
    void loadMultiNtFull(std::string placement, bool allIn1, AdCallBack cb) override {
        note("loadMultiNtFull", placement);
        ScriptedAdapter::loadMultiNtFull(std::move(placement), allIn1, std::move(cb));
    }

private:
    // The format is a contract with the fixture. secondLine() searches for " full_2_" with its
    // leading space, the show and load filters search for ".show" and ".load", and
    // answerLatestLoad() cuts an entry at its first dot and first space. An adapter name must
    // therefore hold neither character.
    void note(const char* operation, const std::string& placement) {
        journal_->push_back(getname() + "." + operation + " " + placement);
    }
    Strings* journal_;
};

// Builds a manager with six scripted adapters and opens every rule through configure(), so a test
// closes just the rule it is about. Requests are read back from the journal or from an adapter,
// answers are given by hand through answerShow() or answerLatestLoad(), and what the caller was
// told is collected in states.
class SecondLineTest : public ::testing::Test {
protected:
    // The members are already built when this body runs, so the adapters exist before the manager
    // is wired to them. The order inside matters too: device time is scripted before the manager
    // is created, and the manager gets its adapters before its object is activated.
    SecondLineTest() {
        java.answerWith("mygame.plugin.util.TimeUtil", "getTimeLocal",
                        [this](const testing_support::JavaCall&) { return android::JavaValue(world.clock().utcMillis()); });
        // Just the event name is kept and the parameters are dropped, so tests can check which
        // events were sent and in what order, but not their contents.
        engine::Analytics::setSink(
            [this](std::string_view name, const engine::AnalyticsParams&) { events.emplace_back(name); });
        engine::GameObject& object = engine::GameObject::create("AdsHelper");
        // The object stays inactive while the adapter pointers are assigned. Activating it first
        // would let the manager start without its networks.
        object.setActive(false);
        AdsHelper& made = object.addComponent<AdsHelper>();
        made.adsAdmobMy = &admob;
        made.adsAdmobMyLower = &lower;
        made.adsIron = &iron;
        made.adsMyTarget = &myTarget;
        made.adsMyYandex = &yandex;
        made.adsApplovinMaxMy = &max;
        object.setActive(true);
        world.step();  // the first frame initialises the networks
        manager = &made;
        // These names feed the family comparison and the prediction. Keys 0 and 10 share "admob",
        // which is why key 10 can be passed over behind an AdMob ad, while "ironsource" belongs to
        // no family and so never causes that.
        admob.fullAdNetwork = "admob";
        lower.fullAdNetwork = "admob";
        iron.fullAdNetwork = "ironsource";
        max.fullAdNetwork = "applovin";
        configure();
        // Drops whatever start-up requested or logged, so each test begins with an empty journal
        // and no recorded states.
        forget();
    }

    // Each adapter gets a game object of its own, and the fixture keeps a reference to the
    // component. This is called from member initialisers, so the journal has to be declared above
    // the adapters.
    JournalAdapter& adapter(int32_t key, const char* name) {
        ScriptedAdapter::Options options;
        options.adsType = key;
        options.name = name;
        return engine::GameObject::create(name).addComponent<JournalAdapter>(options, &journal);
    }

    // Every rule open: interstitials from AdMob (key 0) at any level, session and time; the second line
    // together with interstitials and rewarded ads (type 3) over "cir:20#re:60,61,21,10".
    void configure() {
        // Tests call configure() again between cases to undo their changes. It does not touch
        // stored preferences, the open times, tFull2Show, loaded flags or scripted show results,
        // so a case that changes one of those must reset it itself.
        ObjectAdsCf& cf = *manager->currConfig;
        cf.fullSessionStart = 0;
        cf.fullLevelStart = 0;
        cf.fullTimeStart = 0;
        cf.fullTotalOfday = 10;
        cf.fullDefaultNumover = 0;
        cf.fullListIntervalShow.clear();
        cf.fullListStepLevelShow.clear();
        cf.fullStepShowCircle = {0};
        cf.fullStepShowRe.clear();
        // With fullDeltalTimeCurr at 0 the interstitial interval is always over, so this 90,000 ms
        // matters only to the cases that set an interval again and then test the replacement
        // format.
        cf.fullImgDeltatime = 90000;
        manager->fullDeltalTimeCurr = 0;
        cf.full2LevelStart = 0;
        cf.full2Numover = 0;
        cf.full2Deltatime = 0;
        cf.full2Starttime = 0;
        cf.full2Sessiontime = 0;
        cf.full2CountFull = 0;
        cf.full2TypeShow = 3;
        // 7 sets the three low bits. The gate cases show that 1 or 2 alone opens the second line
        // while 4 alone does not, and with 2 alone no second ad joins an interstitial.
        cf.fullFlagFor2vscl = 7;
        lists2({20}, {60, 61, 21, 10});
        manager->countFullShowOfDay = 10;
    }

    // Setting the lists also puts the round-robin position back to 0, so a test that wants another
    // starting point must set idxFull2ShowCircle after this call, not before.
    void lists2(Keys circle, Keys re) {
        manager->currConfig->full2StepShowCircle = std::move(circle);
        manager->currConfig->full2StepShowRe = std::move(re);
        manager->idxFull2ShowCircle = 0;
    }

    // Clears records only. Scripted show results and loaded flags survive, so a test may prepare
    // an adapter, call forget() and then make the request it wants to observe.
    void forget() {
        journal.clear();
        events.clear();
        states.clear();
        for (ScriptedAdapter* a : all()) a->clearRequests();
    }

    std::vector<ScriptedAdapter*> all() { return {&admob, &lower, &iron, &myTarget, &yandex, &max}; }

    ObjectAdsCf& cf() { return *manager->currConfig; }
    int64_t now() { return world.clock().utcMillis(); }
    static void storeInt(const char* key, int32_t value) { PlayerPrefsBase::Instance().setInt(key, value); }

    // The returned callback appends to states, so several requests given collect() share one list.
    // A test that has to tell two callers apart passes its own lambda for one of them.
    AdCallBack collect() {
        return [this](AD_State s) { states.push_back(s); };
    }

    // The first interstitial: an AdMob interstitial loaded for "full_default" that shows when asked.
    void readyFirst(ScriptedAdapter& a) {
        // Both lines are needed: the loaded flag lets the manager choose the adapter, and the show
        // result makes the request itself succeed. The result is scripted per placement, so it
        // does not make the second line's show succeed.
        a.getPlFull("full_default", false)->isloaded = true;
        a.setShowResult("full_default", true);
    }
    bool showFirst(bool isHideBtClose = false, bool isAllowShow2 = true) {
        // 5 is the level, which matters when a test raises full2LevelStart to 6. The last argument
        // is the caller's permission for a second ad and defaults to true here.
        return manager->showFull("full_default", 5, 0, 0, false, isHideBtClose, false, collect(), true, isAllowShow2);
    }
    // A second-line request of its own.
    bool showSecond(std::string netFG = "", bool ischecknumover = false) {
        // This goes straight to the second line with no interstitial in front. The close button is
        // not hidden, the delay is 0 and closing on click is on, which is what the native argument
        // strings show. netFG names the network of the ad in front, and an empty name matches no
        // family.
        return manager->showFull2("full_default", 5, false, true, 0, false, ischecknumover, 0, std::move(netFG), -1,
                                  true, collect());
    }

    // The frame after the answer is needed because the manager passes states on from a later
    // frame; without it states would not have changed yet. A failed assertion here leaves this
    // helper only, and the test goes on.
    void answerShow(ScriptedAdapter& a, std::string_view placement, AD_State state) {
        ASSERT_TRUE(a.answerShow(placement, state)) << placement;
        world.step();
    }

    // The journal's second-line entries (shows and loads of "full_2_" placements), in order.
    Strings secondLine() const {
        // The leading space ties the match to the start of the placement, so "admob.showFull
        // full_default" is left out and "admob.showNativeFull full_2_default" is kept.
        Strings out;
        for (const std::string& entry : journal)
            if (entry.find(" full_2_") != std::string::npos) out.push_back(entry);
        return out;
    }
    Strings secondLineShows() const {
        Strings out;
        for (const std::string& entry : secondLine())
            if (entry.find(".show") != std::string::npos) out.push_back(entry);
        return out;
    }
    Strings secondLineLoads() const {
        Strings out;
        for (const std::string& entry : secondLine())
            if (entry.find(".load") != std::string::npos) out.push_back(entry);
        return out;
    }
    // Answers the load the journal named last and runs the frame that delivers it.
    void answerLatestLoad(AD_State state) {
        // The journal entry is the only record of which adapter and operation to answer, so the
        // walk's next step need not be known by the test. An empty journal is a failure, for
        // instance when forget() ran after the load was requested.
        const Strings loads = secondLineLoads();
        ASSERT_FALSE(loads.empty());
        const std::string& entry = loads.back();
        const size_t dot = entry.find('.');
        const size_t space = entry.find(' ');
        const std::string name = entry.substr(0, dot);
        // For "max.loadOpenAd full_2_default" the dot is at 3 and the space at 14, so ten
        // characters from position 4 give "loadOpenAd".
        const std::string operation = entry.substr(dot + 1, space - dot - 1);
        const std::string placement = entry.substr(space + 1);
        for (ScriptedAdapter* a : all()) {
            if (a->getname() != name) continue;
            ASSERT_TRUE(a->answerLoad(operation, placement, state)) << entry;
            world.step();
            return;
        }
        // Reached only when no adapter carries the name in the entry, since a match returns from
        // inside the loop.
        FAIL() << "no adapter " << name;
    }

    Strings showEvents() const {
        Strings out;
        // rfind with position 0 tests for a prefix, so load events and other analytics names are
        // left out and the remaining order is kept.
        for (const std::string& e : events)
            if (e.rfind("show_ads", 0) == 0) out.push_back(e);
        return out;
    }

    // Members are built in this order and destroyed in reverse. The world comes first because the
    // game objects below are created in it, and the journal comes before the adapters that write
    // to it.
    testing_support::TestWorld world;
    testing_support::ScriptedJava java;
    Strings journal;
    AdsProcessCB& queue = engine::GameObject::create("AdsProcessCB").addComponent<AdsProcessCB>();
    JournalAdapter& admob = adapter(0, "admob");
    JournalAdapter& lower = adapter(10, "lower");
    JournalAdapter& iron = adapter(3, "iron");
    JournalAdapter& myTarget = adapter(8, "mytarget");
    JournalAdapter& yandex = adapter(9, "yandex");
    JournalAdapter& max = adapter(60, "max");
    AdsHelper* manager = nullptr;
    States states;
    Strings events;
};

// ---- Names and families ----

TEST(AdsHelperFull2Names, SecondLineNamesReplaceEveryPrefixOccurrence) {
    // A leading "full_" or "gift_" becomes "full_2_" at each place it occurs, and a name without
    // such a start simply gets "full_2_" in front. "full_2x" shows the edge: it does not start
    // with "full_2_", so its "full_" is replaced and the result is "full_2_2x".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"gift_default", "full_2_default"},
        {"full_default", "full_2_default"},
        {"full_2_x", "full_2_x"},
        {"full_2_a_full_b", "full_2_a_full_b"},  // already a second-line name: left as it is
        {"other", "full_2_other"},
        {"xfull_a", "full_2_xfull_a"},           // the prefix must start the name
        {"gift_a_gift_b", "full_2_a_full_2_b"},
        {"full_a_full_b", "full_2_a_full_2_b"},
        {"gift_full_x", "full_2_full_x"},        // only the prefix the name starts with is replaced
        {"full_2x", "full_2_2x"},
    };
    for (const auto& [given, expected] : cases) EXPECT_EQ(AdsHelper::full2Name(given), expected) << given;
}

// The second name picks the family and the first must then belong to it. A name belongs when it
// contains one of the family's words, whatever the case; the reverse does not count, so "a" is not
// matched by "admob".
TEST(AdsHelperFull2Names, AdFamiliesAreChosenByTheSecondNameAndMatchedCaselessly) {
    struct Case {
        const char* first;
        const char* second;
        bool same;
    };
    // Equal names are not enough: "unity" against "unity" is false because neither is in a family.
    // The mixed names fix the search order: "admob_max" is taken as AdMob, so "applovin" fails
    // against it, and "max_fb" is taken as MAX, so "facebook" fails while "max" passes.
    const std::vector<Case> cases = {
        {"admob", "admob", true},          {"Google AdMob", "ADMOB", true},   {"admanager", "google", true},
        {"applovin", "admob", false},      {"max", "applovin", true},         {"AppLovin", "MAX", true},
        {"meta", "facebook", true},        {"fb", "meta", true},              {"mintegral", "Mintegral", true},
        {"bytedance", "pangle", true},     {"liftoff", "vungle", true},       {"pangle", "vungle", false},
        {"unity", "unity", false},         {"admob", "ironsource", false},    // outside every family
        {"a", "admob", false},             {"admob", "a", false},             {"", "", false},
        {"admob", "", false},
        // The first family the second name matches decides, even when a later one would match.
        {"applovin", "admob_max", false},  {"facebook", "max_fb", false},     {"max", "max_fb", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdsHelper::checkAdShowIsSame(c.first, c.second), c.same) << c.first << " / " << c.second;
}

// ---- Gate ----

TEST_F(SecondLineTest, GateAnswersEachRuleInItsOrderAtItsBoundaries) {
    // Each setup closes one rule, or two when the case checks which of them answers first. It runs
    // after configure(), so nothing else is closed.
    struct Case {
        const char* name;
        std::function<void()> setup;
        int level;
        bool is4Load;
        int expected;
    };
    // The answers are 1 for open, 0 for refused, -1 for a used-up allowance, -2 for a flag that
    // excludes this line, and 2 for a wait during which preloading is still worthwhile. For a load
    // the level counts one ahead: with a start of 6, level 5 passes and level 4 does not.
    const std::vector<Case> cases = {
        {"all open", [] {}, 5, false, 1},
        {"flag 4 (collapsible only)", [&] { cf().fullFlagFor2vscl = 4; }, 5, false, -2},
        {"flag 0", [&] { cf().fullFlagFor2vscl = 0; }, 5, false, -2},
        {"flag 1", [&] { cf().fullFlagFor2vscl = 1; }, 5, false, 1},
        {"flag 2", [&] { cf().fullFlagFor2vscl = 2; }, 5, false, 1},
        {"flag before allowance",
         [&] {
             // Both rules are closed here. The answer -2 instead of -1 proves that the flag is
             // checked before the allowance.
             cf().fullFlagFor2vscl = 4;
             manager->countFullShowOfDay = 0;
         },
         5, false, -2},
        {"level below", [&] { cf().full2LevelStart = 6; }, 5, false, 0},
        {"level below, for a load", [&] { cf().full2LevelStart = 6; }, 5, true, 1},
        {"two below, for a load", [&] { cf().full2LevelStart = 6; }, 4, true, 0},
        {"level reached", [&] { cf().full2LevelStart = 6; }, 6, false, 1},
        {"level before allowance",
         [&] {
             // The level alone gives 0 and the allowance alone gives -1, so 0 shows that the level
             // is checked first.
             cf().full2LevelStart = 6;
             manager->countFullShowOfDay = 0;
         },
         5, false, 0},
        {"allowance used up", [&] { manager->countFullShowOfDay = 0; }, 5, false, -1},
        {"allowance negative", [&] { manager->countFullShowOfDay = -1; }, 5, false, -1},
        {"one show left", [&] { manager->countFullShowOfDay = 1; }, 5, false, 1},
        {"interstitials below full2CountFull",
         [&] {
             // The count of interstitials comes from stored preferences, not from the manager. Two
             // of three refuses, and exactly three opens.
             cf().full2CountFull = 3;
             storeInt("count_full_4_point", 2);
         },
         5, false, 0},
        {"interstitials reach full2CountFull",
         [&] {
             cf().full2CountFull = 3;
             storeInt("count_full_4_point", 3);
         },
         5, false, 1},
        {"allowance before count",
         [&] {
             // The stored count was reset to 0, so it is below 3 as well. The answer -1 shows that
             // the allowance comes before the count.
             cf().full2CountFull = 3;
             manager->countFullShowOfDay = 0;
         },
         5, false, -1},
        {"15 s after the first open, start 20 s",
         [&] {
             // 15 s is short of the 20 s start time, but both ages are under 20,000 ms, so the
             // gate says wait (2) instead of refusing (0).
             cf().full2Starttime = 20000;
             manager->timeOpenGame = manager->timeOpenSession = now() - 15000;
         },
         5, false, 2},
        {"25 s after the first open, start 30 s",
         [&] {
             // The start time is not reached either, yet at 25 s the early window is over, so the
             // answer is a plain 0.
             cf().full2Starttime = 30000;
             manager->timeOpenGame = manager->timeOpenSession = now() - 25000;
         },
         5, false, 0},
        {"both 19,999 ms",
         [&] {
             // These three cases fix the edge of the early window: both the first open and the
             // session must be less than 20,000 ms old. At 19,999 for both the answer is 2, and as
             // soon as either reaches 20,000 it is 0.
             cf().full2Starttime = 30000;
             manager->timeOpenGame = manager->timeOpenSession = now() - 19999;
         },
         5, false, 2},
        {"first open 20,000 ms ago",
         [&] {
             cf().full2Starttime = 30000;
             manager->timeOpenGame = now() - 20000;
             manager->timeOpenSession = now() - 19999;
         },
         5, false, 0},
        {"session 20,000 ms ago",
         [&] {
             cf().full2Starttime = 30000;
             manager->timeOpenGame = now() - 19999;
             manager->timeOpenSession = now() - 20000;
         },
         5, false, 0},
        {"start time reached",
         [&] {
             // An age equal to the start time counts as reached, so 20,000 against 20,000 opens
             // the gate.
             cf().full2Starttime = 20000;
             manager->timeOpenGame = manager->timeOpenSession = now() - 20000;
         },
         5, false, 1},
        {"session time not reached, first open long ago",
         [&] {
             // The session is young, but the first open was an hour ago, so the early window does
             // not apply and the missing millisecond gives 0 instead of 2.
             cf().full2Sessiontime = 10000;
             manager->timeOpenGame = now() - 3600000;
             manager->timeOpenSession = now() - 9999;
         },
         5, false, 0},
        {"session time reached",
         [&] {
             cf().full2Sessiontime = 10000;
             manager->timeOpenSession = now() - 10000;
         },
         5, false, 1},
        {"interval not over",
         [&] {
             // An unfinished interval gives 2 whatever the age of the session, unlike the start
             // and session times. 29,999 ms still waits and 30,000 ms, in the next case, is open.
             cf().full2Deltatime = 30000;
             manager->tFull2Show = now() - 29999;
         },
         5, false, 2},
        {"interval over",
         [&] {
             cf().full2Deltatime = 30000;
             manager->tFull2Show = now() - 30000;
         },
         5, false, 1},
    };
    for (const Case& c : cases) {
        // The setups also change the stored count, the open times and the last show time, which
        // configure() leaves alone, so those are reset by hand. An hour in the past puts both open
        // times beyond each limit used in the table.
        configure();
        storeInt("count_full_4_point", 0);
        manager->timeOpenGame = manager->timeOpenSession = now() - 3600000;
        manager->tFull2Show = 0;
        c.setup();
        EXPECT_EQ(manager->checkShowFull2(kSecond, c.level, c.is4Load), c.expected) << c.name;
    }
}

TEST_F(SecondLineTest, GateTakesAFirstOpenInTheFutureAsNow) {
    // A first open ahead of the clock would give a negative age. Asking the gate has a side effect
    // here: it moves timeOpenGame to the present and also stores the corrected value, in whole
    // seconds rather than milliseconds.
    manager->timeOpenGame = now() + 5000;
    EXPECT_EQ(manager->checkShowFull2(kSecond, 5, false), 1);
    EXPECT_EQ(manager->timeOpenGame, now());
    EXPECT_EQ(PlayerPrefsBase::Instance().getInt("mem_topen_game", 0), static_cast<int32_t>(now() / 1000));
}

TEST_F(SecondLineTest, ShowWithinTheFirst20SecondsPreloadsAndLaterDoesNot) {
    const int64_t firstOpen = manager->timeOpenGame;
    ASSERT_EQ(manager->timeOpenSession, firstOpen);  // a first install: the session starts with the first open

    // The clock is moved instead of the open times. At 15 s with a 20 s start time the gate
    // answers 2, so the refused show starts a preload at the circle's first key, 20.
    world.clock().setUtcMillis(firstOpen + 15000);
    cf().full2Starttime = 20000;
    EXPECT_FALSE(showSecond());
    EXPECT_EQ(secondLine(), (Strings{"admob.loadNativeFull full_2_default"}));

    forget();
    // At 25 s with a 30 s start time the gate answers 0, and the same refused show must leave the
    // networks alone.
    world.clock().setUtcMillis(firstOpen + 25000);
    cf().full2Starttime = 30000;
    EXPECT_EQ(manager->checkShowFull2(kSecond, 5, false), 0);
    EXPECT_FALSE(showSecond());
    EXPECT_TRUE(secondLine().empty());
}

// ---- Prediction ----

TEST_F(SecondLineTest, PredictionNamesTheFirstLoadedNetworkOrNothing) {
    // One bit for each ad that can be loaded, so a case can combine them: LowerFull is key 10,
    // AdmobNt 20, AdmobOpen 21, MaxNt 60, MaxOpen 61 and IronFull 3.
    enum Loaded { LowerFull = 1, AdmobNt = 2, AdmobOpen = 4, MaxNt = 8, MaxOpen = 16, IronFull = 32 };
    struct Case {
        const char* name;
        Keys circle, re;
        int32_t idx;
        int loaded;
        std::string expected;
        int32_t type2 = 3;
        int32_t flag = 7;
    };
    // An empty answer has two causes: nothing usable is loaded, or a loaded native full-screen ad
    // (20 or 60) was met first and ended the search. In the rotated case the position is 1 in {10,
    // 61}, so 61 is looked at first and "applovin" wins although key 10 is loaded too.
    const std::vector<Case> cases = {
        {"10 loaded", {10}, {}, 0, LowerFull, "admob"},
        {"10 not loaded", {10}, {}, 0, 0, ""},
        {"20 loaded stops the search", {20, 10}, {}, 0, AdmobNt | LowerFull, ""},
        {"20 not loaded is passed over", {20, 10}, {}, 0, LowerFull, "admob"},
        {"21 loaded", {21}, {}, 0, AdmobOpen, "admob"},
        {"60 loaded stops the search", {60}, {10}, 0, MaxNt | LowerFull, ""},
        {"61 names the MAX network", {61}, {}, 0, MaxOpen, "applovin"},
        {"circle rotated to its position", {10, 61}, {}, 1, LowerFull | MaxOpen, "applovin"},
        {"repeat list after the circle", {20}, {61}, 0, MaxOpen, "applovin"},
        {"other keys are passed over", {3}, {61}, 0, IronFull | MaxOpen, "applovin"},
        {"type 0", {10}, {}, 0, LowerFull, "", 0},
        {"gate closed", {10}, {}, 0, LowerFull, "", 3, 4},
    };
    for (const Case& c : cases) {
        configure();
        lists2(c.circle, c.re);
        // Set after lists2(), which would otherwise put the position back to 0.
        manager->idxFull2ShowCircle = c.idx;
        cf().full2TypeShow = c.type2;
        cf().fullFlagFor2vscl = c.flag;
        // Each flag is written as true or false in every case, so a loaded ad from the case before
        // cannot leak in. Loaded ads are looked up under the first line's names, "full_default"
        // and "openad_default", not under kSecond.
        lower.getPlFull("full_default", false)->isloaded = (c.loaded & LowerFull) != 0;
        iron.getPlFull("full_default", false)->isloaded = (c.loaded & IronFull) != 0;
        admob.getPlNtFull("full_default", false)->isloaded = (c.loaded & AdmobNt) != 0;
        admob.getPlOpenAd("openad_default")->isloaded = (c.loaded & AdmobOpen) != 0;
        max.getPlNtFull("full_default", false)->isloaded = (c.loaded & MaxNt) != 0;
        max.getPlOpenAd("openad_default")->isloaded = (c.loaded & MaxOpen) != 0;
        EXPECT_EQ(manager->full2WillShow("full_default", 5), c.expected) << c.name;
    }
}

TEST_F(SecondLineTest, LoadedCheckAsksForInterstitialsOfEveryListedKey) {
    // Key 10 counts although it stands in the repeat list. In the last step the lower adapter is
    // still loaded, but key 10 is no longer listed, so the answer returns to false.
    lists2({20}, {10});
    EXPECT_FALSE(manager->isFull24Show("default"));
    lower.getPlFull("full_default", false)->isloaded = true;
    EXPECT_TRUE(manager->isFull24Show("default"));
    lists2({20}, {});
    EXPECT_FALSE(manager->isFull24Show("default"));
}

// ---- Show walk ----

TEST_F(SecondLineTest, WalkTriesCircleThenRepeatThenNativeFullScreenAgain) {
    // Lost connectivity does not stop the walk; it only changes the failure event to the one
    // ending in "_not_con". The setting belongs to the engine, not to this fixture, so it is
    // restored straight after the request and before any check.
    engine::Network::setReachability(engine::NetworkReachability::NotReachable);
    EXPECT_FALSE(showSecond());
    engine::Network::setReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // 20, 60, 61, 21, 10, then 20 and 60 once more.
    EXPECT_EQ(secondLineShows(), (Strings{"admob.showNativeFull full_2_default", "max.showNativeFull full_2_default",
                                          "max.showOpenAd full_2_default", "admob.showOpenAd full_2_default",
                                          "lower.showFull full_2_default", "admob.showNativeFull full_2_default",
                                          "max.showNativeFull full_2_default"}));
    // Nothing showed: the caller is answered once, and the line preloads from its round-robin position.
    EXPECT_EQ(states, (States{AD_State::AD_SHOW_FAIL2}));
    // The circle holds the single key 20, so after one try the position has wrapped back to 0 and
    // the preload begins with 20 again.
    EXPECT_EQ(secondLineLoads(), (Strings{"admob.loadNativeFull full_2_default"}));
    EXPECT_EQ(showEvents(), (Strings{"show_ads_full2_call", "show_ads_full2_fail_not_con"}));
    EXPECT_EQ(manager->count4AdShowing, 0);
}

TEST_F(SecondLineTest, WalkPassesOverKeysOutsideTheLineAndMovesItsRoundRobinPosition) {
    // Keys 0, 3, 9, 22 and 8 are not part of this line and are passed over without a request. Of
    // the native keys tried again at the end just 20 is listed, so the walk asks 20, 10 and 20.
    lists2({0, 20, 3}, {9, 22, 10, 8});
    EXPECT_FALSE(showSecond());
    EXPECT_EQ(secondLineShows(), (Strings{"admob.showNativeFull full_2_default", "lower.showFull full_2_default",
                                          "admob.showNativeFull full_2_default"}));
    EXPECT_TRUE(iron.requests("showFull").empty());
    EXPECT_TRUE(yandex.requests("showFull").empty());
    EXPECT_TRUE(myTarget.requests("showFull").empty());

    // Each circle entry tried moves the position past it, so the next walk starts after the one shown.
    lists2({20, 60, 21}, {10});
    // Key 20 fails and 60 shows, which leaves the position at 2. The next walk therefore asks 21
    // first, wraps round to 20 and ends at 60, even though the earlier ad was never closed.
    max.setShowResult(kSecond, true);
    forget();
    EXPECT_TRUE(showSecond());
    EXPECT_EQ(secondLineShows(), (Strings{"admob.showNativeFull full_2_default", "max.showNativeFull full_2_default"}));
    EXPECT_EQ(manager->idxFull2ShowCircle, 2);
    forget();
    EXPECT_TRUE(showSecond());
    EXPECT_EQ(secondLineShows(), (Strings{"admob.showOpenAd full_2_default", "admob.showNativeFull full_2_default",
                                          "max.showNativeFull full_2_default"}));

    // Type 0 stops the walk before it asks anyone.
    cf().full2TypeShow = 0;
    forget();
    EXPECT_FALSE(showSecond());
    EXPECT_TRUE(secondLineShows().empty());
}

TEST_F(SecondLineTest, LowLineIsPassedOverRightBehindAnAdmobAdBelowType4) {
    // asked tells whether key 10 received a request at all. Whether it then shows does not matter,
    // so the result of showSecond() is ignored below.
    struct Case {
        int32_t type2;
        const char* netFG;
        bool asked;
    };
    // The name in front goes through the family match, so "Google" and "AdManager" count as AdMob,
    // while "applovin" and an empty name do not. From type 4 on, key 10 is asked even behind
    // AdMob.
    const std::vector<Case> cases = {
        {3, "admob", false}, {1, "Google", false},  {3, "AdManager", false}, {3, "applovin", true},
        {3, "", true},       {4, "admob", true},    {6, "admob", true},
    };
    for (const Case& c : cases) {
        configure();
        lists2({10}, {});
        cf().full2TypeShow = c.type2;
        forget();
        showSecond(c.netFG);
        EXPECT_EQ(!lower.requests("showFull").empty(), c.asked) << c.type2 << " after " << c.netFG;
    }
}

TEST_F(SecondLineTest, LowLineFollowsAnAdmobInterstitialOnlyAfterItsClose) {
    lists2({10}, {});
    lower.setShowResult(kSecond, true);
    readyFirst(admob);
    ASSERT_TRUE(showFirst());
    EXPECT_TRUE(lower.requests("showFull").empty());  // type 3: passed over behind the AdMob ad
    answerShow(admob, "full_default", AD_State::AD_CLOSE);
    EXPECT_EQ(states, (States{AD_State::AD_CLOSE}));

    // Behind an interstitial of another family it is asked together with it.
    states.clear();
    // The iron adapter reports "ironsource", which is in no AdMob family, so key 10 may be asked
    // at once under type 3. Both ads are closed before the next part, because an open one would
    // hold the showing guard.
    readyFirst(iron);
    cf().fullStepShowCircle = {3};
    ASSERT_TRUE(showFirst());
    EXPECT_EQ(lower.requests("showFull").size(), 1u);
    answerShow(iron, "full_default", AD_State::AD_CLOSE);
    answerShow(lower, kSecond, AD_State::AD_CLOSE);

    // Type 6: after the AdMob ad closed.
    cf().full2TypeShow = 6;
    cf().fullStepShowCircle = {0};
    readyFirst(admob);
    // Without this the request from the part above would be counted, and the check that nothing is
    // asked before the close would fail.
    lower.clearRequests();
    ASSERT_TRUE(showFirst());
    EXPECT_TRUE(lower.requests("showFull").empty());
    answerShow(admob, "full_default", AD_State::AD_CLOSE);
    ASSERT_EQ(lower.requests("showFull").size(), 1u);
    EXPECT_EQ(lower.requests("showFull").front(),
              (ScriptedAdapter::Request{"showFull", kSecond, "isShow2=true timeDelay=0", true}));
}

TEST_F(SecondLineTest, EachKeyIsShownWithItsOperationAndArgumentsAndLogsItsEvent) {
    struct Case {
        int32_t key;
        JournalAdapter* adapter;
        const char* operation;
        const char* args;
        const char* event;
    };
    // Hiding the button, the delay of 1500 and no closing on click come from the showFull2 call
    // below. The close time of 3 is what the line uses while no value is stored for it.
    const char* nativeArgs = "isHideBtClose=true isShow2=true timeClose=3 timeDelay=1500 isAutoCloseWhenClick=false";
    // Not every argument reaches every format. Key 10 gets a delay of 0 although the call passes
    // 1500, and the multi-native format of key 23 closes on click although the call passes false.
    const std::vector<Case> cases = {
        {10, &lower, "showFull", "isShow2=true timeDelay=0", "show_ads_full2_10"},
        {20, &admob, "showNativeFull", nativeArgs, "show_ads_full2_nt"},
        {21, &admob, "showOpenAd", "isShow2=true isDelay=true", "show_ads_full2_open"},
        {23, &admob, "showMultiNtFull", "allIn1=true timeClose=3 isAutoCloseWhenClick=true", "show_ads_full2_mnt"},
        {60, &max, "showNativeFull", nativeArgs, "show_ads_full2_nt6"},
        {61, &max, "showOpenAd", "isShow2=true isDelay=true", "show_ads_full2_open6"},
    };
    // A count other than 0 is stored so that the later check can tell an untouched count from one
    // that was changed or reset.
    storeInt("count_full_4_point", 4);
    for (const Case& c : cases) {
        SCOPED_TRACE("key " + std::to_string(c.key));
        lists2({c.key}, {});
        c.adapter->setShowResult(kSecond, true);
        forget();
        ASSERT_TRUE(manager->showFull2("full_default", 5, true, true, 0, false, false, 1500, "", -1, false,
                                       collect()));
        EXPECT_EQ(c.adapter->requests(c.operation),
                  (std::vector<ScriptedAdapter::Request>{{c.operation, kSecond, c.args, true}}));
        // A successful show logs three events in this order: the call, the success and the one
        // that belongs to the key.
        EXPECT_EQ(showEvents(), (Strings{"show_ads_full2_call", "show_ads_full2", c.event}));
        // A second-line ad uses neither the daily allowance nor the interstitial count.
        EXPECT_EQ(manager->countFullShowOfDay, 10);
        EXPECT_EQ(PlayerPrefsBase::Instance().getInt("count_full_4_point", 0), 4);
        answerShow(*c.adapter, kSecond, AD_State::AD_CLOSE);
        EXPECT_EQ(states, (States{AD_State::AD_CLOSE2}));
        // Keys 20, 21 and 23 share an adapter, and the result is scripted by placement rather than
        // by operation, so it has to be switched off again. The last part of this test also relies
        // on it, as it expects nothing to show.
        c.adapter->setShowResult(kSecond, false);
    }

    // The native close delay is the stored one when there is one.
    storeInt("cf_time_close_ntfull2", 7);
    lists2({20}, {});
    admob.clearRequests();
    EXPECT_FALSE(showSecond());
    EXPECT_EQ(admob.requests("showNativeFull").front().args,
              "isHideBtClose=false isShow2=true timeClose=7 timeDelay=0 isAutoCloseWhenClick=true");
}

TEST_F(SecondLineTest, RequestsAreCountedBetweenSecondLineAds) {
    cf().full2Numover = 2;
    lists2({20}, {});
    admob.setShowResult(kSecond, true);
    // The interstitial's own counter is given a value other than 0 to show that a second-line ad
    // resets both counters, not just its own.
    manager->deltaloverCountFull = 5;
    EXPECT_TRUE(showSecond("", true));  // the count starts high: the first request passes
    EXPECT_EQ(manager->deltaloverCountFull2, 0);
    EXPECT_EQ(manager->deltaloverCountFull, 0);

    forget();
    // With full2Numover at 2, the first counted request after an ad brings the counter to 1 and is
    // refused before any network is asked; the next brings it to 2, shows, and starts again from
    // 0.
    EXPECT_FALSE(showSecond("", true));  // one request since: refused before the walk
    EXPECT_EQ(manager->deltaloverCountFull2, 1);
    EXPECT_TRUE(secondLine().empty());
    EXPECT_EQ(states, (States{AD_State::AD_SHOW_FAIL2}));

    EXPECT_TRUE(showSecond("", true));  // two: shown
    EXPECT_EQ(manager->deltaloverCountFull2, 0);
    EXPECT_TRUE(showSecond("", false));  // not counted
    EXPECT_EQ(manager->deltaloverCountFull2, 0);
}

// ---- Started from an interstitial ----

struct NoSecondCase {
    const char* name;
    // Parameters are built before any fixture exists, so the setup receives the manager, the
    // adapter and the time as arguments instead of capturing them.
    std::function<void(AdsHelper&, ScriptedAdapter& admob, int64_t now)> setup;
    bool isAllowShow2 = true;
};

// Lets GoogleTest print the case by its name; without it the parameter would be shown as raw
// bytes.
void PrintTo(const NoSecondCase& c, std::ostream* os) { *os << c.name; }

class NoSecondAdTest : public SecondLineTest, public ::testing::WithParamInterface<NoSecondCase> {};

TEST_P(NoSecondAdTest, InterstitialShowsAndClosesAloneAndNothingOfTheLineIsAsked) {
    // The second ad would show if it were asked, so an interstitial that stays alone proves that a
    // rule held it back and not that the network failed.
    admob.setShowResult(kSecond, true);
    readyFirst(admob);
    // Runs after configure() and readyFirst(), so the changes it makes are the last word before
    // the request.
    GetParam().setup(*manager, admob, now());
    ASSERT_TRUE(showFirst(false, GetParam().isAllowShow2));
    answerShow(admob, "full_default", AD_State::AD_SHOW);
    answerShow(admob, "full_default", AD_State::AD_CLOSE);
    EXPECT_EQ(states, (States{AD_State::AD_SHOW, AD_State::AD_CLOSE}));
    EXPECT_TRUE(secondLine().empty());
    EXPECT_EQ(manager->count4AdShowing, 0);
}

// Types 0, 2, 5 and 7 start nothing from an interstitial, which leaves 1 and 3 (together) and 4
// and 6 (after its close). Flag 2 passes the gate, yet it does not permit a second ad together
// with an interstitial under type 3.
INSTANTIATE_TEST_SUITE_P(
    SecondLine, NoSecondAdTest,
    ::testing::Values(
        NoSecondCase{"not_allowed", [](AdsHelper&, ScriptedAdapter&, int64_t) {}, false},
        NoSecondCase{"not_allowed_type6",
                     [](AdsHelper& m, ScriptedAdapter&, int64_t) { m.currConfig->full2TypeShow = 6; }, false},
        NoSecondCase{"type0", [](AdsHelper& m, ScriptedAdapter&, int64_t) { m.currConfig->full2TypeShow = 0; }},
        NoSecondCase{"type2", [](AdsHelper& m, ScriptedAdapter&, int64_t) { m.currConfig->full2TypeShow = 2; }},
        NoSecondCase{"type5", [](AdsHelper& m, ScriptedAdapter&, int64_t) { m.currConfig->full2TypeShow = 5; }},
        NoSecondCase{"type7", [](AdsHelper& m, ScriptedAdapter&, int64_t) { m.currConfig->full2TypeShow = 7; }},
        NoSecondCase{"flag4_type3", [](AdsHelper& m, ScriptedAdapter&, int64_t) { m.currConfig->fullFlagFor2vscl = 4; }},
        NoSecondCase{"flag4_type6",
                     [](AdsHelper& m, ScriptedAdapter&, int64_t) {
                         m.currConfig->fullFlagFor2vscl = 4;
                         m.currConfig->full2TypeShow = 6;
                     }},
        NoSecondCase{"flag2_type3", [](AdsHelper& m, ScriptedAdapter&, int64_t) { m.currConfig->fullFlagFor2vscl = 2; }},
        // The interval is not over but a replacement format may fill it: no second ad with it.
        NoSecondCase{"replacement_type3",
                     [](AdsHelper& m, ScriptedAdapter& admob, int64_t t) {
                         // The last interstitial is stamped as shown right now, so its 60,000 ms
                         // interval has not started to run out. The last replacement was 90,000 ms
                         // ago, exactly fullImgDeltatime, so that format is due, and a native ad
                         // is loaded to fill it.
                         m.fullDeltalTimeCurr = 60000;
                         m.tFullShow = t;
                         m.tFullImgShow = t - 90000;
                         admob.getPlNtFull("full_default", false)->isloaded = true;
                     }},
        NoSecondCase{"replacement_type6",
                     [](AdsHelper& m, ScriptedAdapter& admob, int64_t t) {
                         // The same state under type 6: a second ad after the close is held back
                         // as well.
                         m.currConfig->full2TypeShow = 6;
                         m.fullDeltalTimeCurr = 60000;
                         m.tFullShow = t;
                         m.tFullImgShow = t - 90000;
                         admob.getPlNtFull("full_default", false)->isloaded = true;
                     }}),
    [](const ::testing::TestParamInfo<NoSecondCase>& info) { return std::string(info.param.name); });

enum class Ad { First, Second };

// script lists the answers in the order in which the networks give them, and expected is what the
// caller must see. secondShows is the immediate result of the second show request; a second ad can
// still fail later through a scripted AD_SHOW_FAIL.
struct HandOffCase {
    const char* name;
    int32_t type2;
    bool secondShows;
    std::vector<std::pair<Ad, AD_State>> script;
    States expected;
};

void PrintTo(const HandOffCase& c, std::ostream* os) { *os << c.name; }

class HandOffTest : public SecondLineTest, public ::testing::WithParamInterface<HandOffCase> {};

TEST_P(HandOffTest, CallerSeesTheFirstShowTheSecondShowAndOnlyTheLastEnd) {
    const HandOffCase& c = GetParam();
    cf().full2TypeShow = c.type2;
    lists2({20}, {});
    // When secondShows is false the request itself is refused, so the script holds answers for the
    // interstitial only.
    admob.setShowResult(kSecond, c.secondShows);
    readyFirst(admob);
    ASSERT_TRUE(showFirst());
    // Types 1 and 3 ask the second line within the same call. Types 4 and 6 must not have asked
    // anything until the interstitial has closed or failed.
    const bool together = c.type2 == 1 || c.type2 == 3;
    // Together with the interstitial, or only once it ended.
    EXPECT_EQ(!secondLineShows().empty(), together);
    // Both ads may sit on the same adapter, and the placement name alone decides which of the two
    // is answered.
    for (const auto& [ad, state] : c.script)
        answerShow(admob, ad == Ad::First ? "full_default" : kSecond, state);
    EXPECT_FALSE(secondLineShows().empty());
    EXPECT_EQ(states, c.expected);
    EXPECT_EQ(manager->count4AdShowing, 0);
    EXPECT_EQ(manager->statusAds2(), 0);
    EXPECT_EQ(manager->countFullShowOfDay, 9);  // the second ad takes nothing of the allowance
}

using S = AD_State;
// An end is passed on only when no other ad of the sequence is left. If the interstitial closes
// while the second ad is open, its AD_CLOSE is withheld and the caller later gets AD_CLOSE2; the
// other way round the caller gets a plain AD_CLOSE. A failed interstitial is also withheld when a
// second ad follows, so the caller sees just AD_SHOW2 and AD_CLOSE2.
INSTANTIATE_TEST_SUITE_P(
    SecondLine, HandOffTest,
    ::testing::Values(
        HandOffCase{"type3_second_ends_last", 3, true,
                    {{Ad::First, S::AD_SHOW}, {Ad::Second, S::AD_SHOW}, {Ad::First, S::AD_CLOSE}, {Ad::Second, S::AD_CLOSE}},
                    {S::AD_SHOW, S::AD_SHOW2, S::AD_CLOSE2}},
        HandOffCase{"type1_first_ends_last", 1, true,
                    {{Ad::First, S::AD_SHOW}, {Ad::Second, S::AD_SHOW}, {Ad::Second, S::AD_CLOSE}, {Ad::First, S::AD_CLOSE}},
                    {S::AD_SHOW, S::AD_SHOW2, S::AD_CLOSE}},
        HandOffCase{"type3_second_fails_last", 3, true,
                    {{Ad::First, S::AD_SHOW}, {Ad::First, S::AD_CLOSE}, {Ad::Second, S::AD_SHOW_FAIL}},
                    {S::AD_SHOW, S::AD_SHOW_FAIL2}},
        HandOffCase{"type3_second_fails_first", 3, true,
                    {{Ad::First, S::AD_SHOW}, {Ad::Second, S::AD_SHOW_FAIL}, {Ad::First, S::AD_CLOSE}},
                    {S::AD_SHOW, S::AD_CLOSE}},
        HandOffCase{"type3_first_fails", 3, true,
                    {{Ad::First, S::AD_SHOW_FAIL}, {Ad::Second, S::AD_SHOW}, {Ad::Second, S::AD_CLOSE}},
                    {S::AD_SHOW2, S::AD_CLOSE2}},
        HandOffCase{"type3_nothing_shown", 3, false,
                    {{Ad::First, S::AD_SHOW}, {Ad::First, S::AD_CLOSE}},
                    {S::AD_SHOW, S::AD_CLOSE}},
        HandOffCase{"type6_after_close", 6, true,
                    {{Ad::First, S::AD_SHOW}, {Ad::First, S::AD_CLOSE}, {Ad::Second, S::AD_SHOW}, {Ad::Second, S::AD_CLOSE}},
                    {S::AD_SHOW, S::AD_SHOW2, S::AD_CLOSE2}},
        HandOffCase{"type4_second_fails", 4, true,
                    {{Ad::First, S::AD_SHOW}, {Ad::First, S::AD_CLOSE}, {Ad::Second, S::AD_SHOW_FAIL}},
                    {S::AD_SHOW, S::AD_SHOW_FAIL2}},
        HandOffCase{"type6_after_first_failed", 6, true,
                    {{Ad::First, S::AD_SHOW_FAIL}, {Ad::Second, S::AD_SHOW}, {Ad::Second, S::AD_CLOSE}},
                    {S::AD_SHOW2, S::AD_CLOSE2}},
        HandOffCase{"type6_nothing_shown", 6, false,
                    {{Ad::First, S::AD_SHOW}, {Ad::First, S::AD_CLOSE}},
                    {S::AD_SHOW, S::AD_CLOSE}}),
    [](const ::testing::TestParamInfo<HandOffCase>& info) { return std::string(info.param.name); });

TEST_F(SecondLineTest, ShowingGuardCountsTheSequenceOnce) {
    lists2({20}, {});
    admob.setShowResult(kSecond, true);
    readyFirst(admob);
    ASSERT_TRUE(showFirst());
    // The two numbers measure different things. count4AdShowing stays at 1 for the whole sequence,
    // while statusAds2() follows the ads still open: 2, then 1 after the interstitial's close,
    // then 0.
    EXPECT_EQ(manager->count4AdShowing, 1);
    EXPECT_EQ(manager->statusAds2(), 2);
    answerShow(admob, "full_default", AD_State::AD_CLOSE);
    EXPECT_EQ(manager->count4AdShowing, 1);
    EXPECT_EQ(manager->statusAds2(), 1);
    answerShow(admob, kSecond, AD_State::AD_CLOSE);
    EXPECT_EQ(manager->count4AdShowing, 0);
    EXPECT_EQ(manager->statusAds2(), 0);
}

TEST_F(SecondLineTest, SecondLineWalkThatShowsNothingLeavesTheFirstAdsGuard) {
    readyFirst(admob);  // no second-line network shows
    ASSERT_TRUE(showFirst());
    EXPECT_FALSE(secondLineShows().empty());
    // The failed second walk must release only what it took. If it cleared the guard here, another
    // interstitial could start on top of the one on screen.
    EXPECT_EQ(manager->count4AdShowing, 1);
    EXPECT_EQ(manager->statusAds2(), 1);
    EXPECT_TRUE(states.empty());  // the interstitial's caller is not told of the second line's failure

    // The guard still holds while the interstitial is on screen.
    readyFirst(iron);
    // The other network is loaded and willing to show, so the guard is the only reason for the
    // refusal. The refused caller has its own list, which keeps its AD_SHOW_FAIL out of states.
    cf().fullStepShowCircle = {3};
    States refused;
    EXPECT_FALSE(manager->showFull("full_default", 5, 0, 0, false, false, false,
                                   [&](AD_State s) { refused.push_back(s); }, true, true));
    EXPECT_EQ(refused, (States{AD_State::AD_SHOW_FAIL}));
    EXPECT_TRUE(iron.requests("showFull").empty());

    answerShow(admob, "full_default", AD_State::AD_CLOSE);
    EXPECT_EQ(states, (States{AD_State::AD_CLOSE}));
    EXPECT_EQ(manager->count4AdShowing, 0);
}

TEST_F(SecondLineTest, ArgumentsPassedFromTheInterstitial) {
    lists2({20}, {});
    admob.setShowResult(kSecond, true);
    readyFirst(admob);
    // A hidden close button asked for with the interstitial is handed on to the second ad. Shown
    // together, the native ad also gets a delay of 2000, so that it does not start at the same
    // moment.
    ASSERT_TRUE(showFirst(true));
    // The interstitial itself is not delayed: the second line holds key 20 only, for which
    // full2WillShow() names no network.
    EXPECT_EQ(admob.requests("showFull").front().args, "isShow2=false timeDelay=0");
    EXPECT_EQ(admob.requests("showNativeFull").front(),
              (ScriptedAdapter::Request{"showNativeFull", kSecond,
                                        "isHideBtClose=true isShow2=true timeClose=3 timeDelay=2000 "
                                        "isAutoCloseWhenClick=true",
                                        true}));
    answerShow(admob, "full_default", AD_State::AD_CLOSE);
    answerShow(admob, kSecond, AD_State::AD_CLOSE);

    // After the interstitial's close: no delay.
    cf().full2TypeShow = 6;
    readyFirst(admob);
    // The checks read the first recorded request, so the ones from the part above have to go
    // before each new part.
    admob.clearRequests();
    ASSERT_TRUE(showFirst(true));
    answerShow(admob, "full_default", AD_State::AD_CLOSE);
    EXPECT_EQ(admob.requests("showNativeFull").front().args,
              "isHideBtClose=true isShow2=true timeClose=3 timeDelay=0 isAutoCloseWhenClick=true");
    answerShow(admob, kSecond, AD_State::AD_CLOSE);

    // Behind a multi-native first ad: no delay either.
    cf().full2TypeShow = 3;
    // The first line now starts from key 23. The show result scripted earlier for "full_default"
    // on this adapter covers the multi-native show too, so only the loaded flag has to be set.
    cf().fullStepShowCircle = {23};
    admob.getPlMultiNtFull("full_default", false)->isloaded = true;
    admob.clearRequests();
    ASSERT_TRUE(showFirst(false));
    ASSERT_EQ(admob.requests("showMultiNtFull").size(), 1u);
    ASSERT_EQ(admob.requests("showNativeFull").size(), 1u);
    EXPECT_EQ(admob.requests("showNativeFull").front().args,
              "isHideBtClose=false isShow2=true timeClose=3 timeDelay=0 isAutoCloseWhenClick=true");
    answerShow(admob, "full_default", AD_State::AD_CLOSE);
    answerShow(admob, kSecond, AD_State::AD_CLOSE);

    // A second line that names a network makes the interstitial wait a little.
    cf().fullStepShowCircle = {0};
    lists2({21}, {});
    // A loaded open ad behind key 21 makes full2WillShow() return "admob" instead of an empty
    // name, and that is what turns the interstitial's delay from 0 into 0.1.
    admob.getPlOpenAd("openad_default")->isloaded = true;
    readyFirst(admob);
    admob.clearRequests();
    ASSERT_TRUE(showFirst());
    EXPECT_EQ(admob.requests("showFull").front().args, "isShow2=false timeDelay=0.1");
    EXPECT_EQ(admob.requests("showOpenAd").size(), 1u);
}

TEST_F(SecondLineTest, SecondAdStampsTheClocksWhenShownAndWhenClosed) {
    cf().full2Deltatime = 30000;
    lists2({20}, {});
    admob.setShowResult(kSecond, true);
    readyFirst(admob);
    ASSERT_TRUE(showFirst());
    // No frame runs between the request and this reading, so the second line's clock is stamped
    // when the show is accepted, before the network reports anything.
    const int64_t shown = now();
    EXPECT_EQ(manager->tFull2Show, shown);
    EXPECT_EQ(PlayerPrefsBase::Instance().getInt("count_full_4_point", 0), 1);  // one interstitial counted
    answerShow(admob, "full_default", AD_State::AD_CLOSE);
    // 40 s is longer than the 30 s interval. Had the interval kept running from the show, the gate
    // would be open at the end; the 2 it answers proves that the close started it again.
    world.advance(40.0);
    answerShow(admob, kSecond, AD_State::AD_CLOSE);
    // The interval runs from the second ad's close, as do the interstitial clocks.
    const int64_t closed = now();
    EXPECT_EQ(manager->tFull2Show, closed);
    EXPECT_EQ(manager->tFullShow, closed);
    EXPECT_EQ(manager->tFullImgShow, closed);
    EXPECT_EQ(manager->checkShowFull2(kSecond, 5, false), 2);
}

// ---- Watchdog ----

TEST_F(SecondLineTest, SecondAdsWatchdogReportsAMissedCloseOnceToTheStartingRequest) {
    // Under type 6 the second ad is requested after the interstitial's close and under type 3
    // together with it. The same answers fit both, since the second ad reports its show last in
    // either case.
    for (int32_t type2 : {6, 3}) {
        SCOPED_TRACE("type " + std::to_string(type2));
        configure();
        cf().full2TypeShow = type2;
        lists2({20}, {});
        admob.setShowResult(kSecond, true);
        readyFirst(admob);
        forget();
        ASSERT_TRUE(showFirst());
        answerShow(admob, "full_default", AD_State::AD_SHOW);
        answerShow(admob, "full_default", AD_State::AD_CLOSE);
        answerShow(admob, kSecond, AD_State::AD_SHOW);
        // No close arrives during either advance, and still just one AD_SHOW_MISS_CB is expected.
        // The late close is not lost: it reaches the caller afterwards as AD_CLOSE2.
        world.advance(3.1);
        world.advance(10.0);
        answerShow(admob, kSecond, AD_State::AD_CLOSE);
        EXPECT_EQ(states, (States{AD_State::AD_SHOW, AD_State::AD_SHOW2, AD_State::AD_SHOW_MISS_CB,
                                  AD_State::AD_CLOSE2}));
    }
    // A request of its own.
    configure();
    lists2({20}, {});
    forget();
    // Here the network never reports AD_SHOW, and the missed close is reported all the same, so
    // the watchdog depends on the accepted request and not on that state.
    ASSERT_TRUE(showSecond());
    world.advance(3.1);
    world.advance(10.0);
    answerShow(admob, kSecond, AD_State::AD_CLOSE);
    EXPECT_EQ(states, (States{AD_State::AD_SHOW_MISS_CB, AD_State::AD_CLOSE2}));
}

// ---- Preload ----

struct RefusalCase {
    const char* name;
    std::function<void(AdsHelper&, int64_t now)> setup;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

// The cases change the configuration, the manager or stored preferences, and each fresh fixture
// must be refused for that one reason.
class LoadRefusalTest : public SecondLineTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(LoadRefusalTest, RefusedPreloadAnswersLoadFailOnceAndAsksNoNetwork) {
    GetParam().setup(*manager, now());
    manager->loadFull2("full_default", 5, collect());
    // Checked before any frame runs, so the refusal is answered within the call. The frame that
    // follows shows that no second answer is waiting.
    EXPECT_EQ(states, (States{AD_State::AD_LOAD_FAIL}));
    world.step();
    EXPECT_EQ(states, (States{AD_State::AD_LOAD_FAIL}));
    EXPECT_TRUE(secondLine().empty());
}

// 15 & ~2 is 13: it clears one bit of the mask and leaves the other three set. The count case
// needs one interstitial while none is stored, and the 25 s case lies past the early window, where
// the gate refuses instead of saying wait.
INSTANTIATE_TEST_SUITE_P(
    SecondLine, LoadRefusalTest,
    ::testing::Values(
        RefusalCase{"removed_ads", [](AdsHelper&, int64_t) { PlayerPrefsBase::Instance().setInt("key_mem_rm_ads", 1); }},
        RefusalCase{"interstitials_off", [](AdsHelper& m, int64_t) { m.currConfig->maskAdsStatus = 15 & ~2; }},
        RefusalCase{"no_ads_time", [](AdsHelper& m, int64_t) { m.setStartTimeNoAds(); }},
        RefusalCase{"region_off", [](AdsHelper&, int64_t) { AdsHelper::switchOffForRegion(); }},
        RefusalCase{"level", [](AdsHelper& m, int64_t) { m.currConfig->full2LevelStart = 6; }},
        RefusalCase{"allowance", [](AdsHelper& m, int64_t) { m.countFullShowOfDay = 0; }},
        RefusalCase{"flag4", [](AdsHelper& m, int64_t) { m.currConfig->fullFlagFor2vscl = 4; }},
        RefusalCase{"count_full", [](AdsHelper& m, int64_t) { m.currConfig->full2CountFull = 1; }},
        RefusalCase{"start_time_25s",
                    [](AdsHelper& m, int64_t t) {
                        m.currConfig->full2Starttime = 30000;
                        m.timeOpenGame = m.timeOpenSession = t - 25000;
                    }},
        RefusalCase{"no_lists",
                    [](AdsHelper& m, int64_t) {
                        m.currConfig->full2StepShowCircle.clear();
                        m.currConfig->full2StepShowRe.clear();
                    }}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(SecondLineTest, PreloadGoesOnWhileTheGateSaysWait) {
    // An interval that has just started gives 2. That stops a show, but a preload may use the
    // time, and its caller hears nothing until the network answers.
    cf().full2Deltatime = 30000;
    manager->tFull2Show = now();
    ASSERT_EQ(manager->checkShowFull2(kSecond, 5, true), 2);
    manager->loadFull2("gift_default", 5, collect());
    EXPECT_EQ(secondLine(), (Strings{"admob.loadNativeFull full_2_default"}));
    EXPECT_TRUE(states.empty());

    configure();
    cf().full2Starttime = 20000;
    manager->timeOpenGame = manager->timeOpenSession = now() - 15000;
    ASSERT_EQ(manager->checkShowFull2(kSecond, 5, true), 2);
    journal.clear();
    // The circle is changed to key 60 so that the load seen next comes from this request and not
    // from the one still open on AdMob. The missing callback shows that a preload without a
    // listener is allowed.
    lists2({60}, {});
    manager->loadFull2("full_default", 5, nullptr);
    EXPECT_EQ(secondLine(), (Strings{"max.loadNativeFull full_2_default"}));
}

TEST_F(SecondLineTest, PreloadWalksCircleFromItsPositionThenRepeatAndStopsAtTheFirstLoad) {
    // Starting at position 1, the circle gives 60, 21 and 20, and the repeat list follows in its
    // own order with 61, 10 and 23. That makes six loads, each one requested only after the one
    // before it failed.
    lists2({20, 60, 21}, {61, 10, 23});
    manager->idxFull2ShowCircle = 1;
    manager->loadFull2("full_default", 5, collect());
    // Five of the six loads fail in here and the caller hears nothing; the sixth failure, after
    // the loop, ends the walk with a single AD_LOAD_FAIL.
    for (int i = 0; i < 5; ++i) {
        answerLatestLoad(AD_State::AD_LOAD_FAIL);
        EXPECT_TRUE(states.empty()) << i;
    }
    answerLatestLoad(AD_State::AD_LOAD_FAIL);
    EXPECT_EQ(secondLine(), (Strings{"max.loadNativeFull full_2_default", "admob.loadOpenAd full_2_default",
                                     "admob.loadNativeFull full_2_default", "max.loadOpenAd full_2_default",
                                     "lower.loadFull full_2_default", "admob.loadMultiNtFull full_2_default"}));
    EXPECT_EQ(admob.requests("loadMultiNtFull").front().args, "allIn1=true");
    EXPECT_EQ(states, (States{AD_State::AD_LOAD_FAIL}));

    forget();
    // The second preload begins at key 60 again, so a preload reads the round-robin position
    // without moving it; only a show walk does that. A successful answer from 21 ends the walk,
    // and the four remaining keys are not asked.
    manager->loadFull2("full_default", 5, collect());
    answerLatestLoad(AD_State::AD_LOAD_FAIL);
    answerLatestLoad(AD_State::AD_LOAD_OK);
    EXPECT_EQ(secondLine(), (Strings{"max.loadNativeFull full_2_default", "admob.loadOpenAd full_2_default"}));
    EXPECT_EQ(states, (States{AD_State::AD_LOAD_OK}));
}

TEST_F(SecondLineTest, PreloadWithAnEmptyCircleStartsInTheRepeatList) {
    // There is no circle entry to rotate to, so the walk must go straight on to 61 instead of
    // failing or indexing into an empty list.
    lists2({}, {61, 10});
    manager->loadFull2("full_default", 5, collect());
    answerLatestLoad(AD_State::AD_LOAD_FAIL);
    answerLatestLoad(AD_State::AD_LOAD_FAIL);
    EXPECT_EQ(secondLine(), (Strings{"max.loadOpenAd full_2_default", "lower.loadFull full_2_default"}));
    EXPECT_EQ(states, (States{AD_State::AD_LOAD_FAIL}));
}

TEST_F(SecondLineTest, PreloadSkipsKeysOutsideTheLine) {
    // Of these nine keys only 20 and 10 belong to the line. The others cost no request and no
    // answer, so two failures already end the walk.
    lists2({0, 3, 20, 8}, {9, 22, 10, 6, 12});
    manager->loadFull2("full_default", 5, collect());
    answerLatestLoad(AD_State::AD_LOAD_FAIL);
    answerLatestLoad(AD_State::AD_LOAD_FAIL);
    EXPECT_EQ(secondLine(), (Strings{"admob.loadNativeFull full_2_default", "lower.loadFull full_2_default"}));
    EXPECT_EQ(states, (States{AD_State::AD_LOAD_FAIL}));
    for (ScriptedAdapter* a : {static_cast<ScriptedAdapter*>(&iron), static_cast<ScriptedAdapter*>(&myTarget),
                               static_cast<ScriptedAdapter*>(&yandex)})
        EXPECT_TRUE(a->requests().empty()) << a->getname();
}

TEST_F(SecondLineTest, NewerPreloadAnswersTheOlderCallerOnceAndItsLateAnswersAreIgnored) {
    lists2({20, 60}, {});
    // The two callers need separate lists, or an answer sent to the wrong one would go unnoticed.
    States older;
    manager->loadFull2("full_default", 5, [&](AD_State s) { older.push_back(s); });
    ASSERT_EQ(secondLine(), (Strings{"admob.loadNativeFull full_2_default"}));
    manager->idxFull2ShowCircle = 1;  // the newer walk starts at another network
    manager->loadFull2("full_default", 5, collect());
    // The older caller is answered within the newer call, before any frame runs, so replacing a
    // preload leaves no caller waiting.
    EXPECT_EQ(older, (States{AD_State::AD_LOAD_FAIL}));
    ASSERT_EQ(secondLine().back(), "max.loadNativeFull full_2_default");

    // The older walk's network fails late: the older walk does not go on, nobody is told.
    ASSERT_TRUE(admob.answerLoad("loadNativeFull", kSecond, AD_State::AD_LOAD_FAIL));
    world.step();
    EXPECT_EQ(secondLine().size(), 2u);
    EXPECT_EQ(older, (States{AD_State::AD_LOAD_FAIL}));
    EXPECT_TRUE(states.empty());

    // The newer walk was not disturbed by the late answer: its own caller still gets the result,
    // and the older one keeps its single AD_LOAD_FAIL.
    answerLatestLoad(AD_State::AD_LOAD_OK);
    EXPECT_EQ(states, (States{AD_State::AD_LOAD_OK}));
    EXPECT_EQ(older, (States{AD_State::AD_LOAD_FAIL}));
}

}  // namespace
