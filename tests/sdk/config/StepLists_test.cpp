// The rule texts of the ad configuration: step lists (with the Russian rewrite), plain key lists,
// interval lists with their writer, and level-step lists with their lookup.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sdk/config/ObjectAdsCf.h"
#include "sdk/config/StepLevelShowfull.h"
#include "tests/sdk/config/ConfigTestSupport.h"
#include "tests/support/TestWorld.h"

namespace {

using config_test::Keys;
using mygame::sdk::IntervalLevelShowfull;
using mygame::sdk::ObjectAdsCf;
using mygame::sdk::StepLevelShowfull;

// A step-list reader and the two lists it fills.
struct StepReader {
    // Besides labelling failures, the name decides in the rewrite test which expectation applies,
    // so it must match the strings compared there.
    const char* name;
    // Each function takes both the record and the level entry and ignores the one it does not
    // need. That gives all readers one signature, so the tests can loop over them.
    std::function<void(ObjectAdsCf&, StepLevelShowfull&, const std::string&)> read;
    // Returned by reference so a test can seed the list before the read and inspect the same list
    // afterwards.
    std::function<Keys&(ObjectAdsCf&, StepLevelShowfull&)> circle;
    std::function<Keys&(ObjectAdsCf&, StepLevelShowfull&)> repeat;
};

// The table is built on the first call and then shared. It holds no record or entry, so the tests
// cannot affect each other through it.
const std::vector<StepReader>& stepReaders() {
    static const std::vector<StepReader> readers{
        {"parSerStepBN", [](ObjectAdsCf& cf, StepLevelShowfull&, const std::string& t) { cf.parSerStepBN(t); },
         [](ObjectAdsCf& cf, StepLevelShowfull&) -> Keys& { return cf.bnStepShowCircle; },
         [](ObjectAdsCf& cf, StepLevelShowfull&) -> Keys& { return cf.bnStepShowRe; }},
        {"parSerStepFull", [](ObjectAdsCf& cf, StepLevelShowfull&, const std::string& t) { cf.parSerStepFull(t); },
         [](ObjectAdsCf& cf, StepLevelShowfull&) -> Keys& { return cf.fullStepShowCircle; },
         [](ObjectAdsCf& cf, StepLevelShowfull&) -> Keys& { return cf.fullStepShowRe; }},
        {"parSerStepGift", [](ObjectAdsCf& cf, StepLevelShowfull&, const std::string& t) { cf.parSerStepGift(t); },
         [](ObjectAdsCf& cf, StepLevelShowfull&) -> Keys& { return cf.giftStepShowCircle; },
         [](ObjectAdsCf& cf, StepLevelShowfull&) -> Keys& { return cf.giftStepShowRe; }},
        {"parSerStepFull2", [](ObjectAdsCf& cf, StepLevelShowfull&, const std::string& t) { cf.parSerStepFull2(t); },
         [](ObjectAdsCf& cf, StepLevelShowfull&) -> Keys& { return cf.full2StepShowCircle; },
         [](ObjectAdsCf& cf, StepLevelShowfull&) -> Keys& { return cf.full2StepShowRe; }},
        {"StepLevelShowfull", [](ObjectAdsCf&, StepLevelShowfull& e, const std::string& t) { e.parSerStepFull(t); },
         [](ObjectAdsCf&, StepLevelShowfull& e) -> Keys& { return e.fullStepShowCircle; },
         [](ObjectAdsCf&, StepLevelShowfull& e) -> Keys& { return e.fullStepShowRe; }},
    };
    return readers;
}

// The text is cut at "#" and each part goes by its prefix; one with no known prefix is ignored. A
// part that is present replaces its list completely, so "cir:#re:" empties both lists, whereas a
// missing part changes nothing. Within a part, unreadable keys are skipped one at a time: in the
// last case " 4 ", "+5" and "-1" are read, while the empty key, 99999999999 and 1.5 are dropped.
TEST(StepList, EveryReaderReadsTheCircleAndRepeatParts) {
    struct Case {
        const char* text;
        Keys circle, repeat;  // starting from circle [7] and repeat [9]
    } const cases[] = {
        {"cir:3#re:0,10", {3}, {0, 10}},
        {"#cir:3##re:0", {3}, {0}},
        {"re:1", {7}, {1}},  // a missing part keeps its list
        {"cir:3,x,5", {3, 5}, {9}},
        {"", {7}, {9}},
        {"garbage", {7}, {9}},
        {"cir:1#cir:2", {2}, {9}},  // a part given twice: the later wins
        {"cir:#re:", {}, {}},
        {"foo:4#cir: 4 ,+5,,99999999999,-1#re:1.5,2", {4, 5, -1}, {2}},
    };
    testing_support::TestWorld world;
    for (const StepReader& reader : stepReaders()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(reader.name) + " " + c.text);
            ObjectAdsCf cf("ru", "");  // no orchestrator: no rewrite
            StepLevelShowfull entry;
            // Seeding with 7 and 9, which appear in none of the texts, makes a kept list
            // distinguishable from a newly read one.
            reader.circle(cf, entry) = {7};
            reader.repeat(cf, entry) = {9};
            reader.read(cf, entry, c.text);
            EXPECT_EQ(reader.circle(cf, entry), c.circle);
            EXPECT_EQ(reader.repeat(cf, entry), c.repeat);
        }
    }
}

