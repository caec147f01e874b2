// Player levels and resource balances: what is stored under which key, the cached common level, the
// changes that are refused, the reports that go out for an applied change, and delayed changes in game
// time.
#include "sdk/facade/GameRes.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/services/LogEventApi.h"
#include "tests/support/TestWorld.h"

namespace {

using mygame::sdk::GameRes;
using mygame::sdk::Level_type;
using mygame::sdk::MainThreadDispatcher;
using mygame::sdk::PlayerPrefsBase;
using mygame::sdk::RES_type;

// Top of the int32_t range; the cases near it prove that levels and balances never pass it or
// wrap.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// GoogleTest builds a new fixture for each test, so each one gets its own TestWorld. The helpers
// read the stored values and the log directly, past GameRes, to tell what was written from what
// GameRes merely answers.
class GameResTest : public ::testing::Test {
protected:
    PlayerPrefsBase& prefs() { return PlayerPrefsBase::Instance(); }
    // HasKey is asked first because getInt gives its fallback for a missing key. Without the check
    // a balance stored as 0 and one never stored would look the same.
    std::optional<int32_t> stored(const std::string& key) {
        if (!prefs().HasKey(key)) return std::nullopt;
        return prefs().getInt(key, 0);
    }
    std::vector<std::string> resourceReports() { return world.log().containing("logresource:="); }

