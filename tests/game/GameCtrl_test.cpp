// The game root's ad requests. The rewarded one through a real ad manager over one scripted AdMob
// adapter: the manager's result comes back unchanged, the reward runs the first action, the end of a
// second interstitial that ended last runs the second, and without a manager nothing runs. The
// interstitial and banner ones through a manager that notes them: the placement rule decides, the
// request's first end state acts once.
#include "game/GameCtrl.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ads/orchestration/AdsHelper.h"
#include "platform/android/Java.h"
#include "platform/engine/GameObject.h"
#include "sdk/core/AdsProcessCB.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "tests/game/GameAds.h"
#include "tests/support/ScriptedAdapter.h"
#include "tests/support/ScriptedJava.h"
#include "tests/support/TestWorld.h"

namespace {

using mygame::sdk::AD_State;
using mygame::sdk::AdsHelper;
using testing_support::ScriptedAdapter;
using Strings = std::vector<std::string>;

// Both names carry the "skill_item" that `ask` passes, with a prefix added on the way; the adapter
// matches requests and answers by these full names, not by the short one.
constexpr const char* kGift = "gift_skill_item";
constexpr const char* kSecond = "full_2_skill_item";

// The game root, a manager after its first frame whose only network is the AdMob adapter (rewarded
// list "cir:0", second line "cir:20": its native full-screen ads), and the actions' calls.
struct RootScene {
    explicit RootScene(bool withManager = true) {
        // Java's local time is answered from the world's own clock, so the two agree however far a
        // test advances the frames.
        java.answerWith("mygame.plugin.util.TimeUtil", "getTimeLocal",
                        [this](const testing_support::JavaCall&) { return android::JavaValue(world.clock().utcMillis()); });
        if (withManager) {
            engine::GameObject& object = engine::GameObject::create("AdsHelper");
            // The object stays inactive until `adsAdmobMy` is assigned, so the manager has its
            // network from the moment it becomes active.
            object.setActive(false);
            manager = &object.addComponent<AdsHelper>();
            manager->adsAdmobMy = &admob;
            object.setActive(true);
        }
        // The frame is stepped with or without a manager. What follows changes the manager's own
        // settings, so a scene without one ends here with `manager` still null.
        world.step();
        if (!manager) return;
        mygame::sdk::ObjectAdsCf& cf = *manager->currConfig;
        cf.giftStepShowCircle = {0};
        cf.giftStepShowRe = {};
        cf.full2TypeShow = 3;
        cf.full2Sessiontime = 0;
        cf.full2Deltatime = 0;
        cf.full2StepShowCircle = {20};
        cf.full2StepShowRe = {};
        // The rewarded ad is loaded and accepts being shown by default, and a case can undo this.
        // Whether the second ad can show is left to each test.
        admob.getPlGift(kGift)->isloaded = true;
        admob.setShowResult(kGift, true);
    }

    // Both actions append to one list, so the tests check their order and number as well as
    // whether they ran.
    int ask() {
        return game.ShowAdsGift("skill_item", 99, [this] { calls.push_back("action1"); },
                                [this] { calls.push_back("action2"); });
    }

