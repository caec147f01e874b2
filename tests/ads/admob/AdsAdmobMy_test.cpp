// The AdMob adapter's set-up: the eleven placement tables from the remote and built-in lists, the
// settings sent to the controller, the once-per-process build, and the rebuild of only the tables a
// fresh remote configuration changed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/ads/admob/AdmobAdapterWorld.h"

namespace {

using namespace admob_testing;
using mygame::sdk::AdECPMs;
using mygame::sdk::AdsBase;
using mygame::sdk::ObjectAdsCf;

// The names of a table's records in order, and the waterfall of one of them.
template <class T>
std::vector<std::string> namesOf(const mygame::sdk::AdPlacementTable<T>& table) {
    // The order of records() is kept, so the comparisons in the tests check the position of each
    // record as well as its presence.
    std::vector<std::string> names;
    for (const auto& r : table.records()) names.push_back(r->placement);
    return names;
}
// Unit ids in waterfall order. Callers pass a dereferenced look-up result, so a record that may be
// missing has to be checked for null first.
std::vector<std::string> idsOf(const AdECPMs& w) {
    std::vector<std::string> ids;
    for (const auto& item : w.list) ids.push_back(item.adsId);
    return ids;
}

// One table: its configuration field, the names its records must have after a set-up without remote
// lists, and a way to read it generically.
struct TableRow {
    const char* table;
    // A pointer to the field and not a value, so one row can set or read the list of whichever
    // world the test has built.
    std::string ObjectAdsCf::*remote;
    // The first name also serves the remote-list test, which gives that placement a remote entry
    // to see how it merges with the built-in one.
    std::vector<std::string> builtIn;
    // The tables hold different record types, so the two functions hide the type and let one loop
    // go through every row.
    std::function<std::vector<std::string>(AdsAdmobMy&)> names;
    std::function<const AdECPMs*(AdsAdmobMy&, const std::string&)> waterfall;
    bool AdsAdmobMy::*isNew;  // null for the in-scene native table, which the re-check leaves out
    const char* rcvLine;
};

// The record type is deduced from the table argument. The tables are members of AdsBase, and the
// same pointers work on an AdsAdmobMy because it derives from it.
template <class T>
TableRow row(const char* name, std::string ObjectAdsCf::*remote, std::vector<std::string> builtIn,
             mygame::sdk::AdPlacementTable<T> AdsBase::*table, bool AdsAdmobMy::*isNew, const char* rcvLine) {
    // The lambdas copy the member pointer, so a row stays usable after this call returns. The
    // waterfall they hand out still belongs to the adapter's record.
    return {name,
            remote,
            std::move(builtIn),
            [table](AdsAdmobMy& a) { return namesOf(a.*table); },
            [table](AdsAdmobMy& a, const std::string& p) -> const AdECPMs* {
                // A missing record becomes a null waterfall, which lets a test report the absence
                // instead of reading through a null record.
                const T* r = (a.*table).find(p);
                return r ? &r->adECPM : nullptr;
            },
            isNew,
            rcvLine};
}

// The order of the rows matters: tests take index 7 for the native full screen and index 8 for the
// multi-native one, so a row inserted before those shifts them.
std::vector<TableRow> tables() {
    return {
        row("openad", &ObjectAdsCf::adCfPlacementOpen, {"openad_default"}, &AdsBase::dicPLOpenAd, &AdsAdmobMy::openadisnew,
            "mysdk: ads admob rcv new open"),
        row("banner", &ObjectAdsCf::adCfPlacementBanner, {"bn_default"}, &AdsBase::dicPLBanner, &AdsAdmobMy::bnnmisnew,
            "mysdk: ads admob rcv new bn"),
        row("bnnt", &ObjectAdsCf::adCfPlacementBnNt, {"bn_default"}, &AdsBase::dicPLBnNt, &AdsAdmobMy::bnntisnew,
            "mysdk: ads admob rcv new bnnt"),
        row("ntcl", &ObjectAdsCf::adCfPlacementNattiveCl, {"cl_default"}, &AdsBase::dicPLNativeCl,
            &AdsAdmobMy::bnntclisnew, "mysdk: ads admob rcv new ntcl"),
        row("collapse", &ObjectAdsCf::adCfPlacementCollapse, {"cl_default"}, &AdsBase::dicPLCl, &AdsAdmobMy::bnclisnew,
            "mysdk: ads admob rcv new open cl"),
        row("rect", &ObjectAdsCf::adCfPlacementRect, {"rect_splash"}, &AdsBase::dicPLRect, &AdsAdmobMy::bnrectisnew,
            "mysdk: ads admob rcv new rect"),
        row("native", &ObjectAdsCf::adCfPlacementNative, {"nt_default", "nt_default_more"}, &AdsBase::dicPLNative,
            nullptr, ""),
        row("ntfull", &ObjectAdsCf::adCfPlacementNtFull, {"full_default", "full_splash", "full_2_default"},
            &AdsBase::dicPLNtFull, &AdsAdmobMy::nativefullisnew, "mysdk: ads admob rcv new ntfull"),
        row("mntfull", &ObjectAdsCf::adCfPlacementMNtFull, {"full_default"}, &AdsBase::dicPLMultiNtFull,
            &AdsAdmobMy::multintfullisnew, "mysdk: ads admob rcv new mntfull"),
        row("full", &ObjectAdsCf::adCfPlacementFull, {"full_default", "full_splash"}, &AdsBase::dicPLFull,
            &AdsAdmobMy::fullisnew, "mysdk: ads admob rcv new full"),
        row("gift", &ObjectAdsCf::adCfPlacementGift, {"gift_default"}, &AdsBase::dicPLGift, &AdsAdmobMy::giftisnew,
            "mysdk: ads admob rcv new gift"),
    };
}

// The whole line is compared, because some of these texts begin others: "rcv new open" also starts
// the collapse line "rcv new open cl", and "rcv new bn" starts "rcv new bnnt". A substring search
// would credit the wrong table.
bool hasLine(AdapterWorld& a, const std::string& text) {
    for (const auto& line : a.w.world.log().lines())
        if (line.text == text) return true;
    return false;
}

// An empty waterfall counts as a failure, as otherwise a record built without units would pass.
// The rfind call with position 0 tests for the prefix only.
bool allAdmobUnits(const AdECPMs& w) {
    if (w.list.empty()) return false;
    for (const auto& item : w.list)
        if (item.adsId.rfind("ca-app-pub-", 0) != 0) return false;
    return true;
}

TEST(AdmobAdapterSetUp, BuildsTheElevenTablesFromTheBuiltInListsAndSendsTheStoredSettings) {
    AdapterWorld a;
    a.step();
    for (const TableRow& t : tables()) {
        SCOPED_TRACE(t.table);
        EXPECT_EQ(t.names(a.admob), t.builtIn);
        for (const std::string& name : t.builtIn) {
            const AdECPMs* w = t.waterfall(a.admob, name);
            // Stops the test before the null waterfall of a missing record is dereferenced below.
            ASSERT_NE(w, nullptr);
            EXPECT_TRUE(allAdmobUnits(*w)) << name;
            // The built-in lists mark no unit as high priority.
            EXPECT_EQ(w->idxHighPriority, -1);
        }
    }
    // The multi-native unit is one item of three ids, sent as one.
    const auto multi = idsOf(*tables()[8].waterfall(a.admob, "full_default"));
    // Exactly one item has to exist before its id is read. Two separators in that id mean three
    // joined ids, which would show up as three items if the build had split them.
    ASSERT_EQ(multi.size(), 1u);
    EXPECT_EQ(std::count(multi[0].begin(), multi[0].end(), '|'), 2);
    // The built-in rect list has only "rect_splash", so an unknown rect name has no default record
    // to land on and the result is null.
    EXPECT_EQ(a.admob.getPlBanner("rect_other", 2), nullptr) << "no rect_default: the fall-back misses";
    EXPECT_EQ(a.admob.fullAdNetwork, "admob");
    EXPECT_EQ(a.admob.giftAdNetwork, "admob");
    EXPECT_TRUE(a.admob.isEnable);

    // Comparing against a list with one entry also checks that each setting was sent exactly once.
    EXPECT_EQ(a.sent("setLog"), (std::vector<JavaArgs>{{B(true)}}));
    EXPECT_EQ(a.sent("setTypeBnnt"), (std::vector<JavaArgs>{{B(false)}}));
    // The leading 6 and 5 are also what the setter falls back to for fields that are not numbers,
    // as the last test in this file shows.
    EXPECT_EQ(a.sent("setCfAreaExcluseFlicAscl"), (std::vector<JavaArgs>{{I(6), I(5), S("0")}}));
    EXPECT_EQ(a.sent("setCfNtFull"), (std::vector<JavaArgs>{{I(30), I(105), I(70), I(2), I(10), B(true)}}));
    EXPECT_EQ(a.sent("setCfAreaExcluseFlicAsFull"), (std::vector<JavaArgs>{{I(4), I(5), S("0,4,19")}}));
}

TEST(AdmobAdapterSetUp, RemoteListsComeFirstAndTheBuiltInEntriesAreAddedAfterThem) {
    AdapterWorld a;
    // Entries are split by '#', fields by ',', and names and units by ';'. For the gift table this
    // gives "xx_remote" and "ab" sharing units 1 and 2 with priority 1, then "gift_default" with
    // unit 3 and priority 2.
    for (const TableRow& t : tables())
        a.config().*t.remote = "xx_remote;ab,1,ca-app-pub-9/1;ca-app-pub-9/2#" + t.builtIn[0] + ",2,ca-app-pub-9/3";
    a.step();
    for (const TableRow& t : tables()) {
        SCOPED_TRACE(t.table);
        const std::vector<std::string> names = t.names(a.admob);
        // Guards the two index reads below.
        ASSERT_GE(names.size(), 2u);
        EXPECT_EQ(names[0], "xx_remote") << "names of 2 characters are skipped";
        // Position 1 shows two things: "ab" left no record behind, and the built-in pass did not
        // move a placement that the remote list had already created.
        EXPECT_EQ(names[1], t.builtIn[0]);
        EXPECT_EQ(idsOf(*t.waterfall(a.admob, "xx_remote")), (std::vector<std::string>{"ca-app-pub-9/1", "ca-app-pub-9/2"}));
        EXPECT_EQ(t.waterfall(a.admob, "xx_remote")->idxHighPriority, 1);
        // The built-in entry sets the priority back to -1 and appends its own unit.
        const AdECPMs& own = *t.waterfall(a.admob, t.builtIn[0]);
        // The remote entry gave 2, and the built-in entry processed after it wins.
        EXPECT_EQ(own.idxHighPriority, -1);
        // One remote unit plus one built-in unit. The remote one stays in front, so it is tried
        // first.
        ASSERT_EQ(own.list.size(), 2u);
        EXPECT_EQ(own.list[0].adsId, "ca-app-pub-9/3");
    }
    // The in-scene native table gives each remote placement a "_more" twin too, not just its
    // built-in default. The twin is filed after "nt_default", since the loop above found that name
    // at position 1.
    EXPECT_TRUE(a.admob.dicPLNative.contains("xx_remote_more"));
    // The twin of the native full screen copies "full_default" as the lists built it.
    EXPECT_EQ(idsOf(*tables()[7].waterfall(a.admob, "full_2_default")), idsOf(*tables()[7].waterfall(a.admob, "full_default")));
}

TEST(AdmobAdapterSetUp, AnEntryWithABadPriorityIsSkippedWithALineAndTheOthersStillLoad) {
    AdapterWorld a;
    // The bad entry sits between two good ones, so the result shows that the entries after it are
    // still read. "high" is not a number, while 1 and 0 are.
    a.config().adCfPlacementFull = "full_a,1,ca-app-pub-9/1#full_bad,high,ca-app-pub-9/2#full_c,0,ca-app-pub-9/3";
    a.step();
    // Remote names come first in their own order, then the built-in ones, with no trace of
    // "full_bad".
    EXPECT_EQ(namesOf(a.admob.dicPLFull), (std::vector<std::string>{"full_a", "full_c", "full_default", "full_splash"}));
    EXPECT_TRUE(a.w.world.log().contains("mysdk: ads full admobmy initFull ex="));
}

TEST(AdmobAdapterSetUp, BuildsOncePerProcessAndOnlyForItsOwnNetworkType) {
    {
        // The inner scope ends this world before the next one starts, which is what lets the
        // second half begin as a new process.
        AdapterWorld a;
        a.step();
        // The count is taken after the first set-up, so it already holds the settings sent by it.
        const size_t commands = a.w.controllerCalls().size();
        // Lowered by hand so that the next check can tell that InitAds ran and raised it again,
        // even though it skipped the build.
        a.admob.isEnable = false;
        a.admob.InitAds();
        EXPECT_TRUE(a.admob.isEnable);
        EXPECT_EQ(a.w.controllerCalls().size(), commands) << "a second set-up sends nothing";
        // A second adapter in the same process keeps empty tables and no network names.
        AdsAdmobMy& later = AdapterWorld::makeAdapter(a.helper);
        // The second adapter's own set-up runs in this step. It finds the build already done, so
        // it is enabled but gets no records.
        a.step();
        EXPECT_TRUE(later.dicPLFull.empty());
        EXPECT_TRUE(later.dicPLGift.empty());
        EXPECT_EQ(later.fullAdNetwork, "");
        EXPECT_TRUE(later.isEnable);
    }
    {
        AdapterWorld a;  // a new engine: a new process
        // The type has to change before the step, because the set-up compares it while that step
        // runs.
        a.admob.adsType = 3;
        a.step();
        // With another network type no table is filled, yet the two network names checked below
        // are still set, unlike for a second adapter in the same process.
        for (const TableRow& t : tables()) EXPECT_TRUE(t.names(a.admob).empty()) << t.table;
        EXPECT_EQ(a.admob.fullAdNetwork, "admob");
        EXPECT_EQ(a.admob.giftAdNetwork, "admob");
    }
}

// A fresh remote configuration rebuilds only the tables whose list names something new.
TEST(AdmobAdapterSetUp, AFreshRemoteListRebuildsOnlyItsOwnTable) {
    for (const TableRow& changed : tables()) {
        // The in-scene native row has a null member pointer, which must not be applied to an
        // adapter, and the re-check does not cover that table.
        if (!changed.isNew) continue;
        SCOPED_TRACE(changed.table);
        AdapterWorld a;
        // Every table starts from the same one-unit list, so a later difference can come only from
        // the one list that is changed.
        for (const TableRow& t : tables()) a.config().*t.remote = "xx_remote,-1,ca-app-pub-9/1";
        a.step();
        a.config().*changed.remote = "xx_remote,-1,ca-app-pub-9/1;ca-app-pub-9/2";
        // Drops the lines of the set-up, so those found below come from the re-check.
        a.w.world.log().clear();
        a.admob.checkFloorInitRemote();
        for (const TableRow& t : tables()) {
            if (!t.isNew) continue;
            // For the changed table the flag is up, the line is logged and the waterfall has two
            // units. For the others the flag is down, no line appears and one unit remains.
            const bool expected = t.table == changed.table;
            EXPECT_EQ(a.admob.*t.isNew, expected) << t.table;
            EXPECT_EQ(hasLine(a, t.rcvLine), expected) << t.table;
            EXPECT_EQ(idsOf(*t.waterfall(a.admob, "xx_remote")).size(), expected ? 2u : 1u) << t.table;
        }
    }
}

// What a re-check of the interstitial list reads as new, after a set-up from
// "full_home,1,ca-app-pub-9/1;ca-app-pub-9/2".
TEST(AdmobAdapterSetUp, TheReCheckReadsTheListsWithTheFilterOfTheBuild) {
    // Each case replaces the whole interstitial list and states whether the re-check should see a
    // placement or unit it does not know yet.
    struct Case {
        const char* what;
        const char* remote;
        bool isNew;
    };
    // Only additions count as new. In the second case the priority goes from 1 to 0 and a unit
    // disappears, yet nothing is rebuilt. Entries the build would skip are ignored here too, even
    // when they name an unknown unit, such as "ab" with unit 7. Unit 3 for a known name, or a new
    // name with the known unit 1, is enough for a rebuild.
    const Case cases[] = {
        {"the same list", "full_home,1,ca-app-pub-9/1;ca-app-pub-9/2", false},
        {"a known unit only", "full_home,0,ca-app-pub-9/2", false},
        {"a trailing separator and a short id", "full_home,1,ca-app-pub-9/1;ca-app-pub-9/2;;abc", false},
        {"a name of 2 characters", "ab,1,ca-app-pub-9/7", false},
        {"an entry with a bad priority", "full_new,x,ca-app-pub-9/7", false},
        {"an entry without three fields", "full_new,1", false},
        {"an id part of 5 characters", "full_new,1,ca-ap", false},
        {"an empty list", "", false},
        {"a new unit", "full_home,1,ca-app-pub-9/1;ca-app-pub-9/3", true},
        {"a new placement", "full_home,1,ca-app-pub-9/1#full_new,-1,ca-app-pub-9/1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdapterWorld a;
        a.config().adCfPlacementFull = "full_home,1,ca-app-pub-9/1;ca-app-pub-9/2";
        a.step();
        // Index 1 is unit 2 of the starting list. The mark is put on the live record, so it
        // survives only if a rebuild carries the unit's state over.
        a.admob.dicPLFull.find("full_home")->adECPM.list[1].isLoaded = true;
        a.config().adCfPlacementFull = c.remote;
        a.admob.checkFloorInitRemote();
        EXPECT_EQ(a.admob.fullisnew, c.isNew);
        EXPECT_EQ(a.w.world.log().contains("mysdk: ads admob rcv new full"), c.isNew);
        // A rebuild keeps the state of the units it keeps.
        for (const auto& item : a.admob.dicPLFull.find("full_home")->adECPM.list) {
            // The check applies when unit 2 is in the resulting list, and its absence is no
            // failure. The case with a new unit 3 also leaves unit 2 out of the remote list.
            if (item.adsId == "ca-app-pub-9/2") {
                EXPECT_TRUE(item.isLoaded);
            }
        }
    }
}

TEST(AdmobAdapterSetUp, TheSettersSendParsedValuesOrNothing) {
    struct Case {
        const char* what;
        std::function<void(AdsAdmobMy&)> set;
        const char* method;
        // The argument lists of the expected commands. An empty list means that the setter must
        // send nothing at all, which differs from sending default values.
        std::vector<JavaArgs> sent;
    };
    using A = AdsAdmobMy&;
    // A field that cannot be parsed takes its default while the others keep their values:
    // "x,1,2,3,4,y" gives 30, 1, 2, 3, 4 and true. Too few fields reject the whole text: three for
    // the native full screen or two for the collapsible sends nothing. A missing sixth field reads
    // as true, and 0 as false.
    const std::vector<Case> cases = {
        {"six fields, first and sixth not numbers", [](A m) { m.setCfNtFull("x,1,2,3,4,y"); }, "setCfNtFull",
         {{I(30), I(1), I(2), I(3), I(4), B(true)}}},
        {"five fields", [](A m) { m.setCfNtFull("5,6,7,8,9"); }, "setCfNtFull", {{I(5), I(6), I(7), I(8), I(9), B(true)}}},
        {"sixth field 0", [](A m) { m.setCfNtFull("5,6,7,8,9,0"); }, "setCfNtFull",
         {{I(5), I(6), I(7), I(8), I(9), B(false)}}},
        {"three fields", [](A m) { m.setCfNtFull("1,2,3"); }, "setCfNtFull", {}},
        {"empty", [](A m) { m.setCfNtFull(""); }, "setCfNtFull", {}},
        {"collapsible, rows and columns not numbers", [](A m) { m.setCfNtClFbExcluse("a;b;1,2"); },
         "setCfAreaExcluseFlicAscl", {{I(6), I(5), S("1,2")}}},
        {"collapsible, two fields", [](A m) { m.setCfNtClFbExcluse("1;2"); }, "setCfAreaExcluseFlicAscl", {}},
        {"full screen, rows not a number", [](A m) { m.setCfNtFullFbExcluse("r;7;3"); }, "setCfAreaExcluseFlicAsFull",
         {{I(4), I(7), S("3")}}},
        {"full screen, empty", [](A m) { m.setCfNtFullFbExcluse(""); }, "setCfAreaExcluseFlicAsFull", {}},
        {"media 1", [](A m) { m.setTypeBnnt(1); }, "setTypeBnnt", {{B(true)}}},
        {"media 2", [](A m) { m.setTypeBnnt(2); }, "setTypeBnnt", {{B(false)}}},
    };
    AdapterWorld a;
    a.step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The set-up and the earlier cases sent commands with the same method names, so the record
        // is emptied to leave only what this case sends.
        a.w.java.clearCalls();
        c.set(a.admob);
        EXPECT_EQ(a.sent(c.method), c.sent);
    }
}

}  // namespace
