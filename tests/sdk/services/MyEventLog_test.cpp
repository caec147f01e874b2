// The backend event vocabulary, sent by member name, and the event logger of this build: it builds the
// resource-flow body and drops every event, posting and queueing nothing.
#include "sdk/services/MyEventLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Files.h"
#include "sdk/services/LogEventApi.h"
#include "tests/support/TestWorld.h"

namespace {

using mygame::sdk::AdsTypeLog;
using mygame::sdk::LevelPassStatus;
using mygame::sdk::LogEventApi;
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

TEST(BackendEventLog, TheResourceBodyHasItsMembersInOrderWithTextsEscaped) {
    EXPECT_EQ(LogEventApi::resourceBody(3, "sink", "gold", 1, "gold", -15, 20, 5, "unlock skill"),
              "{\"level\":3,\"flowType\":\"sink\",\"itemType\":\"gold\",\"itemId\":1,\"currency\":\"gold\","
              "\"amount\":-15,\"valueBefore\":20,\"valueAfter\":5,\"dictionaryDetail\":\"unlock skill\"}");
    EXPECT_EQ(LogEventApi::resourceBody(1, "source", "a\"b", 1, "c\\d", 1, 0, 1, "line\nnext\x01"),
              "{\"level\":1,\"flowType\":\"source\",\"itemType\":\"a\\\"b\",\"itemId\":1,\"currency\":\"c\\\\d\","
              "\"amount\":1,\"valueBefore\":0,\"valueAfter\":1,\"dictionaryDetail\":\"line\\nnext\\u0001\"}");
}

TEST(BackendEventLog, EventsAreBuiltAndDroppedWithoutPostingOrQueueing) {
    testing_support::TestWorld world;
    LogEventApi& api = LogEventApi::Instance();
    EXPECT_EQ(&api, &LogEventApi::Instance());
    EXPECT_EQ(api.platform, "ANDROID");

    api.logResource(2, "source", "gold", 1, "gold", 5, 10, 15, "daily");
    api.LogEvent(MyEventLog::AdsMaxConversionData, "{\"media_source\":\"x\"}", true);
    EXPECT_EQ(world.log().containing("mysdk: "),
              (std::vector<std::string>{
                  "mysdk: logresource:={\"level\":2,\"flowType\":\"source\",\"itemType\":\"gold\",\"itemId\":1,"
                  "\"currency\":\"gold\",\"amount\":5,\"valueBefore\":10,\"valueAfter\":15,"
                  "\"dictionaryDetail\":\"daily\"}",
                  "mysdk: LogEvent logResource dropped: no backend client",
                  "mysdk: LogEvent AdsMaxConversionData dropped: no backend client",
              }));
    EXPECT_FALSE(world.log().contains("media_source")) << "a body is not logged when it is dropped";
    EXPECT_FALSE(engine::Files::exists(world.dataDir() / "log.dat"));
}

}  // namespace