    // Members are built in this order and destroyed in reverse: the world exists before the game
    // objects created by the lines below, and goes last.
    testing_support::TestWorld world;
    testing_support::ScriptedJava java;
    mygame::sdk::AdsProcessCB& queue =
        engine::GameObject::create("AdsProcessCB").addComponent<mygame::sdk::AdsProcessCB>();
    ScriptedAdapter& admob = engine::GameObject::create("ads0").addComponent<ScriptedAdapter>();
    GameCtrl& game = engine::GameObject::create("GameCtrl").addComponent<GameCtrl>();
    AdsHelper* manager = nullptr;
    Strings calls;
};

// Each case asks once, checks what reached the adapter, then plays the ads' answers back and
// compares the whole list of actions.
TEST(GameCtrl, ShowAdsGiftRunsTheFirstActionOnTheRewardAndTheSecondWhenASecondAdEndsLast) {
    struct Case {
        const char* name;
        bool second;  // a second interstitial accompanies the rewarded ad
        // The order matters, since the second action depends on which of the two ads ends last.
        std::vector<std::pair<const char*, AD_State>> answers;
        Strings calls;
    };
    // The two closing cases with a second ad differ only in order. When the second ad closes after
    // the rewarded one, the list is action1, action2; when it closes first, the later close of the
    // rewarded ad adds nothing and action1 stands alone. Without a reward even a normal close runs
    // nothing.
    const Case cases[] = {
        {"rewarded and closed",
         false,
         {{kGift, AD_State::AD_SHOW}, {kGift, AD_State::AD_REWARD_OK}, {kGift, AD_State::AD_CLOSE}},
         {"action1"}},
        {"closed without the reward",
         false,
         {{kGift, AD_State::AD_SHOW}, {kGift, AD_State::AD_REWARD_FAIL}, {kGift, AD_State::AD_CLOSE}},
         {}},
        {"the ad fails to show", false, {{kGift, AD_State::AD_SHOW_FAIL}}, {}},
        {"the second ad closes last",
         true,
         {{kGift, AD_State::AD_SHOW},
          {kSecond, AD_State::AD_SHOW},
          {kGift, AD_State::AD_REWARD_OK},
          {kGift, AD_State::AD_CLOSE},
          {kSecond, AD_State::AD_CLOSE}},
         {"action1", "action2"}},
        {"the second ad fails last",
         true,
         {{kGift, AD_State::AD_SHOW}, {kGift, AD_State::AD_REWARD_OK}, {kGift, AD_State::AD_CLOSE},
          {kSecond, AD_State::AD_SHOW_FAIL}},
         {"action1", "action2"}},
        {"the rewarded ad closes last",
         true,
         {{kGift, AD_State::AD_SHOW}, {kSecond, AD_State::AD_CLOSE}, {kGift, AD_State::AD_REWARD_OK},
          {kGift, AD_State::AD_CLOSE}},
         {"action1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RootScene s;
        // The answer for the second ad has to be set before `ask`, because that call already tries
        // to show it. Clearing the requests afterwards leaves only those that `ask` makes to be
        // counted.
        s.admob.setShowResult(kSecond, c.second);
        s.admob.clearRequests();
        EXPECT_EQ(s.ask(), 0);
        EXPECT_EQ(s.manager->levelCurr4Gift, 99);
        ASSERT_EQ(s.admob.requests("showGift").size(), 1u);
        EXPECT_EQ(s.admob.requests("showGift")[0].placement, kGift);
        // The second ad gets the root's flags: close button shown, closed on a click. (A native
        // full-screen ad that cannot show is tried once more at the end of the second line's walk.)
        const auto second = s.admob.requests("showNativeFull");
        ASSERT_EQ(second.size(), c.second ? 1u : 2u);
        EXPECT_EQ(second[0].placement, kSecond);
        EXPECT_EQ(second[0].args,
                  "isHideBtClose=false isShow2=true timeClose=3 timeDelay=2000 isAutoCloseWhenClick=true");
        // A frame passes after each answer, so work left for the next frame has run before the
        // next state arrives and before the list is compared.
        for (const auto& [placement, state] : c.answers) {
            s.admob.answerShow(placement, state);
            s.world.step();
        }
        EXPECT_EQ(s.calls, c.calls);
    }
}

// Each case spoils one condition of a scene that would otherwise show the ad, and expects the
// manager's own code back from the game root.
TEST(GameCtrl, ShowAdsGiftAnswersTheManagersResultUnchanged) {
    struct Case {
        const char* name;
        // A plain function pointer, so the change cannot capture anything and works only on the
        // scene it is given, after setup and before the request.
        void (*set)(RootScene&);
        int result;
        Strings calls;
    };
    // Only the first case runs an action: with rewarded ads removed the reward is given without an
    // ad and the answer is 0, the same as for an ad that is shown. The four refusals have distinct
    // negative codes and run nothing.
    const Case cases[] = {
        {"rewarded ads removed", [](RootScene&) { mygame::sdk::PlayerPrefsBase::Instance().setInt("key_mem_rm_ads", 2); },
         0, {"action1"}},
        {"nothing loaded", [](RootScene& s) { s.admob.getPlGift(kGift)->isloaded = false; }, -2, {}},
        {"allowance used up", [](RootScene& s) { s.manager->countGiftShowOfDay = 0; }, -1, {}},
        {"switched off", [](RootScene& s) { s.manager->currConfig->maskAdsStatus = 3; }, -4, {}},
        {"another ad showing", [](RootScene& s) { s.manager->setIsAdsShowing(true); }, -3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RootScene s;
        s.manager->tShowAdsCheckContinue = s.world.clock().utcMillis();
        c.set(s);
        // The list is compared twice: before any frame, which shows that a reward without an ad is
        // given inside the call, and after four seconds, which shows that nothing is added late or
        // run twice.
        EXPECT_EQ(s.ask(), c.result);
        EXPECT_EQ(s.calls, c.calls) << "at once";
        s.world.advance(4.0);
        EXPECT_EQ(s.calls, c.calls);
    }
}

TEST(GameCtrl, ShowAdsGiftWithoutAnAdManagerAnswersNoRewardedAdAndRunsNothing) {
    RootScene s(false);
    // The test means something only if no manager is registered, so it stops here if one is.
    ASSERT_EQ(AdsHelper::Instance(), nullptr);
    EXPECT_EQ(s.ask(), GameCtrl::kNoRewardedAd);
    s.world.advance(4.0);
    EXPECT_EQ(s.calls, Strings{});
    // The adapter exists in this scene too, so an empty list shows that the root does not go round
    // the missing manager.
    EXPECT_TRUE(s.admob.requests().empty());
    EXPECT_TRUE(s.world.log().contains("GameCtrl ShowAdsGift skill_item lv=99: no ad manager, nothing granted"));
}

// Initialised from top to bottom: `makeAds` needs both the world and the adapter, and steps the
// first frame before the game root is created. The actions are counted, not listed, since there is
// only one.
struct FullScene {
    testing_support::TestWorld world;
    ScriptedAdapter& admob = engine::GameObject::create("ads0").addComponent<ScriptedAdapter>();
    game_test::GameAdsHelper& ads = game_test::makeAds(world, admob);
    GameCtrl& game = engine::GameObject::create("GameCtrl").addComponent<GameCtrl>();
    int actions = 0;
    bool ask(int index = 1) { return game.ShowAdsFull("ingame", 99, [this] { ++actions; }, index, true); }
};

// The type of the request is the rule's flag minus one: flag 1 gives 0, flag 2 gives 1, flag 3
// gives 2. A flag of 0 or below asks for nothing.
TEST(GameCtrl, ShowAdsFullGoesByThePlacementRule) {
    struct Case {
        const char* name;
        int ruleFlag;  // -1: no rule
        // Serves as the flag of a default rule when none exists; -1 forbids creating one. In the
        // flag 2 case the index is 1 but the type is 1, not 0, so an existing rule wins over the
        // index.
        int index;
        bool asked;
        int typeShowImg;
    };
    const Case cases[] = {
        {"no rule: a default one with flag 1", -1, 1, true, 0},
        {"no rule: a default one with flag 3", -1, 3, true, 2},
        {"no rule and no default", -1, -1, false, 0},
        {"a rule with flag 2", 2, 1, true, 1},
        {"a rule with flag 0", 0, 1, false, 0},
        {"a rule with a negative flag", -3, 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FullScene s;
        // Looking the rule up with a default of 2 makes one exist, and its flag is then
        // overwritten with the case's value. It is kept under the placement's name with "full_" in
        // front.
        if (c.ruleFlag != -1) s.ads.getCfAdsPlacement("full_ingame", 2)->flagShow = c.ruleFlag;
        EXPECT_EQ(s.ask(c.index), c.asked);
        ASSERT_EQ(s.ads.fulls.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            const auto& f = s.ads.fulls[0];
            EXPECT_EQ(f.placement, "ingame");
            EXPECT_EQ(f.level, 99);
            EXPECT_EQ(f.typeShowImg, c.typeShowImg);
            EXPECT_EQ(f.typeShowOnPlaying, 0);
            EXPECT_FALSE(f.isShowLoad);
            EXPECT_TRUE(f.isHideBtClose);
            EXPECT_TRUE(f.ischecknumover);
            EXPECT_TRUE(f.isCheckDeltaTime);
            EXPECT_TRUE(f.isAllowShow2);
        }
        // Looking up with -1 creates nothing, so the rule found here is the one the request left
        // behind. The case with index -1 is skipped because there would be no rule to read.
        if (c.ruleFlag == -1 && c.index >= 0) EXPECT_EQ(s.ads.getCfAdsPlacement("full_ingame", -1)->flagShow, c.index);
        EXPECT_EQ(s.actions, 0);
    }
    // Here the rule allows the request and the manager turns it down, so false has to come from
    // the manager's answer.
    FullScene refused;
    refused.ads.fullAnswer = false;
    EXPECT_FALSE(refused.ask()) << "the manager's answer";
}

TEST(GameCtrl, ShowAdsFullActsOnceOnTheRequestsFirstEndState) {
    struct Case {
        const char* name;
        std::vector<AD_State> states;
        int actions;
    };
    // In the watchdog case two end states arrive and the action still runs once. Loading and
    // showing, even of a second ad, are not ends, so the last case stays at 0.
    const Case cases[] = {
        {"shown and closed", {AD_State::AD_SHOW, AD_State::AD_CLOSE}, 1},
        {"fails to show", {AD_State::AD_SHOW_FAIL}, 1},
        {"the watchdog, then the close", {AD_State::AD_SHOW, AD_State::AD_SHOW_MISS_CB, AD_State::AD_CLOSE}, 1},
        {"a second ad fails", {AD_State::AD_CLOSE, AD_State::AD_SHOW_FAIL2}, 1},
        {"a second ad closes", {AD_State::AD_SHOW2, AD_State::AD_CLOSE2}, 1},
        {"no end yet", {AD_State::AD_LOAD_OK, AD_State::AD_SHOW, AD_State::AD_SHOW2}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FullScene s;
        ASSERT_TRUE(s.ask());
        // The states go to the newest request's callback one after another, with no frame between
        // them.
        for (AD_State state : c.states) s.ads.answer(state);
        EXPECT_EQ(s.actions, c.actions);
        // Both events, the general one and the one with the placement's name, follow the action's
        // count, so they belong to the end of the ad and not to the request.
        EXPECT_EQ(game_test::eventCount("show_ads_full"), c.actions);
        EXPECT_EQ(game_test::eventCount("show_ads_full_ingame"), c.actions);
        // A new request acts again.
        ASSERT_TRUE(s.ask());
        // The answer now goes to the second request's callback. One close adds exactly one, so the
        // once-only rule holds for each request and not for the game root as a whole.
        s.ads.answer(AD_State::AD_CLOSE);
        EXPECT_EQ(s.actions, c.actions + 1);
    }
}

TEST(GameCtrl, BannersAndInterstitialsWithoutAManager) {
    FullScene s;
    // The second argument reaches the manager as the collapse value, 0 or 1; the other values are
    // the same for both placements.
    s.game.showBanner("home", 0);
    s.game.showBanner("ingame", 1);
    EXPECT_EQ(s.ads.banners, (Strings{"home pos=1 orien=0 collapse=0 w=-2 h=-2 dx=0.000000 flag=1 lv=-1",
                                      "ingame pos=1 orien=0 collapse=1 w=-2 h=-2 dx=0.000000 flag=1 lv=-1"}));
    // From here `ads` refers to a destroyed object, so the rest uses only the game root, the
    // counter and the log. The step lets the removal take effect first.
    engine::destroy(s.ads.gameObject());
    s.world.step();
    EXPECT_FALSE(s.ask());
    s.game.showBanner("home", 0);
    EXPECT_EQ(s.actions, 0);
    EXPECT_TRUE(s.world.log().contains("GameCtrl ShowAdsFull ingame: no ad manager, nothing shown"));
}

}  // namespace
