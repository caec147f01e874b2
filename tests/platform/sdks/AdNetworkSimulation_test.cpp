// The ad networks' simulation: which rule a unit takes, what a file says, and how a bad file is refused.
#include "platform/sdks/adnetworks/AdNetworkSimulation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using vendor::adsim::AdNetworkSimulation;
using vendor::adsim::matchesPattern;

TEST(AdNetworkSimulationTest, PatternsMatchWithStarsStandingForAnyRun) {
    const struct {
        const char* pattern;
        const char* id;
        bool matches;
    } cases[] = {
        {"unit/1", "unit/1", true},     {"unit/1", "unit/12", false},   {"unit/12", "unit/1", false},
        {"*", "", true},                {"*", "anything", true},        {"unit/*", "unit/", true},
        {"unit/*", "unit/abc", true},   {"unit/*", "unit", false},      {"*/slow", "a/b/slow", true},
        {"*/slow", "a/slow/x", false},  {"a*b*c", "axxbyyc", true},     {"a*b*c", "axxcyyb", false},
        {"a*bc", "abcbc", true},        {"**x", "x", true},             {"", "", true},
        {"", "x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.id);
        EXPECT_EQ(matchesPattern(c.pattern, c.id), c.matches);
    }
}

TEST(AdNetworkSimulationTest, TheFirstMatchingRuleWinsAndTakesWhatItLeavesOutFromItsNetwork) {
    // "unit/empty" fits both of the first two rules and "unit/never-reached" fits the last two, so
    // the answers below show that the order in the file decides, not how exact a rule is.
    auto read = AdNetworkSimulation::fromJson(R"({
        "admob": {
            "units": [
                {"id": "unit/empty", "fills": false, "error": "No ad to show."},
                {"id": "unit/*", "latency": 2.25},
                {"id": "unit/never-reached", "latency": 9}
            ],
            "default": {"showSeconds": 7.5, "watchedToEnd": false,
                        "paid": {"precision": 3, "currency": "EUR", "micros": 5000000123}}
        },
        "other": {}
    })");
    // Stops the test here on a refusal, since the next line takes the value out of the result.
    ASSERT_TRUE(read.ok()) << read.error();
    const AdNetworkSimulation& sim = *read;

    const auto& empty = sim.behaviour("admob", "unit/empty");
    EXPECT_FALSE(empty.fills);
    EXPECT_EQ(empty.error, "No ad to show.");
    EXPECT_EQ(empty.showSeconds, 7.5);  // from the network's default, which stands after the rules

    const auto& starred = sim.behaviour("admob", "unit/never-reached");
    EXPECT_TRUE(starred.fills);
    EXPECT_EQ(starred.latencySeconds, 2.25);
    EXPECT_FALSE(starred.watchedToEnd);
    EXPECT_EQ(starred.paid.precision, 3);
    EXPECT_EQ(starred.paid.currency, "EUR");
    EXPECT_EQ(starred.paid.micros, 5000000123);  // above 32 bits, exact

    // No rule fits this id, so the network's default answers alone. It gives showSeconds 7.5 but
    // names no latency, which therefore falls through to the built-in 0.5.
    const auto& unmatched = sim.behaviour("admob", "elsewhere/1");
    EXPECT_EQ(unmatched.latencySeconds, 0.5);
    EXPECT_EQ(unmatched.showSeconds, 7.5);

    // A network named with nothing in it, and one not named at all, behave as the built-in default.
    for (const char* network : {"other", "yandex"}) {
        SCOPED_TRACE(network);
        // The id has a no-fill rule under "admob". Asking for it under other networks shows that
        // rules do not leak from one network to another.
        const auto& b = sim.behaviour(network, "unit/empty");
        EXPECT_TRUE(b.fills);
        EXPECT_EQ(b.latencySeconds, 0.5);
        EXPECT_EQ(b.showSeconds, 5.0);
        EXPECT_TRUE(b.watchedToEnd);
    }
}

// Ties the example file to the reader: a member the reader does not know, or a changed rule behind
// one of these four answers, fails here.
TEST(AdNetworkSimulationTest, TheExampleInTheDocsIsAValidSimulation) {
    auto read = AdNetworkSimulation::fromFile(std::filesystem::path(LOOPSTAGE_SOURCE_DIR) / "docs/ad-networks.example.json");
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_FALSE(read->behaviour("admob", "ca-app-pub-1111111111111111/1000000001").fills);
    EXPECT_EQ(read->behaviour("admob", "ca-app-pub-2/slow-banner").latencySeconds, 12.5);
    EXPECT_FALSE(read->behaviour("admob", "ca-app-pub-1111111111111111/2000000002").watchedToEnd);
    // 5000000000 does not fit in 32 bits, so this amount also has to come through the file at full
    // width.
    EXPECT_EQ(read->behaviour("admob", "ca-app-pub-3/premium-full").paid.micros, 5000000000);
}

