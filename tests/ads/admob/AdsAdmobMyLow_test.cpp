// The low-floor AdMob interstitial line over the real low-floor bridge and a scripted Java controller:
// its table from the stored, remote and built-in lists, the waterfall with its 1 s retry, one answer
// per load (busy records included), the order of show states, delayed shows, and paid impressions.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ads/admob/AdsAdmobMyLow.h"
#include "platform/engine/Analytics.h"
#include "sdk/config/AdIdsConfig.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "tests/ads/bridge/AdmobBridgeTestSupport.h"
#include "tests/ads/orchestration/RecordingAdsHelper.h"

namespace {

using namespace admob_testing;
using android::JavaArgs;
using android::JavaValue;
using mygame::sdk::AD_State;
using mygame::sdk::AdCallBack;
using mygame::sdk::AdIdsConfig;
using mygame::sdk::AdPlacementFull;
using mygame::sdk::AdsAdmobMyLow;

// Passed by fire() as the first argument of each callback; the paid-impression log checked further
// down prints it back as typeAds=4.
constexpr int kInterstitial = 4;  // the controller's interstitial code

// Takes the text after the last comma, so an entry "name,priority,id" yields "id". This holds only
// while the built-in list ends in an entry with a single id: with "x;y" after that comma the whole
// "x;y" would come back and the comparisons would fail.
std::string builtInId() {
    const std::string list = AdIdsConfig::placementFullLow;
    return list.substr(list.rfind(',') + 1);
}

// The large base keeps the ids equally long whatever n is: unit(1) ends in 2000000001, unit(3) in
// 2000000003. The sum is an int, so n must stay below about 147 million.
std::string unit(int n) { return "ca-app-pub-1111111111111111/" + std::to_string(2000000000 + n); }

// The callback's states in arrival order, with the wall clock of each.
struct States {
    // Grows in step with `at`, so at[0] is the time of got[0].
    std::vector<AD_State> got;
    std::vector<int64_t> at;
    // The returned lambda holds the address of this object and of the world, so a States must stay
    // in place for as long as a load or show can still answer it.
    AdCallBack cb(testing_support::TestWorld& world) {
        return [this, &world](AD_State s) {
            got.push_back(s);
            at.push_back(world.clock().utcMillis());
        };
    }
};

// A scene with the queue, the low bridge and the low line; `stored` is the stored list, if any.
struct LowWorld {
    // Declared before `bridge` because members are built in declaration order and the bridge is
    // added to this world.
    BridgeWorld w;
    AdsAdmobMyLowBridge& bridge;
    AdsAdmobMyLow* ads = nullptr;
    android::JavaInstancePtr proxy;
    std::vector<std::string> analytics;
    // Empty by default, so a test that sets nothing sees its AdMob units fail.
    std::set<std::string> fills;  // units that load when asked; every other unit fails
    // An index into the recorded loadFull calls. Clearing the recorded calls in the middle of a
    // test would leave it pointing past the new ones, and they would go unanswered.
    size_t answered = 0;          // load commands answered so far

    // The order matters: the stored list has to be written before the line's first frame, which
    // reads it, and the listener proxy is fetched once the bridge exists. Passing null leaves the
    // key unset.
    explicit LowWorld(const char* stored = nullptr) : bridge(w.add<AdsAdmobMyLowBridge>("low")) {
        if (stored) mygame::sdk::PlayerPrefsBase::Instance().setString(AdsAdmobMyLow::StoredListKey, stored);
        proxy = w.java.proxies(kListener).at(0);
        // The sink captures this object, which is why the destructor takes it out again; otherwise
        // a later event would write into a destroyed vector.
        engine::Analytics::setSink([this](std::string_view name, const engine::AnalyticsParams&) {
            analytics.emplace_back(name);
        });
        ads = &engine::GameObject::create("AdsAdmobMyLow").addComponent<AdsAdmobMyLow>();
        w.world.step();  // the line's first frame: subscriptions and the stored table
        // Drops whatever start-up sent to Java, so that sent() and the "no calls at all" checks
        // see only what the test itself causes.
        w.java.clearCalls();
    }
    ~LowWorld() { engine::Analytics::setSink(nullptr); }

