// Placement records, waterfalls and their units: ids, the showing mark and the copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/orchestration/AdPlacementFull.h"
#include "ads/orchestration/AdPlacementNative.h"
#include "tests/support/TestWorld.h"

namespace {

using mygame::sdk::AdECPMItem;
using mygame::sdk::AdECPMs;
using mygame::sdk::AdPlacementBase;
using mygame::sdk::AdPlacementFull;
using mygame::sdk::AdPlacementNative;

// Returns the unit ids in waterfall order, so one comparison covers order, missing units and
// duplicates. The loaded flags and times are left out and need checks of their own.
std::vector<std::string> ids(const AdECPMs& w) {
    std::vector<std::string> out;
    for (const auto& item : w.list) out.push_back(item.adsId);
    return out;
}

class AdPlacementRecordsTest : public ::testing::Test {
protected:
    // Records take their ids and the start of a show from this world's clock, so it has to exist
    // before a test builds its first record.
    testing_support::TestWorld world;
};

TEST_F(AdPlacementRecordsTest, IdsStrictlyIncreaseAndFollowTheClockOnceItIsAhead) {
    // Past every id handed out so far in this process, so the clock leads again.
    world.clock().setUtcMillis(AdPlacementBase::maxid.load() + 1'000'000);
    const int64_t now = world.clock().utcMillis();
    AdPlacementFull first;
    AdPlacementNative second;  // same millisecond
    EXPECT_EQ(first.idPl, now);
    // The clock still reads the same millisecond, which the first record has used, so the id is
    // one past the highest handed out.
    EXPECT_EQ(second.idPl, now + 1);

    world.clock().advanceMillis(-60'000);  // the clock set back
    mygame::sdk::AdPlacementFull third;
    // The clock now reads now - 60000, below the highest id now + 1. Counting goes on from that
    // id, so a clock set back cannot produce a duplicate.
    EXPECT_EQ(third.idPl, now + 2);
    EXPECT_EQ(AdPlacementBase::maxid.load(), now + 2);

    world.clock().advanceMillis(120'000);
    AdPlacementFull fourth;
    // The clock is at now - 60000 + 120000 = now + 60000, past the highest id now + 2, so the id
    // is the clock's time again.
    EXPECT_EQ(fourth.idPl, now + 60'000);
}

TEST_F(AdPlacementRecordsTest, AShowThatNeverEndsStopsBlockingAfter10999Ms) {
    struct Case {
        int64_t elapsed;
        bool showing;
    };
    // The limit is tested to the millisecond: at 10999 the show still counts, at 11000 it does
    // not.
    const Case cases[] = {{0, true}, {5000, true}, {10'999, true}, {11'000, false}, {11'001, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elapsed);
        AdPlacementFull record;
        record.setShowing(true);
        EXPECT_EQ(record.tShow(), world.clock().utcMillis());
        world.clock().advanceMillis(c.elapsed);
        // This read is more than a query: once the time is over it drops the mark for good. An
        // answer computed from the elapsed time alone would turn true again below, when the clock
        // returns to the start.
        EXPECT_EQ(record.getShowing(), c.showing);
        // Once dropped the mark stays dropped, also when the clock goes back.
        world.clock().advanceMillis(-c.elapsed);
        EXPECT_EQ(record.getShowing(), c.showing);
    }
}

TEST_F(AdPlacementRecordsTest, SetShowingFalseEndsTheShowAndANewShowRestartsTheTime) {
    AdPlacementFull record;
    EXPECT_FALSE(record.getShowing());
    record.setShowing(true);
    record.setShowing(false);
    EXPECT_FALSE(record.getShowing());
    record.setShowing(true);
    world.clock().advanceMillis(10'000);
    // Marking a show that is already marked restarts its time. At the check 20000 ms have passed
    // since the first mark, beyond the limit, but only 10000 since this one.
    record.setShowing(true);
    world.clock().advanceMillis(10'000);
    EXPECT_TRUE(record.getShowing());
}

TEST_F(AdPlacementRecordsTest, FullCopyTakesNameAndFreshWaterfallOnly) {
    AdPlacementFull source;
    source.placement = "full_default";
    source.adECPM.idxHighPriority = 1;
    source.adECPM.idxCurrEcpm = 2;
    source.adECPM.listFromDstring("unitA001;unitB001;unitC001");
    source.adECPM.list[2].isLoaded = true;
    source.adECPM.list[2].timeShow = 99;
    source.isloaded = true;
    source.setShowing(true);

    AdPlacementFull copy;
    copy.placement = "full_2_default";
    copy.getPlacement = "full_2_x";
    // A unit the copy had before. It must be gone afterwards, which shows that the source's list
    // replaces the old one and is not appended to it.
    copy.adECPM.listFromDstring("unitOld01");
    int calls = 0;
    copy.cbShow = [&](mygame::sdk::AD_State) { ++calls; };
    const int64_t id = copy.idPl;
    copy.coppyFrom(source);

    EXPECT_EQ(copy.placement, "full_default");
    EXPECT_EQ(ids(copy.adECPM), (std::vector<std::string>{"unitA001", "unitB001", "unitC001"}));
    EXPECT_EQ(copy.adECPM.idxHighPriority, 1);
    EXPECT_EQ(copy.adECPM.idxCurrEcpm, 2);
    // Units arrive unloaded and with no show time, although unitC001 was loaded in the source: an
    // ad held by one record must not be reported as held by another.
    for (const auto& item : copy.adECPM.list) {
        EXPECT_FALSE(item.isLoaded);
        EXPECT_EQ(item.timeShow, 0);
    }
    EXPECT_FALSE(copy.isloaded);
    EXPECT_FALSE(copy.getShowing());
    EXPECT_TRUE(static_cast<bool>(copy.cbShow));
    EXPECT_EQ(copy.getPlacement, "full_2_x");
    EXPECT_EQ(copy.idPl, id);
    // The source is not changed by being copied.
    EXPECT_TRUE(source.adECPM.list[2].isLoaded);
}

// Of the native record's own fields only isShow travels. hasLoaded and posBanner describe the
// source's ad and keep their defaults in the copy.
TEST_F(AdPlacementRecordsTest, NativeCopyAlsoTakesTheShowWish) {
    AdPlacementNative source;
    source.placement = "nt_main";
    source.isShow = true;
    source.hasLoaded = true;
    source.posBanner = 1;
    source.adECPM.listFromDstring("unitA001");
    AdPlacementNative copy;
    copy.coppyFrom(source);
    EXPECT_EQ(copy.placement, "nt_main");
    EXPECT_TRUE(copy.isShow);
    EXPECT_FALSE(copy.hasLoaded);
    EXPECT_EQ(copy.posBanner, 0);
    EXPECT_EQ(ids(copy.adECPM), std::vector<std::string>{"unitA001"});
}

TEST_F(AdPlacementRecordsTest, CopyingAWaterfallOntoItselfResetsItsUnitsAndKeepsThem) {
    AdECPMs w;
    w.listFromDstring("unitA001;unitB001");
    w.list[0].isLoaded = true;
    w.idxCurrEcpm = 1;
    // Source and target are the same list here, so a copy that emptied its target before reading
    // the source would lose both units.
    w.coppyIdSFrom(w);
    EXPECT_EQ(ids(w), (std::vector<std::string>{"unitA001", "unitB001"}));
    EXPECT_FALSE(w.list[0].isLoaded);
    EXPECT_EQ(w.idxCurrEcpm, 1);
}

TEST(AdECPMsTest, ListFromDstringAppendsNewIdsLongerThanThreeCharacters) {
    struct Case {
        const char* text;
        std::vector<std::string> ids;
    };
    // The length limit lies between abc, skipped, and abcd, kept. Only a semicolon separates ids,
    // so x|y|z1 is a single id.
    const std::vector<Case> cases = {
        {"", {}},
        {"abc;abcd", {"abcd"}},
        {"unitA001;;unitB001;unitA001;", {"unitA001", "unitB001"}},
        {"x|y|z1;unitC001", {"x|y|z1", "unitC001"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        AdECPMs w;
        w.listFromDstring(c.text);
        EXPECT_EQ(ids(w), c.ids);
    }
    AdECPMs w;
    w.listFromDstring("unitA001;unitB001");
    w.list[0].isLoaded = true;
    // A second text adds to the list without reordering it: unitB001 and unitA001 are known and
    // stay where they are with their state, and only unitC001 goes to the end.
    w.listFromDstring("unitB001;unitA001;unitC001");
    EXPECT_EQ(ids(w), (std::vector<std::string>{"unitA001", "unitB001", "unitC001"}));
    EXPECT_TRUE(w.list[0].isLoaded);
    EXPECT_TRUE(w.isContain("unitC001"));
    EXPECT_TRUE(w.isContainAdId("unitC001"));
    // Ids match whole and by case: neither a different letter case nor a leading part of an id
    // counts as contained.
    EXPECT_FALSE(w.isContain("unitc001"));
    EXPECT_FALSE(w.isContainAdId("unitC00"));
}

TEST(AdECPMsTest, ItemCopyTakesEveryField) {
    AdECPMItem source("unitA001");
    source.isLoaded = true;
    source.timeShow = 1;
    source.time4Count = 2;
    source.countTimeShow = 3;
    AdECPMItem copy("other001");
    copy.coppyFrom(source);
    EXPECT_EQ(copy.adsId, "unitA001");
    EXPECT_TRUE(copy.isLoaded);
    EXPECT_EQ(copy.timeShow, 1);
    EXPECT_EQ(copy.time4Count, 2);
    EXPECT_EQ(copy.countTimeShow, 3);
}

}  // namespace
