// Per-placement rules: the rules text, the lookup with its default creation, and where the text comes from.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "ads/orchestration/AdsHelper.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "tests/support/TestWorld.h"

namespace {

using mygame::sdk::AdCfPlacement;
using mygame::sdk::AdsHelper;

// Matched as a substring of the log. The text that follows it carries the failure's detail, which
// one test searches for the name of the failing member.
constexpr const char* kParseError = "mysdk: ads helper parserConfigAdsPlacement ex=";

// "flag/lv/num/del/over/apply/type | timeShow/lv4count/count" of a rule.
std::string describe(const AdCfPlacement& r) {
    return std::to_string(r.flagShow) + "/" + std::to_string(r.lvStart) + "/" + std::to_string(r.maxShow) + "/" +
           std::to_string(r.delTime) + "/" + std::to_string(r.numOver) + "/" + std::to_string(r.apply_interval) + "/" +
           std::to_string(r.typeAd) + " | " + std::to_string(r.timeShow) + "/" + std::to_string(r.lv4countShow) + "/" +
           std::to_string(r.countshow);
}
// Reads in the order of describe(): flag 2, start level -1, 100 shows, 5, 1, 0, 0, then the
// running state, with time 0, level -1 and count 0.
const std::string kDefaults = "2/-1/100/5/1/0/0 | 0/-1/0";

class AdsHelperPlacementRulesTest : public ::testing::Test {
protected:
    testing_support::TestWorld world;
    AdsHelper& helper = engine::GameObject::create("AdsHelper").addComponent<AdsHelper>();

