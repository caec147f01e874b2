// The backend event vocabulary, sent by member name.
#include "sdk/services/MyEventLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using mygame::sdk::AdsTypeLog;
using mygame::sdk::LevelPassStatus;
using mygame::sdk::MyEventLog;
using mygame::sdk::TypeDif;

TEST(MyEventLog, TheLastMemberIsSentByItsNameAndAValueOutsideTheListByItsNumber) {
    // The last member's name shows the name table covers the whole enum; a value just past either end is
    // not read from the table.
    struct Case {
        std::string name;
        const char* expected;
    };
    using mygame::sdk::toString;
    const std::vector<Case> cases = {
        {toString(static_cast<MyEventLog>(8)), "8"},
        {toString(static_cast<MyEventLog>(-1)), "-1"},
        {toString(AdsTypeLog::Reward), "Reward"},
        {toString(static_cast<AdsTypeLog>(2)), "2"},
        {toString(static_cast<AdsTypeLog>(-1)), "-1"},
        {toString(LevelPassStatus::EndOther), "EndOther"},
        {toString(static_cast<LevelPassStatus>(10)), "10"},
        {toString(TypeDif::Hard), "Hard"},
        {toString(static_cast<TypeDif>(3)), "3"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.name, c.expected);
    EXPECT_EQ(static_cast<int>(MyEventLog::AdsMaxConversionData), 7);
    EXPECT_EQ(static_cast<int>(LevelPassStatus::EndOther), 9);
}

}  // namespace