TEST(StepList, EachReaderLogsTheTextItReads) {
    testing_support::TestWorld world;
    ObjectAdsCf cf("default", "");
    StepLevelShowfull entry;
    for (const StepReader& reader : stepReaders()) reader.read(cf, entry, "cir:3#re:0");
    for (const char* line : {"mysdk: parSerStepBN=cir:3#re:0", "mysdk: parSerStepFull=cir:3#re:0",
                             "mysdk: parSerStepGift=cir:3#re:0", "mysdk: parSerStepFull2=cir:3#re:0",
                             "mysdk: StepLevelShowfull fromStringData data=cir:3#re:0"})
        EXPECT_TRUE(world.log().contains(line)) << line;
    // Needed because the reads above have already logged, and the next check wants no lines at
    // all.
    world.log().clear();
    for (const StepReader& reader : stepReaders()) reader.read(cf, entry, "");
    EXPECT_TRUE(world.log().lines().empty());  // an empty text is not read at all
}

// The rewrite needs country "ru" and an orchestrator whose status is 1. A key 8 at the head of the
// circle list is replaced by 3, and 8 is then added to the end of the last key list unless the
// text still holds it. So "cir:8,0#re:0,10" becomes "cir:3,0#re:0,10,8", while "cir:8,8#re:0"
// becomes "cir:3,8#re:0" with nothing added.
TEST(StepList, RussianRewriteMovesKey8FromTheHeadToTheEnd) {
    struct Case {
        const char* country;
        std::optional<int32_t> statusLogicIron;  // nullopt: no orchestrator
        const char* text;
        Keys circle, repeat;  // banner, interstitial and rewarded readers, from circle [7], repeat [9]
    } const cases[] = {
        {"ru", 1, "cir:8#re:0,10", {3}, {0, 10, 8}},
        {"ru", 1, "cir:8,0#re:0,10", {3, 0}, {0, 10, 8}},
        {"ru", 0, "cir:8#re:0,10", {8}, {0, 10}},
        {"ru", std::nullopt, "cir:8#re:0,10", {8}, {0, 10}},
        {"vn", 1, "cir:8#re:0,10", {8}, {0, 10}},
        {"ru", 1, "cir:3,8#re:0", {3, 8}, {0}},      // 8 not at the head: untouched
        {"ru", 1, "cir:8,8#re:0", {3, 8}, {0}},      // 8 still held: nothing appended
        {"ru", 1, "cir:8#re:0,8", {3}, {0, 8}},
        {"ru", 1, "cir:8", {3, 8}, {9}},             // the only list is the circle list
        {"ru", 1, "cir:8#re:0#", {3}, {0, 8}},       // a trailing "#" does not swallow key 8
        {"ru", 1, "cir:8#re:0#tail", {3}, {0, 8}},   // nor does an ignored part
        {"ru", 1, "cir:81#re:0", {81}, {0}},         // key 81 is not key 8
    };
    testing_support::TestWorld world;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.country) + " " + c.text + " status " +
                     (c.statusLogicIron ? std::to_string(*c.statusLogicIron) : "none"));
        // Stays in scope for the whole case, so all the readers below run under the same status.
        const config_test::OrchestratorPresent present(c.statusLogicIron);
        for (const StepReader& reader : stepReaders()) {
            SCOPED_TRACE(reader.name);
            ObjectAdsCf cf(c.country, "");
            StepLevelShowfull entry;
            reader.circle(cf, entry) = {7};
            reader.repeat(cf, entry) = {9};
            reader.read(cf, entry, c.text);
            // The name is a plain C string, so one side is wrapped in std::string to compare
            // characters and not pointers.
            const bool rewrites = reader.name == std::string("parSerStepBN") ||
                                  reader.name == std::string("parSerStepFull") ||
                                  reader.name == std::string("parSerStepGift");
            if (rewrites) {
                EXPECT_EQ(reader.circle(cf, entry), c.circle);
                EXPECT_EQ(reader.repeat(cf, entry), c.repeat);
            } else {
                // The remaining readers must ignore the rewrite, so their expectation is computed
                // instead of listed. The same text is read by a record for "vn", a country for
                // which the table above expects no rewrite even with status 1. From the same
                // seeds, both must give the same lists.
                ObjectAdsCf plain("vn", "");
                StepLevelShowfull plainEntry;
                plain.full2StepShowCircle = {7};
                plain.full2StepShowRe = {9};
                plain.parSerStepFull2(c.text);
                EXPECT_EQ(reader.circle(cf, entry), plain.full2StepShowCircle);
                EXPECT_EQ(reader.repeat(cf, entry), plain.full2StepShowRe);
            }
        }
    }
    // The rewritten text is the one logged.
    EXPECT_TRUE(world.log().contains("mysdk: parSerStepBN=cir:3,0#re:0,10,8"));
    // The log is not cleared in this test, so the lines of all cases are still there. This one
    // shows that the second interstitial reader got the same text with its leading 8 intact.
    EXPECT_TRUE(world.log().contains("mysdk: parSerStepFull2=cir:8,0#re:0,10"));
}