    // Looks in the map directly and not through getCfAdsPlacement, which would create a rule for a
    // default flag of 0 or more and so spoil the tests that expect "none".
    std::string rule(const char* name) {
        auto it = helper.listAdCf.find(name);
        return it == helper.listAdCf.end() ? "none" : describe(it->second);
    }
    // The log keeps its lines, so after one failure this stays true until the log is cleared.
    // Tests that loop over cases clear it at the start of each pass.
    bool parseFailed() { return world.log().contains(kParseError); }
};

// A second live instance neither takes over from the first nor succeeds it: once the first is
// destroyed the pointer is null, although the second still exists.
TEST_F(AdsHelperPlacementRulesTest, TheFirstInstanceIsTheManager) {
    EXPECT_EQ(AdsHelper::Instance(), &helper);
    auto& second = engine::GameObject::create("second").addComponent<AdsHelper>();
    EXPECT_EQ(AdsHelper::Instance(), &helper);
    engine::destroy(helper.gameObject());
    world.step();
    EXPECT_EQ(AdsHelper::Instance(), nullptr);
    (void)second;
}

TEST_F(AdsHelperPlacementRulesTest, AMemberSetsEveryPlacementItNames) {
    helper.getCfAdsPlacement("cl_b", 1);  // a rule made earlier by a show path
    // The member's name is a comma-separated list. cl_a is new and starts from the defaults with
    // flag 2, while cl_b keeps the flag 1 it already had; both take level 3.
    helper.parserConfigAdsPlacement(R"({"cl_a,cl_b": {"lv": 3}})");
    EXPECT_EQ(rule("cl_a"), "2/3/100/5/1/0/0 | 0/-1/0");
    EXPECT_EQ(rule("cl_b"), "1/3/100/5/1/0/0 | 0/-1/0");

    helper.parserConfigAdsPlacement(
        R"({"cl_a": {"flag": 0}, "bn_x": {"flag": 1, "lv": 4, "num": 2, "del_time": 30, "over": 3,)"
        R"( "apply_interval": 1, "type_ad": 5, "other": "ignored"}})");
    EXPECT_EQ(rule("cl_a"), "0/3/100/5/1/0/0 | 0/-1/0");  // only the flag moved
    // The seven known keys fill the first group in order: flag, lv, num, del_time, over,
    // apply_interval, type_ad. An unknown key is ignored and does not fail the member.
    EXPECT_EQ(rule("bn_x"), "1/4/2/30/3/1/5 | 0/-1/0");
    EXPECT_EQ(rule("cl_b"), "1/3/100/5/1/0/0 | 0/-1/0");  // not named again: kept
    EXPECT_FALSE(parseFailed());
}

// The copy takes in the running state as well as the configured values, so a new name can begin
// with shows already counted.
TEST_F(AdsHelperPlacementRulesTest, ALaterNewNameStartsAsACopyOfTheFirstNamesRule) {
    AdCfPlacement* first = helper.getCfAdsPlacement("cl_a", 0);
    first->countshow = 4;
    first->timeShow = 77;
    first->lv4countShow = 6;
    // The empty name between the two commas is skipped. The second member has a first name of its
    // own, nt_1, which starts from the defaults and takes nothing over from cl_a.
    helper.parserConfigAdsPlacement(R"({"cl_a,,cl_new": {"num": 2}, "nt_1,nt_2": {"del_time": 9}})");
    EXPECT_EQ(rule("cl_new"), "0/-1/2/5/1/0/0 | 77/6/4");
    EXPECT_EQ(rule("cl_a"), "0/-1/2/5/1/0/0 | 77/6/4");
    // Callers may hold on to the pointer across a parse. The default flag 3 is not applied,
    // because the rule already exists.
    EXPECT_EQ(helper.getCfAdsPlacement("cl_a", 3), first);  // the same rule object, updated in place
    EXPECT_EQ(rule("nt_1"), "2/-1/100/9/1/0/0 | 0/-1/0");
    EXPECT_EQ(rule("nt_2"), "2/-1/100/9/1/0/0 | 0/-1/0");
    EXPECT_EQ(helper.listAdCf.count(""), 0u);
}

TEST_F(AdsHelperPlacementRulesTest, ValuesConvertToIntegers) {
    struct Case {
        const char* value;
        std::optional<int32_t> lv;  // none: the conversion fails
    };
    // Numbers round to the nearest integer and halves go to the even one: 2.5 gives 2, 3.5 gives
    // 4. Quoted text must be a whole number, with spaces and a sign allowed, so "3.5" in quotes
    // fails although the bare 3.5 converts. Values outside 32 bits, such as 3e9, fail too.
    const Case cases[] = {
        {"3", 3},         {"2.5", 2},       {"3.5", 4},       {"-2.5", -2},       {"1.4", 1},
        {"1.6", 2},       {"-0.4", 0},      {"\"7\"", 7},     {"\" -3 \"", -3},   {"\"+4\"", 4},
        {"true", 1},      {"false", 0},     {"null", 0},      {"2147483647", 2147483647},
        {"\"3.5\"", {}},  {"\"abc\"", {}},  {"\"\"", {}},     {"[1]", {}},        {"{}", {}},
        {"3e9", {}},      {"-2147483649", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        world.log().clear();
        helper.listAdCf.clear();
        // The valid flag stands before the value under test, so a parser that wrote each field as
        // it read it would leave a half-made rule behind and be caught here.
        helper.parserConfigAdsPlacement(std::string(R"({"cl_x": {"flag": 1, "lv": )") + c.value + "}}");
        if (c.lv) {
            EXPECT_EQ(helper.listAdCf.at("cl_x").lvStart, *c.lv);
            EXPECT_EQ(helper.listAdCf.at("cl_x").flagShow, 1);
            EXPECT_FALSE(parseFailed());
        } else {
            // The member fails as a whole: no rule is made, not even with its valid "flag".
            EXPECT_EQ(rule("cl_x"), "none");
            ASSERT_TRUE(parseFailed());
            EXPECT_EQ(world.log().count(engine::LogLevel::Error), 1u);
        }
    }
}

// Members are applied one by one and nothing is rolled back: cl_a stays set, cl_b fails because 5
// is not an object, and cl_c is never reached.
TEST_F(AdsHelperPlacementRulesTest, AFailureStopsTheParseAndKeepsWhatCameBefore) {
    helper.getCfAdsPlacement("cl_old", 1);
    helper.parserConfigAdsPlacement(R"({"cl_a": {"lv": 3}, "cl_b": 5, "cl_c": {"lv": 4}})");
    EXPECT_EQ(rule("cl_a"), "2/3/100/5/1/0/0 | 0/-1/0");
    EXPECT_EQ(rule("cl_b"), "none");
    EXPECT_EQ(rule("cl_c"), "none");
    EXPECT_EQ(rule("cl_old"), "1/-1/100/5/1/0/0 | 0/-1/0");
    const auto lines = world.log().containing(kParseError);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("cl_b"), std::string::npos) << lines[0];
}

TEST_F(AdsHelperPlacementRulesTest, TextsThatAreNotRulesChangeNothing) {
    struct Case {
        const char* text;
        bool logged;
    };
    // The length check comes before the parse: "[1]" has 3 characters and passes in silence, while
    // "null" has 4, is parsed and is logged as a failure.
    const Case cases[] = {
        {"", false},          {"{}", false},           {"[1]", false},  // 3 characters or fewer: not parsed
        {"not json", true},   {"[1, 2]", true},        {"null", true},
        {"\"text\"", true},   {"{\"cl_a\": [1]}", true}, {"{\"cl_a\" 1}", true},
        {"{\",,\": 5}", false},  // a member that names nothing is skipped before its value is read
    };
    // With one rule present beforehand, a size of 1 shows both that nothing was added and that the
    // map was not emptied.
    helper.getCfAdsPlacement("cl_keep", 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        world.log().clear();
        helper.parserConfigAdsPlacement(c.text);
        EXPECT_EQ(helper.listAdCf.size(), 1u);
        EXPECT_EQ(parseFailed(), c.logged);
    }
}

TEST_F(AdsHelperPlacementRulesTest, LookupCreatesADefaultRuleOnlyWhenAskedTo) {
    // A negative default flag makes the call a pure lookup: null for an unknown name, and no entry
    // left in the map.
    EXPECT_EQ(helper.getCfAdsPlacement("bn_home", -1), nullptr);
    EXPECT_TRUE(helper.listAdCf.empty());
    AdCfPlacement* made = helper.getCfAdsPlacement("bn_home", 1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(describe(*made), "1/-1/100/5/1/0/0 | 0/-1/0");
    // The default flag counts only at creation. Asking again with 5 or -1 returns the same object,
    // and its flag is still 1.
    EXPECT_EQ(helper.getCfAdsPlacement("bn_home", 5), made);
    EXPECT_EQ(helper.getCfAdsPlacement("bn_home", -1), made);
    EXPECT_EQ(made->flagShow, 1);
    // Zero is a valid default and creates a rule; only negative values suppress creation.
    EXPECT_EQ(helper.getCfAdsPlacement("full_x", 0)->flagShow, 0);
    EXPECT_EQ(helper.listAdCf.size(), 2u);
}

TEST_F(AdsHelperPlacementRulesTest, ResetClearsOnlyTheShowCounts) {
    AdCfPlacement* a = helper.getCfAdsPlacement("cl_a", 1);
    AdCfPlacement* b = helper.getCfAdsPlacement("cl_b", 1);
    a->countshow = 3;
    a->timeShow = 10;
    a->lv4countShow = 2;
    b->countshow = 1;
    // Goes over every rule but zeroes countshow alone; the time 10 and level 2 of the last show
    // survive.
    helper.resetCfAdsPlacement();
    EXPECT_EQ(describe(*a), "1/-1/100/5/1/0/0 | 10/2/0");
    EXPECT_EQ(b->countshow, 0);
}

TEST(AdCfPlacementTest, DefaultsAndCopies) {
    EXPECT_EQ(describe(AdCfPlacement()), kDefaults);
    EXPECT_EQ(describe(AdCfPlacement(nullptr)), kDefaults);
    AdCfPlacement other;
    other.flagShow = 0;
    other.lvStart = 4;
    other.countshow = 9;
    other.timeShow = 123;
    other.typeAd = 1;
    // The copy constructor carries the running fields too, here count 9 and time 123.
    EXPECT_EQ(describe(AdCfPlacement(&other)), describe(other));
}

// Where the rules text comes from when the banner lists are rebuilt.
TEST_F(AdsHelperPlacementRulesTest, StoredTextFirstThenTheBuiltInResource) {
    auto& prefs = mygame::sdk::PlayerPrefsBase::Instance();

    helper.loadCfAdsPlacement();  // nothing stored, no resource
    EXPECT_TRUE(helper.listAdCf.empty());

    // An empty stored text counts as none stored, so the resource is read.
    prefs.setString("cf_ads_placement", "");
    world.engine().resources().registerText("cfadsplacement", R"({"cl_res": {"lv": 2}})");
    helper.loadCfAdsPlacement();
    EXPECT_EQ(rule("cl_res"), "2/2/100/5/1/0/0 | 0/-1/0");

    prefs.setString("cf_ads_placement", R"({"cl_remote": {"lv": 5}, "cl_res": {"num": 1}})");
    // Loading merges into the existing rules without clearing them: cl_res takes num 1 from the
    // stored text and keeps level 2 from the earlier resource load.
    helper.loadCfAdsPlacement();
    EXPECT_EQ(rule("cl_remote"), "2/5/100/5/1/0/0 | 0/-1/0");
    EXPECT_EQ(rule("cl_res"), "2/2/1/5/1/0/0 | 0/-1/0");

    // A stored text too short to be rules does not fall back to the resource.
    prefs.setString("cf_ads_placement", "{}");
    // The choice of source rests on the stored text being non-empty, not on its being usable: "{}"
    // is chosen, then ignored as too short, and this resource is never read.
    world.engine().resources().registerText("cfadsplacement", R"({"cl_late": {"lv": 2}})");
    helper.loadCfAdsPlacement();
    EXPECT_EQ(rule("cl_late"), "none");
}

TEST_F(AdsHelperPlacementRulesTest, TheResourceMayAlsoBeAFile) {
    std::FILE* f = std::fopen((world.resourcesDir() / "cfadsplacement.json").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(R"({"rect_file": {"flag": 0}})", f);
    // Closing flushes the text to disk, which must happen before the load below reads it.
    std::fclose(f);
    helper.loadCfAdsPlacement();
    EXPECT_EQ(rule("rect_file"), "0/-1/100/5/1/0/0 | 0/-1/0");
}

}  // namespace