    // The controller calls of `method`, as their argument lists.
    std::vector<JavaArgs> sent(const std::string& method) const {
        std::vector<JavaArgs> out;
        for (const auto& c : w.controllerCalls())
            if (c.member == method) out.push_back(c.args);
        return out;
    }
    // The ids of the load commands, in order.
    std::vector<std::string> loadedIds() const {
        std::vector<std::string> ids;
        // A load command carries the placement at index 0 and the unit id at index 1;
        // answerLoads() relies on the same layout.
        for (const auto& args : sent("loadFull")) ids.push_back(std::get<std::string>(args.at(1)));
        return ids;
    }
    // Plays the Java side by calling the listener directly. The arguments are the format code,
    // placement and id, then those particular to the callback: a failed load sends 4, "full_home",
    // the id and "no fill".
    void fire(const char* method, const std::string& placement, const std::string& id, JavaArgs extra = {}) {
        JavaArgs args{JavaValue(kInterstitial), JavaValue(placement), JavaValue(id)};
        for (auto& v : extra) args.push_back(std::move(v));
        android::invokeProxy(JavaValue(proxy), method, args);
    }
    // Answers the load commands not answered yet: units in `fills` load, the others fail.
    void answerLoads() {
        // Works on a copy of the list, so a load sent from inside one of these callbacks waits for
        // the next call. Together with `answered` this gives each command exactly one answer.
        const auto loads = sent("loadFull");
        for (; answered < loads.size(); ++answered) {
            const std::string placement = std::get<std::string>(loads[answered].at(0));
            const std::string id = std::get<std::string>(loads[answered].at(1));
            if (fills.contains(id)) fire("onLoaded", placement, id);
            else fire("onLoadFail", placement, id, {JavaValue(std::string("no fill"))});
        }
    }
    // Frames of 1/60 s for `seconds`, answering loads before each.
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product a hair under a whole number does
        // not lose one: 0.2 s is 12 frames. Loads sent during the last frame stay unanswered until
        // the next run().
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) {
            answerLoads();
            w.world.step();
        }
    }
    AdPlacementFull* record(const char* name) { return ads->dicPLFull.find(name); }
    // The placement names of the table, in order.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& r : ads->dicPLFull.records()) out.push_back(r->placement);
        return out;
    }
    // A missing record gives an empty list, so a comparison fails with a readable message where a
    // null pointer would have crashed the test.
    static std::vector<std::string> ids(const AdPlacementFull* r) {
        std::vector<std::string> out;
        if (r)
            for (const auto& item : r->adECPM.list) out.push_back(item.adsId);
        return out;
    }
};

// ---- the table ----