// A text that is not empty replaces the list even if no key in it can be read: "x" leaves an empty
// list, not the old [5]. Prefixes mean nothing here, so "cir:3" is just one unreadable key.
TEST(PlainKeyList, NativeAndExclusionListsReplaceTheirListUnlessTheTextIsEmpty) {
    struct Case {
        const char* text;
        Keys keys;  // from [5]
    } const cases[] = {
        {"", {5}},
        {"0,10", {0, 10}},
        {"1,,x,2,", {1, 2}},
        {"x", {}},
        {"cir:3", {}},
    };
    testing_support::TestWorld world;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ObjectAdsCf cf("default", "");
        cf.nativeStepShow = {5};
        cf.fullExcluseShowRunning = {5};
        cf.parSerStepNative(c.text);
        cf.parSerExcluseFull(c.text);
        EXPECT_EQ(cf.nativeStepShow, c.keys);
        EXPECT_EQ(cf.fullExcluseShowRunning, c.keys);
    }
    EXPECT_TRUE(world.log().contains("mysdk: parSerExcluseFull=1,,x,2,"));
    // One line for each of the four non-empty texts, as the log is kept across the cases.
    EXPECT_EQ(world.log().containing("mysdk: parSerExcluseFull=").size(), 4u);  // the empty text logs nothing
}

