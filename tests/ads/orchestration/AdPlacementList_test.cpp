// Placement-list texts as the adapters apply them, and the records and waterfalls they leave.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "ads/orchestration/AdsBase.h"
#include "tests/support/TestWorld.h"

namespace {

using mygame::sdk::AdECPMs;
using mygame::sdk::AdPlacementFormatError;
using mygame::sdk::AdPlacementFull;
using mygame::sdk::AdPlacementTable;
using mygame::sdk::AdsBase;

using Table = AdPlacementTable<AdPlacementFull>;

// What an adapter does with a whole list: one entry at a time, in order.
void applyList(Table& table, std::string_view list, bool isReplaceIds) {
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find('#', start);
        if (end == std::string_view::npos) end = list.size();
        AdsBase::addAdPlacement(table, list.substr(start, end - start), isReplaceIds);
        start = end + 1;
    }
}

// "name{priority/current: unit unit+ ...}" per record in table order; "+" marks a loaded unit.
std::string describe(const Table& table) {
    std::string out;
    for (const auto& r : table.records()) {
        if (!out.empty()) out += ' ';
        EXPECT_EQ(table.find(r->placement), r.get()) << "a record sits under its own name";
        out += r->placement + "{" + std::to_string(r->adECPM.idxHighPriority) + "/" +
               std::to_string(r->adECPM.idxCurrEcpm) + ":";
        for (const auto& item : r->adECPM.list) out += " " + item.adsId + (item.isLoaded ? "+" : "");
        out += "}";
    }
    return out;
}

class AdPlacementListTest : public ::testing::Test {
protected:
    testing_support::TestWorld world;
    Table table;
};

