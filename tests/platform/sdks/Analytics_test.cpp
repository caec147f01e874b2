/*
 * Checks the analytics service through its static calls, which go to whichever service is
 * installed. Each call should leave a record in memory and, once writeTo has named a file, one
 * JSON line in it. The tests compare both results for the same calls, then check that a call
 * without a service leaves nothing behind and that a failing file does not stop the recording.
 */
#include "platform/sdks/analytics/Analytics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Files.h"
#include "tests/support/TestWorld.h"

namespace {

using vendor::analytics::Analytics;
using vendor::analytics::Parameter;
using vendor::analytics::Record;

// Splits at newlines without adding an empty entry for a newline at the end: "a\nb\n" and "a\nb"
// both give {"a", "b"}. An empty line in the middle is kept.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        // Without another newline, end is npos and the count is huge. substr cuts it to what is
        // left of the text.
        out.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return out;
}

TEST(VendorAnalyticsTest, RecordsWhatItIsSentAndAppendsJsonLines) {
    testing_support::TestWorld world;
    auto service = std::make_shared<Analytics>();
    auto installed = Analytics::install(service);
    const auto file = world.dataDir() / "analytics.jsonl";
    service->writeTo(file);

    Analytics::logEvent("login");
    Analytics::logEvent("level_end", {Parameter("level", "3"), Parameter("score", 12.5), Parameter("q", "a\"b")});
    Analytics::logEvent("empty_list", {});
    Analytics::setUserProperty("theme", "horror");

    const auto records = service->records();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(service->eventNames(), (std::vector<std::string>{"login", "level_end", "empty_list"}));
    // "login" was sent without a list and "empty_list" with an empty one. The difference is kept
    // in the file too: no "params" member for the first, "params":{} for the second.
    EXPECT_FALSE(records[0].withParameters);
    EXPECT_EQ(records[1].params[1], Parameter("score", 12.5));
    EXPECT_EQ(records[3].type, Record::Type::UserProperty);

    const auto text = engine::Files::readText(file);
    ASSERT_TRUE(text.ok());
    // Read once after the calls and expected in all four lines. The world is not stepped in
    // between, so its clock gives them the same time.
    const std::string t = std::to_string(world.clock().utcMillis());
    EXPECT_EQ(lines(*text), (std::vector<std::string>{
                                "{\"time\":" + t + ",\"type\":\"event\",\"name\":\"login\"}",
                                "{\"time\":" + t +
                                    ",\"type\":\"event\",\"name\":\"level_end\",\"params\":{\"level\":\"3\",\"score\":12.5,"
                                    "\"q\":\"a\\\"b\"}}",
                                "{\"time\":" + t + ",\"type\":\"event\",\"name\":\"empty_list\",\"params\":{}}",
                                "{\"time\":" + t + ",\"type\":\"user_property\",\"name\":\"theme\",\"value\":\"horror\"}",
                            }));
}

TEST(VendorAnalyticsTest, WithoutAServiceCallsAreDroppedAndAnUnwritableFileIsReportedOnce) {
    testing_support::TestWorld world;
    Analytics::logEvent("nobody_listens");  // no service installed: nothing happens
    auto service = std::make_shared<Analytics>();
    auto installed = Analytics::install(service);
    // The event sent before the install is not held back for a service that comes later.
    EXPECT_TRUE(service->records().empty());

    // The parent folder does not exist, so both writes below fail, but only one message may reach
    // the log.
    service->writeTo(world.dataDir() / "no-such-folder" / "analytics.jsonl");
    Analytics::logEvent("a");
    Analytics::logEvent("b");
    EXPECT_EQ(world.log().containing("analytics: cannot write").size(), 1u);
    EXPECT_EQ(service->eventNames(), (std::vector<std::string>{"a", "b"}));  // still recorded in memory
}

}  // namespace