// An entry needs exactly three numbers, a start below its end and a count of at least 0. In the
// first case "5,5,1" fails because start equals end, the empty piece has no numbers, and "6,10,-1"
// has a negative count, all without a log line. Only "3,x,1" logs, since a number could not be
// read. One bad entry does not stop those after it, so "7,9,0" is still kept.
TEST(IntervalList, KeepsOnlyValidEntriesInTheTargetList) {
    using I = IntervalLevelShowfull;
    struct Case {
        const char* text;
        std::vector<I> entries;
        size_t errorLines;  // "mysdk: fromStringData ex=" lines
    } const cases[] = {
        {"1,5,2;5,5,1;;3,x,1;6,10,-1;7,9,0", {I(1, 5, 2), I(7, 9, 0)}, 1},
        {"", {}, 0},
        {"1,5", {}, 0},
        {"1,5,2,3", {}, 0},
        {"2,1,4", {}, 0},            // start after end
        {" 1 , 5 , 2 ;3,9,1", {I(1, 5, 2), I(3, 9, 1)}, 0},
        {"1,5,x", {}, 1},
        {"5,1,x", {}, 0},            // the count of a rejected range is never read
        {"1,99999999999,2", {}, 1},  // out of range
    };
    testing_support::TestWorld world;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        world.log().clear();
        ObjectAdsCf cf("default", "");
        // The two lists start with different counts, 3 and 4, so a write to the wrong one would be
        // noticed. They are also seeded to show that an empty text clears the target list, unlike
        // the plain key lists.
        cf.fullListIntervalShow = {I(0, 100, 3)};
        cf.clListIntervalShow = {I(0, 100, 4)};
        cf.parserIntervalnumoverShow(c.text, true);
        EXPECT_EQ(cf.fullListIntervalShow, c.entries);
        EXPECT_EQ(cf.clListIntervalShow, std::vector<I>{I(0, 100, 4)});  // the other list is left alone
        // The flag picks the target: true fills the interstitial list, false the other one.
        cf.parserIntervalnumoverShow(c.text, false);
        EXPECT_EQ(cf.clListIntervalShow, c.entries);
        // Doubled because the same text was read twice since the log was cleared, once for each
        // list.
        EXPECT_EQ(world.log().containing("mysdk: fromStringData ex=").size(), 2 * c.errorLines);
    }
}

// The writer puts ";" between entries only, with none at the end, and gives an empty text for an
// empty list. The negative start and the zero count are there to show that both survive the round
// trip.
TEST(IntervalList, WriterJoinsEntriesAndReadsBack) {
    using I = IntervalLevelShowfull;
    EXPECT_EQ(ObjectAdsCf::listIntervaltoString({}), "");
    const std::vector<I> list{I(1, 5, 2), I(-3, 9, 0), I(10, 20, 7)};
    const std::string text = ObjectAdsCf::listIntervaltoString(list);
    EXPECT_EQ(text, "1,5,2;-3,9,0;10,20,7");
    testing_support::TestWorld world;
    ObjectAdsCf cf("default", "");
    cf.parserIntervalnumoverShow(text, false);
    EXPECT_EQ(cf.clListIntervalShow, list);
}