    testing_support::TestWorld world;
};

// ---- Levels ----

TEST_F(GameResTest, AFreshInstallStartsAtLevelOneWithNoBalances) {
    EXPECT_EQ(GameRes::LevelCommon(), 1);
    EXPECT_EQ(GameRes::GetLevel(Level_type::Normal), 1);
    EXPECT_EQ(GameRes::GetLevel(Level_type::Troll), 1);
    // The order of these reads matters. With nothing stored, a default of 0 is answered but leaves
    // the key absent, so the next read can still store its own default of 50. The third read then
    // finds 50 and ignores 80.
    EXPECT_EQ(GameRes::getRes(RES_type::GOLD, 0), 0);
    EXPECT_FALSE(prefs().HasKey("game_res_gold")) << "a default of 0 is not stored";
    EXPECT_EQ(GameRes::getRes(RES_type::GOLD, 50), 50);
    EXPECT_EQ(stored("game_res_gold"), 50);
    EXPECT_EQ(GameRes::getRes(RES_type::GOLD, 80), 50) << "once stored, the default no longer counts";
    EXPECT_FALSE(prefs().HasKey("game_res_lv_cm")) << "reading a level stores nothing";
}

TEST_F(GameResTest, KindsAreStoredUnderTheirLowerCaseNames) {
    struct Case {
        std::string name, expected;
    };
    // The last case casts 9, a number without a name of its own here, and expects its digits, so
    // an unknown kind still gives a usable key.
    const std::vector<Case> cases = {
        {GameRes::nameOf(Level_type::Normal), "normal"}, {GameRes::nameOf(Level_type::Troll), "troll"},
        {GameRes::nameOf(RES_type::GOLD), "gold"},       {GameRes::nameOf(RES_type::CRYSTAL), "crystal"},
        {GameRes::nameOf(RES_type::HEART), "heart"},     {GameRes::nameOf(static_cast<RES_type>(9)), "9"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.name, c.expected);

    // The kind's name is appended to "game_res_lv_", which is why the text "troll" below reaches
    // the same entry.
    GameRes::SetLevel(Level_type::Troll, 4);
    EXPECT_EQ(stored("game_res_lv_troll"), 4);
    EXPECT_EQ(GameRes::GetLevel("troll"), 4) << "the kind and its name are the same level";
    // Nothing is stored for crystal yet, so the change starts from 0 and ends at 3. A delay of 0
    // applies it within the call, and the callback may be null.
    GameRes::AddRes("crystal", 3, "", false, 0, nullptr);
    EXPECT_EQ(GameRes::getRes(RES_type::CRYSTAL, 0), 3);
}

TEST_F(GameResTest, IncreasingALevelAlwaysRaisesTheCommonLevel) {
    // Written before the first GameRes call, because the common level is cached once read and a
    // later direct write would go unseen.
    prefs().setInt("game_res_lv_cm", 25);
    // Raising the common level itself counts once, 25 to 26, not once for the kind and once more
    // for the common level.
    GameRes::IncreaseLevel(Level_type::Common);
    EXPECT_EQ(stored("game_res_lv_cm"), 26);
    EXPECT_FALSE(prefs().HasKey("game_res_lv_normal"));

    // A level that was never stored counts as 1, so normal becomes 2 while the common level goes
    // from 26 to 27.
    GameRes::IncreaseLevel(Level_type::Normal);
    EXPECT_EQ(GameRes::LevelCommon(), 27);
    EXPECT_EQ(stored("game_res_lv_normal"), 2);

    GameRes::IncreaseLevel("Boss");  // a free name is used as it is
    EXPECT_EQ(GameRes::LevelCommon(), 28);
    EXPECT_EQ(stored("game_res_lv_Boss"), 2);
    // Here the empty name is a name like others: it gets the bare prefix as its key and the common
    // level rises once, 28 to 29. SetLevel and GetLevel instead take it for the common level, as
    // the next test shows.
    GameRes::IncreaseLevel("");
    EXPECT_EQ(GameRes::LevelCommon(), 29);
    EXPECT_EQ(stored("game_res_lv_"), 2);

    // A level at the top of the range stays there instead of wrapping round.
    GameRes::SetLevel(Level_type::Common, kMax);
    GameRes::IncreaseLevel(Level_type::Common);
    EXPECT_EQ(GameRes::LevelCommon(), kMax);
}

TEST_F(GameResTest, TheEmptyNameStandsForTheCommonLevel) {
    GameRes::SetLevel("", 7);
    EXPECT_EQ(stored("game_res_lv_cm"), 7);
    // An empty string_view made this way has a null data pointer, unlike "", so the name has to be
    // judged by its length.
    EXPECT_EQ(GameRes::GetLevel(std::string_view{}), 7);
    EXPECT_EQ(GameRes::GetLevel(Level_type::Common), 7);
    // Setting a named level leaves the common one at 7; only IncreaseLevel raises both.
    GameRes::SetLevel("normal", 3);
    EXPECT_EQ(GameRes::GetLevel(Level_type::Normal), 3);
    EXPECT_EQ(GameRes::LevelCommon(), 7);
}

TEST_F(GameResTest, TheCommonLevelIsReadOncePerProcess) {
    prefs().setInt("game_res_lv_cm", 5);
    // This first read fills the cache, so the 9 written next stays unseen until the restart, which
    // drops the cache but keeps the stored values.
    EXPECT_EQ(GameRes::LevelCommon(), 5);
    prefs().setInt("game_res_lv_cm", 9);  // written by other means
    EXPECT_EQ(GameRes::LevelCommon(), 5);
    world.restart();
    EXPECT_EQ(GameRes::LevelCommon(), 9) << "a new process reads it again";
}

TEST(GameRes, TheOldNormalLevelMovesOverOnlyWhenGreater) {
    struct Case {
        std::optional<int32_t> old, normal;
        int32_t expected;
    };
    // The greater of the two levels wins: 12 replaces 3, but 20 stays although 12 is moved over. A
    // missing normal level takes the old 12, and without an old level the normal 5 is left alone.
    const std::vector<Case> cases = {{12, 3, 12}, {12, 20, 20}, {12, std::nullopt, 12}, {std::nullopt, 5, 5}};
    for (const Case& c : cases) {
        // A new world for each case, so that no level stored by one case reaches the next.
        testing_support::TestWorld world;
        if (c.old) PlayerPrefsBase::Instance().setInt("game_res_level", *c.old);
        if (c.normal) PlayerPrefsBase::Instance().setInt("game_res_lv_normal", *c.normal);
        GameRes::transLevelOld2New();
        EXPECT_EQ(GameRes::GetLevel(Level_type::Normal), c.expected)
            << "old " << c.old.value_or(-1) << ", normal " << c.normal.value_or(-1);
    }
}

// ---- Balances ----

TEST(GameRes, AChangeIsAppliedOrRefusedWholeAndOnlyAnAppliedOneIsReported) {
    // An empty optional means something other than 0: no stored key for the balances, and a
    // callback that never ran for the pair.
    struct Case {
        const char* name;
        std::optional<int32_t> balance;  // stored gold before
        int32_t value;
        bool answer;
        std::optional<int32_t> after;                          // stored gold after
        std::optional<std::pair<int32_t, int32_t>> callback;  // what the callback got
        std::string report;                                    // the backend body; "" for none
    };
    // Builds the whole expected log line, so the order of the fields counts as well. The level is
    // 1 because these cases store none, and the amount keeps its sign, as in -10 for a sink.
    auto body = [](const char* flow, int amount, int before, int after) {
        return std::string("mysdk: logresource:={\"level\":1,\"flowType\":\"") + flow +
               "\",\"itemType\":\"gold\",\"itemId\":1,\"currency\":\"gold\",\"amount\":" + std::to_string(amount) +
               ",\"valueBefore\":" + std::to_string(before) + ",\"valueAfter\":" + std::to_string(after) +
               ",\"dictionaryDetail\":\"shop\"}";
    };
    // Both ends of the range are inclusive. From 10, a change of -10 gives 0 and is applied, while
    // -15 would give -5 and is refused. From kMax - 1, adding 1 reaches kMax, but adding 5 is
    // refused whole rather than cut to fit. A change of 0 counts as applied: it calls back with 10
    // and 10 and is reported as a sink.
    const std::vector<Case> cases = {
        {"a gain", 10, 5, true, 15, std::pair{10, 15}, body("source", 5, 10, 15)},
        {"spending all", 10, -10, true, 0, std::pair{10, 0}, body("sink", -10, 10, 0)},
        {"spending more than there is", 10, -15, false, 10, std::nullopt, ""},
        {"a first gain", std::nullopt, 5, true, 5, std::pair{0, 5}, body("source", 5, 0, 5)},
        {"spending from nothing", std::nullopt, -1, false, std::nullopt, std::nullopt, ""},
        {"no change", 10, 0, true, 10, std::pair{10, 10}, body("sink", 0, 10, 10)},
        {"beyond the highest balance", kMax - 1, 5, false, kMax - 1, std::nullopt, ""},
        {"up to the highest balance", kMax - 1, 1, true, kMax, std::pair{kMax - 1, kMax},
         body("source", 1, kMax - 1, kMax)},
    };
    for (const Case& c : cases) {
        // Puts the case's name into failure messages, since the checks below are shared by all
        // cases.
        SCOPED_TRACE(c.name);
        testing_support::TestWorld world;
        PlayerPrefsBase& prefs = PlayerPrefsBase::Instance();
        if (c.balance) prefs.setInt("game_res_gold", *c.balance);
        // Stays empty unless the callback runs, so a refused change that still called back would
        // show up as a difference.
        std::optional<std::pair<int32_t, int32_t>> seen;
        std::optional<int32_t> storedInCallback;
        // With a delay of 0 the change, its callback and its report are all done when the call
        // returns, so the checks can follow at once.
        const bool answer = GameRes::AddRes(RES_type::GOLD, c.value, "shop", true, 0, [&](int32_t b, int32_t a) {
            seen = std::pair{b, a};
            storedInCallback = prefs.getInt("game_res_gold", -1);
        });
        EXPECT_EQ(answer, c.answer);
        // A refused first spend must leave the key absent, not stored as 0, so presence is
        // compared along with the value.
        EXPECT_EQ(prefs.HasKey("game_res_gold") ? std::optional(prefs.getInt("game_res_gold", 0)) : std::nullopt,
                  c.after);
        EXPECT_EQ(seen, c.callback);
        if (seen) {
            EXPECT_EQ(storedInCallback, seen->second) << "the change is stored before the callback runs";
        }
        const auto reports = world.log().containing("logresource:=");
        // The whole list is compared, so a second report for the same change would fail too.
        EXPECT_EQ(reports, c.report.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.report});
        if (!c.answer) {
            EXPECT_TRUE(world.log().contains("GameRes AddRes gold refused"));
        }
    }
}

TEST_F(GameResTest, IsAddResAnswersWhetherTheBalanceWouldStayAtZeroOrAbove) {
    prefs().setInt("game_res_gold", 10);
    // The answer depends on the sum: 10 - 15 is -5 and is turned down, while 10 - 10 is 0 and
    // still allowed.
    EXPECT_FALSE(GameRes::isAddRes(RES_type::GOLD, -15));
    EXPECT_TRUE(GameRes::isAddRes(RES_type::GOLD, -10));
    EXPECT_TRUE(GameRes::isAddRes("gold", 3));
    // The lowest int32_t added to 10 gives -2147483638, which is below zero, so the answer is no.
    EXPECT_FALSE(GameRes::isAddRes("gold", std::numeric_limits<int32_t>::min()));
    // A balance that was never stored counts as 0, so even -1 is too much.
    EXPECT_FALSE(GameRes::isAddRes("heart", -1));
    EXPECT_FALSE(prefs().HasKey("game_res_heart")) << "asking stores nothing";
}

TEST_F(GameResTest, ReportsGoOutOnlyWhenAsked) {
    prefs().setInt("game_res_gold", 10);
    EXPECT_TRUE(GameRes::AddRes(RES_type::GOLD, -4, "", false, 0, nullptr));
    EXPECT_EQ(GameRes::getRes(RES_type::GOLD, 0), 6);
    EXPECT_TRUE(resourceReports().empty());

    // A reported change names the common level, and a description is written as a JSON string.
    GameRes::SetLevel(Level_type::Common, 12);
    // "gem" is a free name with no stored balance, so the report shows 0 before and 2 after. The
    // quotes and the backslash in the description must come out escaped or the body would not be
    // valid JSON.
    EXPECT_TRUE(GameRes::AddRes("gem", 2, "say \"hi\"\\", true, 0, nullptr));
    EXPECT_EQ(resourceReports(), std::vector<std::string>{
                                     "mysdk: logresource:={\"level\":12,\"flowType\":\"source\",\"itemType\":\"gem\","
                                     "\"itemId\":1,\"currency\":\"gem\",\"amount\":2,\"valueBefore\":0,"
                                     "\"valueAfter\":2,\"dictionaryDetail\":\"say \\\"hi\\\"\\\\\"}"});
    // Only the reported change is queued for the backend (there is no backend client in this scene).
    const auto& queued = mygame::sdk::LogEventApi::Instance().queue().entries();
    // Fatal on purpose, because the next line reads the first entry. The unreported gold change
    // above must not have been queued.
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_NE(queued[0].url.find("/logResource?"), std::string::npos);
}

TEST_F(GameResTest, ADelayedChangeWaitsInGameTime) {
    // A delayed change needs the dispatcher in place when it is asked for; without it the change
    // is refused, as the last test shows.
    engine::GameObject::create("MainThreadDispatcher").addComponent<MainThreadDispatcher>();
    prefs().setInt("game_res_gold", 10);
    std::vector<std::pair<int32_t, int32_t>> seen;
    // True here only says that the change was accepted for later. The balance stays 10 until the 2
    // seconds of game time are over.
    EXPECT_TRUE(GameRes::AddRes(RES_type::GOLD, 5, "gift", true, 2.0f,
                                [&](int32_t b, int32_t a) { seen.emplace_back(b, a); }));
    EXPECT_EQ(GameRes::getRes(RES_type::GOLD, 0), 10);
    world.advance(1.9);
    EXPECT_EQ(GameRes::getRes(RES_type::GOLD, 0), 10);
    // At time scale 0 the game clock stands still, so the 5 seconds advanced next add nothing to
    // the 1.9 already waited.
    engine::Time::setTimeScale(0.0);
    world.advance(5.0);
    EXPECT_EQ(GameRes::getRes(RES_type::GOLD, 0), 10) << "paused game time";
    engine::Time::setTimeScale(1.0);
    // 1.9 + 0.2 makes 2.1 seconds of game time, just past the delay of 2.
    world.advance(0.2);
    EXPECT_EQ(GameRes::getRes(RES_type::GOLD, 0), 15);
    // A list rather than a flag, so that a change applied twice would show as two pairs.
    EXPECT_EQ(seen, (std::vector<std::pair<int32_t, int32_t>>{{10, 15}}));
    EXPECT_EQ(resourceReports().size(), 1u);
}

TEST_F(GameResTest, ADelayedSpendIsCheckedWhenItIsApplied) {
    engine::GameObject::create("MainThreadDispatcher").addComponent<MainThreadDispatcher>();
    prefs().setInt("game_res_gold", 10);
    bool called = false;
    // Accepted, since 10 would cover the 8, but nothing is set aside for it. The spend of 5 below
    // goes through at once and leaves 5, so when the delay ends 5 - 8 would be -3. The delayed
    // change is then dropped without callback or report.
    EXPECT_TRUE(GameRes::AddRes(RES_type::GOLD, -8, "", true, 1.0f, [&](int32_t, int32_t) { called = true; }));
    EXPECT_TRUE(GameRes::AddRes(RES_type::GOLD, -5, "", false, 0, nullptr));  // spent meanwhile
    world.advance(1.5);
    EXPECT_EQ(GameRes::getRes(RES_type::GOLD, 0), 5);
    EXPECT_FALSE(called);
    EXPECT_TRUE(resourceReports().empty());
}

TEST_F(GameResTest, WithoutTheDispatcherADelayedChangeIsRefused) {
    prefs().setInt("game_res_gold", 10);
    // No dispatcher object is made in this test, so the call answers false straight away instead
    // of applying the change early.
    EXPECT_FALSE(GameRes::AddRes(RES_type::GOLD, 5, "", true, 1.0f, nullptr));
    EXPECT_TRUE(world.log().contains("GameRes AddRes gold 5 refused: no MainThreadDispatcher"));
    // Goes past the asked delay to show that nothing was left waiting.
    world.advance(2.0);
    EXPECT_EQ(GameRes::getRes(RES_type::GOLD, 0), 10);
}

}  // namespace