TEST_F(AdPlacementListTest, ListTextsGiveTheseRecords) {
    struct Case {
        const char* list;
        const char* records;
    };
    const Case cases[] = {
        // Two names share an entry but each gets its own record.
        {"full_default;full_splash,0,unitA001;unitB001#full_default_2,-1,unitC001",
         "full_default{0/0: unitA001 unitB001} full_splash{0/0: unitA001 unitB001} full_default_2{-1/0: unitC001}"},
        // Names of 2 characters or fewer and empty names are skipped; 3 characters is enough.
        {"ab;full_x,1,unitA001;unitB001", "full_x{1/0: unitA001 unitB001}"},
        {"full_x;;a;;abc,0,unitA001", "full_x{0/0: unitA001} abc{0/0: unitA001}"},
        // The ids field must be longer than 5 characters; ids of 3 characters or fewer are skipped.
        {"full_x,0,abc;de", "full_x{0/0:}"},
        {"full_x,0,abcde", ""},
        {"full_x,0,unitA001;abc;unitA001;unitB001;", "full_x{0/0: unitA001 unitB001}"},
        // Exactly three fields.
        {"full_x,0", ""},
        {"full_x,0,unitA001,unitB001", ""},
        {"full_x,0,unitA001,", ""},
        // Empty and malformed entries are dropped one by one; the rest still applies.
        {"##full_a,2,unitA001##bad#full_b,1,unitB001#", "full_a{2/0: unitA001} full_b{1/0: unitB001}"},
        // The priority: optional sign, surrounding white space.
        {"full_x, +3 ,unitA001", "full_x{3/0: unitA001}"},
        {"full_x,\t-1 ,unitA001", "full_x{-1/0: unitA001}"},
        // Nothing is trimmed or unquoted inside names and ids.
        {"full_x , 0 , unitA001", "full_x {0/0:  unitA001}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        Table fresh;
        applyList(fresh, c.list, true);
        EXPECT_EQ(describe(fresh), c.records);
    }
}

TEST_F(AdPlacementListTest, NonIntegerPriorityRaisesAndLeavesTheTableAsItWas) {
    const char* badPriorities[] = {"x", "", " ", "1.5", "0x1", "+-1", "--1", "1 2", "2147483648", "-2147483649"};
    for (const char* priority : badPriorities) {
        SCOPED_TRACE(priority);
        Table t;
        applyList(t, "full_a,0,unitA001;unitB001", true);
        t.find("full_a")->adECPM.list[1].isLoaded = true;
        const std::string before = describe(t);
        const std::string entry = std::string("full_a;full_new,") + priority + ",unitC001";
        EXPECT_THROW(AdsBase::addAdPlacement(t, entry, true), AdPlacementFormatError);
        EXPECT_EQ(describe(t), before);
        EXPECT_EQ(t.find("full_new"), nullptr);
    }
    // The limits of 32 bits still count as integers.
    applyList(table, "full_a,2147483647,unitA001#full_b,-2147483648,unitB001", true);
    EXPECT_EQ(describe(table), "full_a{2147483647/0: unitA001} full_b{-2147483648/0: unitB001}");
}

TEST_F(AdPlacementListTest, ABadEntryStopsAListAtThatEntry) {
    // An adapter's loop ends with the error: entries before it stay applied, those after it are not reached.
    EXPECT_THROW(applyList(table, "full_a,0,unitA001#full_b,x,unitB001#full_c,0,unitC001", true),
                 AdPlacementFormatError);
    EXPECT_EQ(describe(table), "full_a{0/0: unitA001}");
}

// A re-parse over full_x = A, B with B loaded (and its times), current index 1.
class AdPlacementReparseTest : public AdPlacementListTest {
protected:
    AdPlacementFull* record = nullptr;
    int64_t id = 0;

    void SetUp() override {
        applyList(table, "full_x,1,unitA001;unitB001", true);
        record = table.find("full_x");
        id = record->idPl;
        auto& b = record->adECPM.list[1];
        b.isLoaded = true;
        b.timeShow = 1700000000;
        b.time4Count = 1700000001;
        b.countTimeShow = 42;
        record->adECPM.idxCurrEcpm = 1;
    }
};

TEST_F(AdPlacementReparseTest, WithReplacementTheNewOrderLeadsAndDroppedUnitsFollowWithTheirState) {
    applyList(table, "full_x,0,unitB001;unitC001", true);
    EXPECT_EQ(describe(table), "full_x{0/0: unitB001+ unitC001 unitA001}");
    const auto& b = record->adECPM.list[0];
    EXPECT_EQ(b.timeShow, 1700000000);
    EXPECT_EQ(b.time4Count, 1700000001);
    EXPECT_EQ(b.countTimeShow, 42);
    EXPECT_EQ(table.find("full_x"), record);
    EXPECT_EQ(record->idPl, id);
}

TEST_F(AdPlacementReparseTest, WithoutReplacementOnlyMissingUnitsAreAppended) {
    applyList(table, "full_x,0,unitB001;unitC001", false);
    EXPECT_EQ(describe(table), "full_x{0/1: unitA001 unitB001+ unitC001}");
    const std::string once = describe(table);
    applyList(table, "full_x,0,unitB001;unitC001", false);
    EXPECT_EQ(describe(table), once);
}

TEST_F(AdPlacementReparseTest, TheRecordsOwnFlagsAreNotTouched) {
    int calls = 0;
    record->isLoading = true;
    record->isloaded = true;
    record->countLoad = 3;
    record->isAdHigh = true;
    record->cbLoad = [&](mygame::sdk::AD_State) { ++calls; };
    record->setShowing(true);
    applyList(table, "full_x,-1,unitC001", true);
    applyList(table, "full_x,-1,unitD001", false);
    EXPECT_TRUE(record->isLoading);
    EXPECT_TRUE(record->isloaded);
    EXPECT_EQ(record->countLoad, 3);
    EXPECT_TRUE(record->isAdHigh);
    EXPECT_TRUE(static_cast<bool>(record->cbLoad));
    EXPECT_TRUE(record->getShowing());
    EXPECT_EQ(calls, 0);
}

TEST_F(AdPlacementReparseTest, ConfiguredListThenBuiltInList) {
    // As the adapters set up a format: the configured list with replacement, then the built-in one
    // without. The built-in entry adds missing placements and units and sets the built-in priority.
    applyList(table, "full_x,2,unitC001;unitA001", true);
    applyList(table, "full_x;full_new,0,unitA001;unitD001", false);
    EXPECT_EQ(describe(table), "full_x{0/0: unitC001 unitA001 unitB001+ unitD001} full_new{0/0: unitA001 unitD001}");
}

TEST_F(AdPlacementReparseTest, ARebuildKeepsPointingAtTheUnitBeingLoadedOrHeld) {
    struct Case {
        bool isLoading, isloaded;
        int32_t current;
        const char* entry;
        int32_t expectedCurrent;
    };
    const Case cases[] = {
        {false, true, 1, "full_x,0,unitC001;unitB001", 1},  // holds B: B moved to 1
        {true, false, 0, "full_x,0,unitC001", 1},           // loading A: A is now behind C
        {true, false, 1, "full_x,0,unitB001;unitC001", 0},
        {false, false, 1, "full_x,0,unitC001;unitB001", 0},  // idle: the waterfall starts over
        {true, false, 5, "full_x,0,unitC001;unitB001", 0},   // an index outside the list follows nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        Table t;
        applyList(t, "full_x,1,unitA001;unitB001", true);
        AdPlacementFull* r = t.find("full_x");
        r->isLoading = c.isLoading;
        r->isloaded = c.isloaded;
        r->adECPM.idxCurrEcpm = c.current;
        applyList(t, c.entry, true);
        EXPECT_EQ(r->adECPM.idxCurrEcpm, c.expectedCurrent);
    }
}

TEST_F(AdPlacementListTest, WorksForEveryRecordType) {
    AdPlacementTable<mygame::sdk::AdPlacementBanner> banners;
    AdPlacementTable<mygame::sdk::AdPlacementNative> natives;
    AdsBase::addAdPlacement(banners, "bn_default;bn_home,0,unitA001", true);
    AdsBase::addAdPlacement(natives, "nt_default,-1,unitA001;unitB001", false);
    ASSERT_EQ(banners.size(), 2u);
    EXPECT_EQ(banners.records()[1]->placement, "bn_home");
    ASSERT_NE(natives.find("nt_default"), nullptr);
    EXPECT_EQ(natives.find("nt_default")->adECPM.list.size(), 2u);
}

}  // namespace