TEST(AdsAdmobMyLowTable, BuiltOnceFromTheStoredListThenTheBuiltInEntryAndTheTwin) {
    struct Row {
        const char* name;
        const char* stored;  // null: no stored key
        std::vector<std::string> names;
        int homePriority;  // of "full_home"; ignored without one
        bool logsBadEntry;
    };
    const std::string a = unit(1), b = unit(2), c = unit(3);
    // '#' separates entries and ';' separates both names and ids. The first entry therefore gives
    // full_splash and full_home the same priority 1 and the units a and b, and the second gives
    // full_default the priority 2 and the unit c.
    const std::string withHome = "full_splash;full_home,1," + a + ";" + b + "#full_default,2," + c;
    // "x" is not a number, so full_bad must be missing from the table while full_home, which comes
    // after it, is still read.
    const std::string badPriority = "full_bad,x," + a + "#full_home,0," + b;
    const Row rows[] = {
        {"nothing stored: the built-in entry", nullptr, {"full_default", "full_2_default"}, 0, false},
        {"stored list", withHome.c_str(), {"full_splash", "full_home", "full_default", "full_2_default"}, 1, false},
        {"a bad priority skips that entry only", badPriority.c_str(), {"full_home", "full_default", "full_2_default"}, 0,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row needs a world of its own, since within one world only the first line fills its
        // table, as the end of the loop checks.
        LowWorld lw(row.stored);
        EXPECT_EQ(lw.names(), row.names);
        const AdPlacementFull* def = lw.record("full_default");
        ASSERT_NE(def, nullptr);
        // In the second row the stored entry asks for priority 2, and -1 is still expected because
        // the later entry's priority replaces the earlier one.
        EXPECT_EQ(def->adECPM.idxHighPriority, -1);  // the built-in entry comes last
        // Only the last id is compared, as a stored list may put its own units ahead of the
        // built-in one.
        EXPECT_EQ(LowWorld::ids(def).back(), builtInId());
        EXPECT_EQ(LowWorld::ids(lw.record("full_2_default")), LowWorld::ids(def));
        if (const AdPlacementFull* home = lw.record("full_home")) {
            EXPECT_EQ(home->adECPM.idxHighPriority, row.homePriority);
        }
        // Comparing with the flag tests both directions: the message has to appear for the bad
        // entry and has to be absent for the good lists.
        EXPECT_EQ(lw.w.world.log().contains("mysdk: ads full admobmyLow initFull ex="), row.logsBadEntry);
        EXPECT_TRUE(lw.w.world.log().contains("mysdk: ads full admobmyLow init ids="));
        EXPECT_EQ(lw.ads->fullAdNetwork, "admob");
        EXPECT_TRUE(lw.ads->isEnable);
        EXPECT_EQ(lw.ads->getname(), "adsmobMyLow");
        EXPECT_EQ(lw.ads->adsType, 10);

        // A second line in the same process keeps an empty table.
        auto& second = engine::GameObject::create("second").addComponent<AdsAdmobMyLow>();
        // Gives the second line its first frame, the point where a table would be read. Without it
        // the table would be empty for no better reason than that nothing had run.
        lw.w.world.step();
        EXPECT_TRUE(second.dicPLFull.empty());
    }
}

// Each initIdLow() merges into the existing table: records keep their place, new names are
// appended, and the units of the new list go ahead of those already held.
TEST(AdsAdmobMyLowTable, RemoteListsExtendTheTableAndTheTwinKeepsItsState) {
    LowWorld lw;
    const std::string a = unit(1), b = unit(2);
    // The 3 given here for full_default does not last: the built-in entry is applied after the
    // list and sets -1 again, while unit a stays in front of the built-in id.
    lw.ads->initIdLow("full_home,0," + a + "#full_default,3," + a);
    EXPECT_EQ(lw.names(), (std::vector<std::string>{"full_default", "full_2_default", "full_home"}));
    const AdPlacementFull* def = lw.record("full_default");
    EXPECT_EQ(def->adECPM.idxHighPriority, -1);
    EXPECT_EQ(LowWorld::ids(def), (std::vector<std::string>{a, builtInId()}));

    // A list that names the twin defines it itself.
    AdPlacementFull* twin = lw.record("full_2_default");
    // The pointer is reused after the next two lists, so the test also depends on a record keeping
    // its address while the table is updated.
    EXPECT_EQ(LowWorld::ids(twin), (std::vector<std::string>{a, builtInId()}));
    lw.ads->initIdLow("full_2_default,-1," + b);
    EXPECT_EQ(LowWorld::ids(twin), (std::vector<std::string>{b, a, builtInId()}));
    // Neither list so far may have logged this: not the first, which left the twin out but gave it
    // no unit that full_default lacks, nor the second, which named it.
    EXPECT_FALSE(lw.w.world.log().contains("init pl=2.count="));

    // A list that does not: the twin follows "full_default" again, its units keep their state and the
    // one "full_default" lacks stays at the end.
    twin->adECPM.list[1].isLoaded = true;
    lw.ads->initIdLow("full_home,0," + a);
    EXPECT_EQ(LowWorld::ids(twin), (std::vector<std::string>{a, builtInId(), b}));
    // The flag was set at index 1, where unit a stood in {b, a, built-in}. After the list is
    // reordered to {a, built-in, b} it is found at index 0, so load state belongs to the unit and
    // not to the position.
    EXPECT_TRUE(twin->adECPM.list[0].isLoaded);
    // Following full_default takes over its units but must not take over its name, or the twin
    // would load and show as the other placement.
    EXPECT_EQ(twin->placement, "full_2_default");
    EXPECT_TRUE(lw.w.world.log().contains("ads full admobmy init pl=2.count=1"));
}

// ---- loads ----

TEST(AdsAdmobMyLowLoad, WalksTheWaterfallInOrderAndRetriesTheLastUnitOneSecondLater) {
    struct Row {
        const char* name;
        std::vector<std::string> units;
        std::set<std::string> fills;
        // How many times the last unit is asked. Each of its failures is followed by a 1 s wait,
        // so with 2 the walk a, b, b answers about 2 s after the start.
        int toTryLoad;
        std::vector<std::string> sent;
        AD_State result;
        // 2 when the loaded unit's index is at or above the priority index in the list, 1 when it
        // comes after it, 0 when nothing loaded. With priority 1, b at index 1 gives 2 and c at
        // index 2 gives 1.
        int loaded;  // getFullLoaded after the walk
    };
    // Long enough to be kept in the waterfall but not of the AdMob form, so it is passed over
    // without a command. That differs from the very short ids of a later test, which never enter
    // the list.
    const std::string a = unit(1), b = unit(2), c = unit(3), bad = "not-an-admob-unit";
    const Row rows[] = {
        {"every unit fails", {a, b, c}, {}, 1, {a, b, c}, AD_State::AD_LOAD_FAIL, 0},
        {"the second unit loads, high priority", {a, b, c}, {b}, 1, {a, b}, AD_State::AD_LOAD_OK, 2},
        {"the third unit loads, normal priority", {a, b, c}, {c}, 1, {a, b, c}, AD_State::AD_LOAD_OK, 1},
        {"one unit", {a}, {}, 1, {a}, AD_State::AD_LOAD_FAIL, 0},
        {"two rounds on the last unit", {a, b}, {}, 2, {a, b, b}, AD_State::AD_LOAD_FAIL, 0},
        {"a unit that is not AdMob counts as failed", {a, bad, c}, {}, 1, {a, c}, AD_State::AD_LOAD_FAIL, 0},
        {"no AdMob unit at all", {bad}, {}, 1, {}, AD_State::AD_LOAD_FAIL, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string list = "full_home,1,";
        // The trailing ';' leaves an empty last piece, which is too short to become a unit.
        for (const auto& u : row.units) list += u + ";";
        LowWorld lw(list.c_str());
        lw.ads->toTryLoad = row.toTryLoad;
        lw.fills = row.fills;
        States states;
        lw.ads->loadFull("full_home", states.cb(lw.w.world));
        const int64_t started = lw.w.world.clock().utcMillis();
        lw.run(0.5);
        if (row.result == AD_State::AD_LOAD_FAIL) {
            EXPECT_TRUE(states.got.empty());  // the last unit's retry waits 1 s
        }
        // Runs well past the expected answer, 3.5 s in total for two rounds, so that a surplus
        // load or a second answer would show up in the checks below.
        lw.run(row.toTryLoad * 1.0 + 1.0);
        EXPECT_EQ(lw.loadedIds(), row.sent);
        ASSERT_EQ(states.got, std::vector<AD_State>{row.result});
        if (row.result == AD_State::AD_LOAD_FAIL) {
            // The 100 ms of slack, six frames, covers the frames spent on walking the units before
            // the wait begins.
            EXPECT_GE(states.at[0] - started, row.toTryLoad * 1000);
            EXPECT_LT(states.at[0] - started, row.toTryLoad * 1000 + 100);
        }
        EXPECT_EQ(lw.ads->getFullLoaded("full_home"), row.loaded);
        for (const auto& args : lw.sent("loadFull")) EXPECT_EQ(std::get<std::string>(args.at(0)), "full_home");
    }
}

TEST(AdsAdmobMyLowLoad, EveryLoadIsAnsweredOnceAlsoForABusyRecord) {
    const std::string a = unit(1);
    LowWorld lw(("full_home,-1," + a).c_str());
    States first, joined, duringRetry, whileLoaded, unknown;

    // A load while one is out joins it; a load during the 1 s retry joins too, with no second walk.
    lw.ads->loadFull("full_home", first.cb(lw.w.world));
    lw.ads->loadFull("full_home", joined.cb(lw.w.world));
    lw.run(0.2);  // the unit failed: the retry waits
    // The record stays marked as loading through the wait although no command is out; that mark is
    // what lets the next call join instead of starting a walk of its own.
    EXPECT_TRUE(lw.record("full_home")->isLoading);
    lw.ads->loadFull("full_home", duringRetry.cb(lw.w.world));
    lw.run(1.0);
    // 1.2 s have passed, more than the wait, and three calls have still produced a single command.
    EXPECT_EQ(lw.loadedIds(), (std::vector<std::string>{a}));
    for (const States* s : {&first, &joined, &duringRetry}) EXPECT_EQ(s->got, std::vector<AD_State>{AD_State::AD_LOAD_FAIL});

    // Loaded: answered through the queue, nothing sent.
    lw.fills = {a};
    lw.ads->loadFull("full_home", nullptr);
    lw.run(0.1);
    ASSERT_EQ(lw.ads->getFullLoaded("full_home"), 1);
    // The answer for an ad that is already loaded must not arrive inside the call, so the list is
    // checked before and after one frame.
    lw.ads->loadFull("full_home", whileLoaded.cb(lw.w.world));
    EXPECT_TRUE(whileLoaded.got.empty());
    lw.w.world.step();
    EXPECT_EQ(whileLoaded.got, std::vector<AD_State>{AD_State::AD_LOAD_OK});

    // No placement at all (an empty table of another line): AD_LOAD_FAIL at once.
    auto& second = engine::GameObject::create("second").addComponent<AdsAdmobMyLow>();
    lw.w.world.step();
    second.loadFull("full_home", unknown.cb(lw.w.world));
    EXPECT_EQ(unknown.got, std::vector<AD_State>{AD_State::AD_LOAD_FAIL});
    EXPECT_FALSE(second.showFull("full_home", false, 0.0f, nullptr));
    // The two commands are the failed load and the one that filled; the line with the empty table
    // shares this controller and sent nothing.
    EXPECT_EQ(lw.loadedIds().size(), 2u);
}

TEST(AdsAdmobMyLowLoad, AnEmptyWaterfallFailsAtOnce) {
    // The entry still creates its record, only with no units in it, so this is a different case
    // from an unknown placement.
    LowWorld lw("full_empty,-1,abc;def;ghi");  // every id too short to be kept
    ASSERT_NE(lw.record("full_empty"), nullptr);
    States states;
    lw.ads->loadFull("full_empty", states.cb(lw.w.world));
    // No frame has run, so the answer came inside the call. A list whose only unit is not an AdMob
    // one still waits 1 s before failing.
    EXPECT_EQ(states.got, std::vector<AD_State>{AD_State::AD_LOAD_FAIL});
    EXPECT_TRUE(lw.loadedIds().empty());
    // Had the mark stayed set, later loads would join a walk that never ends.
    EXPECT_FALSE(lw.record("full_empty")->isLoading);
}

TEST(AdsAdmobMyLowLoad, ClearDropsOnlyANormalPriorityAdUnderTheRecordsName) {
    const std::string a = unit(1), b = unit(2);
    // Priority 0 makes only the first unit high priority: a loaded at index 0 reports 2, b at
    // index 1 reports 1.
    LowWorld lw(("full_home,0," + a + ";" + b).c_str());
    lw.fills = {b};  // the second unit: below the high-priority index
    lw.ads->loadFull("full_home", nullptr);
    lw.run(0.2);
    ASSERT_EQ(lw.ads->getFullLoaded("full_home"), 1);
    lw.ads->clearCurrFull("full_other");  // falls back to the loaded record
    ASSERT_EQ(lw.sent("clearCurrFull").size(), 1u);
    // The command must name the record that was found, full_home, and not the full_other that was
    // asked for.
    EXPECT_EQ(lw.sent("clearCurrFull")[0], (JavaArgs{JavaValue(std::string("full_home"))}));
    EXPECT_EQ(lw.ads->getFullLoaded("full_home"), 0);

    lw.fills = {a};
    lw.ads->loadFull("full_home", nullptr);
    lw.run(0.2);
    ASSERT_EQ(lw.ads->getFullLoaded("full_home"), 2);
    lw.ads->clearCurrFull("full_home");
    // Still the one command from before: a high-priority ad is kept and Java is not told anything.
    EXPECT_EQ(lw.sent("clearCurrFull").size(), 1u);
    EXPECT_EQ(lw.ads->getFullLoaded("full_home"), 2);
}

// ---- shows ----

struct ShowWorld : LowWorld {
    // Only full_splash is loaded here, with its AD_LOAD_OK already in `load`; full_home is in the
    // table but empty unless a test loads it. Both members are captured by address in callbacks.
    States load, show;
    ShowWorld() : LowWorld(("full_splash,-1," + unit(1) + "#full_home,-1," + unit(2)).c_str()) {
        fills = {unit(1), unit(2)};
        w.java.answer(kController, "showFull", true);
        ads->loadFull("full_splash", load.cb(w.world));
        run(0.1);
    }
};

TEST(AdsAdmobMyLowShow, ReportsEachStateOnceInOrderAndPaidImpressions) {
    struct Row {
        const char* name;
        bool isShow2;
        const char* end;  // the controller's last callback
        std::vector<AD_State> states;
        std::vector<std::string> counters;
    };
    const std::vector<std::string> counters = {"show_ads_total_imp", "show_ads_full_imp", "show_ads_full_imp_10"};
    const Row rows[] = {
        {"shown and closed", false, "onDismissed", {AD_State::AD_SHOW, AD_State::AD_CLOSE}, counters},
        {"a second show counts no impression", true, "onDismissed", {AD_State::AD_SHOW, AD_State::AD_CLOSE}, {}},
        {"failed while showing", false, "onShowFail", {AD_State::AD_SHOW, AD_State::AD_SHOW_FAIL}, counters},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ShowWorld sw;
        // Asked for a placement that is not loaded, the loaded "full_splash" answers and shows.
        EXPECT_EQ(sw.ads->getFullLoaded("full_home"), 1);
        ASSERT_TRUE(sw.ads->showFull("full_home", row.isShow2, 0.0f, sw.show.cb(sw.w.world)));
        // The controller gets the name of the record that really shows, full_splash, although
        // full_home was requested.
        EXPECT_EQ(sw.sent("showFull"), (std::vector<JavaArgs>{{JavaValue(std::string("full_splash")), JavaValue(0)}}));
        const std::string id = unit(1);
        sw.fire("onShowed", "full_splash", id);
        sw.fire("onImpresstion", "full_splash", id);
        sw.fire("onPaidEvent", "full_splash", id, {JavaValue(1), JavaValue(std::string("USD")), JavaValue(int64_t{4321})});
        if (std::string(row.end) == "onShowFail") sw.fire("onShowFail", "full_splash", id, {JavaValue(std::string("e"))});
        else sw.fire("onDismissed", "full_splash", id);
        sw.fire("onDismissed", "full_splash", id);  // a late close reaches nobody
        // States travel through the queue, so frames are needed before they arrive; the second one
        // gives an unwanted extra state time to turn up.
        sw.w.world.step();
        sw.w.world.step();
        EXPECT_EQ(sw.show.got, row.states);
        EXPECT_TRUE(sw.w.world.log().contains("mysdk: fir logEventAdsPaidAdmob typeAds=4, adunitId=" + id +
                                              ", precisionType=1, currencyCode=USD valueMicros=4321"));
        std::vector<std::string> impressions;
        // Other analytics events may be recorded as well, so only the impression counters are
        // compared, in their order.
        for (const auto& e : sw.analytics)
            if (e.starts_with("show_ads_")) impressions.push_back(e);
        EXPECT_EQ(impressions, row.counters);
        // The ad is used up in each row, also when it failed after it had appeared.
        EXPECT_EQ(sw.ads->getFullLoaded("full_splash"), 0);
        // The load callback has had its one answer and must not hear any of the show events.
        EXPECT_EQ(sw.load.got, std::vector<AD_State>{AD_State::AD_LOAD_OK});
    }
}

TEST(AdsAdmobMyLowShow, AShowWhileAnotherIsUnderWayIsRefusedAndLeavesIt) {
    ShowWorld sw;
    sw.ads->loadFull("full_home", nullptr);
    sw.run(0.1);
    // Both records are loaded by now, so the refusal that follows comes from the show under way
    // and not from a missing ad.
    ASSERT_TRUE(sw.ads->showFull("full_splash", false, 0.0f, sw.show.cb(sw.w.world)));
    States second, duringShow;
    EXPECT_FALSE(sw.ads->showFull("full_home", false, 0.0f, second.cb(sw.w.world)));
    // A load for the record on screen is refused; the other loaded record is reported loaded.
    sw.ads->loadFull("full_splash", duringShow.cb(sw.w.world));
    sw.w.world.step();
    EXPECT_EQ(duringShow.got, std::vector<AD_State>{AD_State::AD_LOAD_FAIL});
    sw.fire("onShowed", "full_splash", unit(1));
    sw.fire("onDismissed", "full_splash", unit(1));
    sw.w.world.step();
    EXPECT_EQ(sw.show.got, (std::vector<AD_State>{AD_State::AD_SHOW, AD_State::AD_CLOSE}));
    // A refusal is told by the return value alone; the callback passed with it is never called.
    EXPECT_TRUE(second.got.empty());
    EXPECT_EQ(sw.sent("showFull").size(), 1u);

    // After the close the next load goes out and the other record shows.
    sw.ads->loadFull("full_splash", nullptr);
    EXPECT_EQ(sw.loadedIds().back(), unit(1));
    // Uses the ad loaded at the start of the test, which the refused show left untouched.
    EXPECT_TRUE(sw.ads->showFull("full_home", false, 0.0f, nullptr));
}

TEST(AdsAdmobMyLowShow, ADelayedShowIsSentLaterAndARefusalAnswersShowFail) {
    struct Row {
        const char* name;
        bool accepted;
        std::vector<AD_State> states;
    };
    const Row rows[] = {
        {"accepted", true, {AD_State::AD_SHOW, AD_State::AD_CLOSE}},
        {"refused", false, {AD_State::AD_SHOW_FAIL}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ShowWorld sw;
        sw.w.java.answer(kController, "showFull", row.accepted);
        // Returns true before the controller has been asked, which is why a later refusal can only
        // be reported through the callback, as AD_SHOW_FAIL.
        ASSERT_TRUE(sw.ads->showFull("full_splash", false, 1.5f, sw.show.cb(sw.w.world)));
        EXPECT_FALSE(sw.ads->showFull("full_splash", false, 0.0f, nullptr));  // one is scheduled
        // The two steps bracket the 1.5 s delay: nothing sent at 1.4 s, sent by 1.6 s.
        sw.w.world.advance(1.4);
        EXPECT_TRUE(sw.sent("showFull").empty());
        sw.w.world.advance(0.2);
        // The same 0 as in an immediate show: the wait happens on this side and is not passed on
        // to Java.
        EXPECT_EQ(sw.sent("showFull"), (std::vector<JavaArgs>{{JavaValue(std::string("full_splash")), JavaValue(0)}}));
        if (row.accepted) {
            sw.fire("onShowed", "full_splash", unit(1));
            sw.fire("onDismissed", "full_splash", unit(1));
        }
        sw.w.world.step();
        sw.w.world.step();
        EXPECT_EQ(sw.show.got, row.states);
        // Refused, the ad is still loaded and the next show goes to the controller again.
        EXPECT_EQ(sw.ads->getFullLoaded("full_splash"), row.accepted ? 0 : 1);
        if (!row.accepted) {
            sw.ads->showFull("full_splash", false, 0.0f, nullptr);
            // A second command proves that the refused show no longer counts as scheduled or under
            // way.
            EXPECT_EQ(sw.sent("showFull").size(), 2u);
        }
    }
}

TEST(AdsAdmobMyLowShow, ARefusalOrNothingLoadedAnswersFalseAndNothingLater) {
    ShowWorld sw;
    sw.w.java.answer(kController, "showFull", false);
    States refused;
    // Without a delay the refusal is known inside the call, so it is returned as false and the
    // callback stays silent, unlike the delayed case.
    EXPECT_FALSE(sw.ads->showFull("full_splash", false, 0.0f, refused.cb(sw.w.world)));
    sw.fire("onDismissed", "full_splash", unit(1));  // a stray close reaches nobody
    sw.w.world.step();
    EXPECT_TRUE(refused.got.empty());
    EXPECT_FALSE(sw.ads->showFull("full_splash", false, 0.0f, nullptr));  // nothing loaded any more
    EXPECT_FALSE(sw.ads->showFull("full_nowhere", false, 0.0f, nullptr));
    // The two shows after the refusal were turned down before reaching the controller, as no
    // record, full_home included, had an ad to offer.
    EXPECT_EQ(sw.sent("showFull").size(), 1u);
}

TEST(AdsAdmobMyLowShow, ACloseAsksTheManagerForAReloadTwoSecondsLater) {
    ShowWorld sw;
    auto& helper = engine::GameObject::create("AdsHelper").addComponent<testing_support::RecordingAdsHelper>();
    helper.isFullLoadWhenClose = true;
    // The line asks for the reload through this pointer, so it has to be set before the close
    // arrives.
    sw.ads->advhelper = &helper;
    ASSERT_TRUE(sw.ads->showFull("full_splash", false, 0.0f, nullptr));
    sw.fire("onDismissed", "full_splash", unit(1));
    // 1.9 s and then 2.1 s after the close bracket the two-second delay.
    sw.w.world.advance(1.9);
    EXPECT_TRUE(helper.preloads.empty());
    sw.w.world.advance(0.2);
    ASSERT_EQ(helper.preloads.size(), 1u);
    EXPECT_EQ(helper.preloads[0].placement, "full_splash");
}

// ---- the formats the line does not serve ----

TEST(AdsAdmobMyLowOtherFormats, LoadsFailOnceAndShowsAnswerFalse) {
    LowWorld lw;
    using Load = void (*)(AdsAdmobMyLow&, AdCallBack);
    const std::pair<const char*, Load> loads[] = {
        {"loadBanner", [](AdsAdmobMyLow& a, AdCallBack cb) { a.loadBanner("bn_default", cb); }},
        {"loadGift", [](AdsAdmobMyLow& a, AdCallBack cb) { a.loadGift("gift_default", cb); }},
        {"loadOpenAd", [](AdsAdmobMyLow& a, AdCallBack cb) { a.loadOpenAd("openad_default", cb); }},
        {"tryloadGift", [](AdsAdmobMyLow& a, AdCallBack cb) {
             // The record dies when the lambda returns, before the frame below runs, so
             // tryloadGift() must not need the pointer for a later answer.
             AdPlacementFull record;
             record.cbLoad = cb;
             a.tryloadGift(&record);
         }},
    };
    for (const auto& [name, load] : loads) {
        SCOPED_TRACE(name);
        States states;
        load(*lw.ads, states.cb(lw.w.world));
        // Lets a queued answer arrive, so the check holds for an answer given at once or a frame
        // later, and catches a load that gives both.
        lw.w.world.step();
        EXPECT_EQ(states.got, std::vector<AD_State>{AD_State::AD_LOAD_FAIL});
    }
    States none;
    EXPECT_FALSE(lw.ads->showGift("gift_default", 0.0f, none.cb(lw.w.world)));
    EXPECT_FALSE(lw.ads->showBanner("bn_default", 0, 320, 50, none.cb(lw.w.world), 0.0f, false));
    EXPECT_EQ(lw.ads->getGiftLoaded("gift_default"), 0);
    lw.w.world.step();
    EXPECT_TRUE(none.got.empty());
    // None of the loads and shows above may reach Java, since this line serves interstitials only.
    EXPECT_TRUE(lw.w.controllerCalls().empty());
}

}  // namespace
