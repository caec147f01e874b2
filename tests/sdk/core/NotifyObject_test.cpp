// The notification schedule record: what a shipped text parses to, what is refused, the text the
// device plugin gets and the entries grouped by time of day.
#include <gtest/gtest.h>

#include <string>

#include "sdk/core/NotifyObject.h"

namespace {

using mygame::sdk::NotifyObject;

// The first entry lists its keys in the reverse of the second's order, yet both come out as id,
// hour, minus, repeat, titleNoti, msgNoti, because the text is built from the parsed members and
// not copied from the input. The second title holds quotes, which have to be escaped again on the
// way out.
TEST(NotifyObject, ASchedulePassesItsEntriesToThePluginInMemberOrder) {
    const auto schedule = NotifyObject::parse(R"({"ver": 3, "data": [
        {"msgNoti": "m1", "titleNoti": "t1", "repeat": "day", "minus": 5, "hour": 8, "id": 1},
        {"id": 2, "hour": 20, "minus": 0, "repeat": "week", "titleNoti": "t \"2\"", "msgNoti": "m2"}]})");
    ASSERT_TRUE(schedule);
    EXPECT_EQ(schedule->ver, 3);
    EXPECT_EQ(schedule->data2String(),
              R"([{"id":1,"hour":8,"minus":5,"repeat":"day","titleNoti":"t1","msgNoti":"m1"},)"
              R"({"id":2,"hour":20,"minus":0,"repeat":"week","titleNoti":"t \"2\"","msgNoti":"m2"}])");

    // An empty list and a missing one are both accepted, and both give an empty text instead of
    // "[]".
    for (const char* empty : {R"({"ver": 2, "data": []})", R"({"ver": 2})"}) {
        SCOPED_TRACE(empty);
        const auto none = NotifyObject::parse(empty);
        ASSERT_TRUE(none);
        EXPECT_EQ(none->ver, 2);
        EXPECT_EQ(none->data2String(), "");
    }
}

TEST(NotifyObject, TextsThatAreNoScheduleAreRefusedWithTheirReason) {
    // 1e12 has no fraction but does not fit 32 bits, and it is refused with the same reason as 1.5
    // and the quoted "2".
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"", "not a JSON object"},
        {"{\"ver\": 1, ", "not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {R"({"ver": "2"})", "\"ver\" is not a whole number"},
        {R"({"ver": 1.5})", "\"ver\" is not a whole number"},
        {R"({"ver": 1e12})", "\"ver\" is not a whole number"},
        {R"({"ver": 1, "data": {}})", "\"data\" is not a list"},
        {R"({"ver": 1, "data": [3]})", "an entry of \"data\" is not an object"},
        {R"({"ver": 1, "data": [{"hour": "8"}]})", "\"hour\" is not a whole number"},
        {R"({"ver": 1, "data": [{"titleNoti": 4}]})", "\"titleNoti\" is not a text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(NotifyObject::parse(c.text, &error));
        // The reason is searched for inside the message, so parse may put more text around it.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(NotifyObject, EntriesGroupByTimeOfDayAndTheFirstAtATimeKeepsIt) {
    NotifyObject schedule;
    // Hour 8 and minute 5 make the key "08:05", padded to two digits. Entries 1 and 2 share it, so
    // three entries give two groups.
    schedule.data = {{1, 8, 5, "", "first morning", ""}, {2, 8, 5, "", "second morning", ""}, {3, 20, 0, "", "evening", ""}};
    const auto groups = schedule.getGroupNoti();
    ASSERT_EQ(groups.size(), 2u);
    ASSERT_TRUE(groups.contains("08:05"));
    EXPECT_EQ(groups.at("08:05").id, 1);
    ASSERT_TRUE(groups.contains("20:00"));
    EXPECT_EQ(groups.at("20:00").titleNoti, "evening");
}

}  // namespace