TEST(LevelStepList, KeepsEveryEntryAndLooksUpTheFirstThatHoldsTheLevel) {
    testing_support::TestWorld world;
    ObjectAdsCf cf("default", "");
    // Entries are separated by "&" and their fields by ";". The piece "bad" does not have three
    // fields, yet it still becomes an entry with both levels 0 and empty lists.
    cf.parserFullStepLevelShow("1;10;cir:3#re:0&bad");
    ASSERT_EQ(cf.fullListStepLevelShow.size(), 2u);
    // This refers into the list itself, so it must not be used after the next parse, which
    // replaces the entries.
    const auto& bad = cf.fullListStepLevelShow[1];
    EXPECT_EQ(bad.startlevel, 0);
    EXPECT_EQ(bad.endLevel, 0);
    EXPECT_TRUE(bad.fullStepShowCircle.empty() && bad.fullStepShowRe.empty());

    struct Lookup {
        int32_t level;
        // Both ends of a range belong to it, so levels 1 and 10 find the first entry and 11 finds
        // none. Level 0 finds the entry made from "bad", whose range is 0 to 0.
        int found;  // index in the list, -1 none
    } const lookups[] = {{10, 0}, {1, 0}, {11, -1}, {0, 1}, {-1, -1}};
    for (const Lookup& l : lookups) {
        SCOPED_TRACE(l.level);
        const auto entry = cf.GetStepLevelShowfull(l.level);
        ASSERT_EQ(entry.has_value(), l.found >= 0);
        // Must come before the index below, where found would be -1.
        if (!entry) continue;
        const auto& expected = cf.fullListStepLevelShow[l.found];
        EXPECT_EQ(entry->startlevel, expected.startlevel);
        EXPECT_EQ(entry->fullStepShowCircle, expected.fullStepShowCircle);
    }
    const auto first = cf.GetStepLevelShowfull(5);
    EXPECT_EQ(first->fullStepShowCircle, Keys{3});
    EXPECT_EQ(first->fullStepShowRe, Keys{0});

    // Overlapping ranges: the first in list order wins.
    cf.parserFullStepLevelShow("1;10;cir:3&5;20;cir:9");
    // Level 7 lies in both 1 to 10 and 5 to 20, so list order decides. Level 15 is only in the
    // second range, which shows that the search goes on past an entry that does not match.
    EXPECT_EQ(cf.GetStepLevelShowfull(7)->fullStepShowCircle, Keys{3});
    EXPECT_EQ(cf.GetStepLevelShowfull(15)->fullStepShowCircle, Keys{9});
}

// Fields are read from left to right and stored as they are read. In "1;x;cir:3" the start of 1 is
// kept, the end stays 0 and the key list is never reached; in "x;5;cir:3" nothing is stored, not
// even the valid end. A wrong number of fields is different: "1;5;cir:3;extra" has four, so none
// of them is read and no error is logged. "1;5;" does have three, the last one empty, so its
// levels count.
TEST(LevelStepList, EntriesKeepWhatWasReadBeforeAnError) {
    struct Case {
        const char* text;
        size_t count;
        int32_t start, end;  // of the first entry
        Keys circle;
        bool errorLogged;
    } const cases[] = {
        {"", 0, 0, 0, {}, false},                      // an empty text holds no entry
        {"1;x;cir:3", 1, 1, 0, {}, true},
        {"x;5;cir:3", 1, 0, 0, {}, true},
        {"1;5;cir:3;extra", 1, 0, 0, {}, false},
        {"1;5;", 1, 1, 5, {}, false},
        {"1;5;re:4&&6;9;cir:9", 3, 1, 5, {}, false},   // the empty middle piece is an entry too
    };
    testing_support::TestWorld world;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        world.log().clear();
        ObjectAdsCf cf("default", "");
        // Puts one entry in place first, so the counts prove that each parse replaces the list and
        // does not add to it. For the empty text the count must drop from 1 to 0.
        cf.parserFullStepLevelShow("1;2;cir:1");
        cf.parserFullStepLevelShow(c.text);
        ASSERT_EQ(cf.fullListStepLevelShow.size(), c.count);
        EXPECT_EQ(world.log().contains("mysdk: StepLevelShowfull fromStringData ex="), c.errorLogged);
        // An empty list has no first entry to look at.
        if (c.count == 0) continue;
        EXPECT_EQ(cf.fullListStepLevelShow[0].startlevel, c.start);
        EXPECT_EQ(cf.fullListStepLevelShow[0].endLevel, c.end);
        EXPECT_EQ(cf.fullListStepLevelShow[0].fullStepShowCircle, c.circle);
    }
}

}  // namespace