// Each message is a piece that the error must contain, not the whole error. Most begin with the
// path to the member, such as "admob.default.latency", and rules are counted from 0: in [{"id":
// "a"}, "b"] the fault is at units[1].
TEST(AdNetworkSimulationTest, ABadSimulationIsRefusedNamingTheMemberAtFault) {
    // The rows mark the edges of the ranges. A latency may be 0 but not -1 or 3601, while
    // showSeconds must be above 0. The micros value 9223372036854775808 is 2^63, one more than a
    // signed 64-bit integer can hold. "id" is known in a unit rule but unknown in a default.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "not a JSON object: expected '{' at offset 0"},
        {"[]", "not a JSON object"},
        {R"({"admob": [1]})", "admob: expected an object, found an array"},
        {R"({"": {}})", "a network has an empty name"},
        {R"({"admob": {"defaults": {}}})", "admob.defaults: unknown member (known: default, units)"},
        {R"({"admob": {"default": {"latancy": 1}}})", "admob.default.latancy: unknown member"},
        {R"({"admob": {"default": {"id": "x"}}})", "admob.default.id: unknown member"},
        {R"({"admob": {"default": {"latency": -1}}})",
         "admob.default.latency: -1 is not a number of seconds from 0 to 3600"},
        {R"({"admob": {"default": {"latency": 3601}}})", "admob.default.latency: 3601 is not a number of seconds"},
        {R"({"admob": {"default": {"latency": "1"}}})", "admob.default.latency: expected a number of seconds, found a string"},
        {R"({"admob": {"default": {"showSeconds": 0}}})",
         "admob.default.showSeconds: 0 is not a number of seconds above 0 to 3600"},
        {R"({"admob": {"default": {"closeButtonSeconds": -2}}})",
         "admob.default.closeButtonSeconds: -2 is not a number of seconds from 0 to 3600"},
        {R"({"admob": {"default": {"fills": "yes"}}})", "admob.default.fills: expected true or false, found a string"},
        {R"({"admob": {"default": {"watchedToEnd": 1}}})", "admob.default.watchedToEnd: expected true or false"},
        {R"({"admob": {"default": {"error": null}}})", "admob.default.error: expected a text, found null"},
        {R"({"admob": {"default": {"paid": 5}}})", "admob.default.paid: expected an object, found a number"},
        {R"({"admob": {"default": {"paid": {"currency": "usd"}}}})",
         "admob.default.paid.currency: 'usd' is not a currency code of three capital letters"},
        {R"({"admob": {"default": {"paid": {"micros": 1.5}}}})", "admob.default.paid.micros: 1.5 is not a whole number"},
        {R"({"admob": {"default": {"paid": {"micros": -1}}}})", "admob.default.paid.micros: -1 is not a whole number"},
        {R"({"admob": {"default": {"paid": {"micros": 9223372036854775808}}}})",
         "admob.default.paid.micros: 9223372036854775808 is not a whole number"},
        {R"({"admob": {"default": {"paid": {"precision": 4}}}})", "admob.default.paid.precision: 4 is not a precision from 0 to 3"},
        {R"({"admob": {"default": {"paid": {"value": 4}}}})", "admob.default.paid.value: unknown member"},
        {R"({"admob": {"units": {}}})", "admob.units: expected an array of unit rules, found an object"},
        {R"({"admob": {"units": [{"id": "a"}, "b"]}})", "admob.units[1]: expected an object, found a string"},
        {R"({"admob": {"units": [{"fills": false}]}})", "admob.units[0]: the rule has no \"id\""},
        {R"({"admob": {"units": [{"id": ""}]}})", "admob.units[0].id: the unit id is empty"},
        {R"({"admob": {"units": [{"id": "a", "latency": -2}]}})", "admob.units[0].latency: -2 is not a number of seconds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto read = AdNetworkSimulation::fromJson(c.text);
        // An accepted text has no error to look at, so the test ends here, and the rows after it
        // are not tried.
        ASSERT_FALSE(read.ok());
        // Searching for a piece leaves the rest of the wording free, and the full error is printed
        // when the piece is not in it.
        EXPECT_NE(read.error().find(c.message), std::string::npos) << read.error();
    }
}

TEST(AdNetworkSimulationTest, AFileThatCannotBeReadIsRefusedNamingIt) {
    const auto missing = std::filesystem::temp_directory_path() / "loopstage-no-such-ad-networks.json";
    // Clears away a file left under this name, which would otherwise be read. Removing a file that
    // is not there is no error.
    std::filesystem::remove(missing);
    auto read = AdNetworkSimulation::fromFile(missing);
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().find(missing.string()), std::string::npos) << read.error();
}

}  // namespace
