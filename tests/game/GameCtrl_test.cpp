// The game root's rewarded-ad request through a real ad manager over one scripted AdMob adapter: the
// manager's result comes back unchanged, the reward runs the first action, the end of a second
// interstitial that ended last runs the second, and without a manager nothing runs.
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
#include "tests/support/ScriptedAdapter.h"
#include "tests/support/ScriptedJava.h"
#include "tests/support/TestWorld.h"

namespace {

using mygame::sdk::AD_State;
using mygame::sdk::AdsHelper;
using testing_support::ScriptedAdapter;
using Strings = std::vector<std::string>;

constexpr const char* kGift = "gift_skill_item";
constexpr const char* kSecond = "full_2_skill_item";

// The game root, a manager after its first frame whose only network is the AdMob adapter (rewarded
// list "cir:0", second line "cir:20": its native full-screen ads), and the actions' calls.
struct RootScene {
    explicit RootScene(bool withManager = true) {
        java.answerWith("mygame.plugin.util.TimeUtil", "getTimeLocal",
                        [this](const testing_support::JavaCall&) { return android::JavaValue(world.clock().utcMillis()); });
        if (withManager) {
            engine::GameObject& object = engine::GameObject::create("AdsHelper");
            object.setActive(false);
            manager = &object.addComponent<AdsHelper>();
            manager->adsAdmobMy = &admob;
            object.setActive(true);
        }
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
        admob.getPlGift(kGift)->isloaded = true;
        admob.setShowResult(kGift, true);
    }

    int ask() {
        return game.ShowAdsGift("skill_item", 99, [this] { calls.push_back("action1"); },
                                [this] { calls.push_back("action2"); });
    }

    testing_support::TestWorld world;
    testing_support::ScriptedJava java;
    mygame::sdk::AdsProcessCB& queue =
        engine::GameObject::create("AdsProcessCB").addComponent<mygame::sdk::AdsProcessCB>();
    ScriptedAdapter& admob = engine::GameObject::create("ads0").addComponent<ScriptedAdapter>();
    GameCtrl& game = engine::GameObject::create("GameCtrl").addComponent<GameCtrl>();
    AdsHelper* manager = nullptr;
    Strings calls;
};

TEST(GameCtrl, ShowAdsGiftRunsTheFirstActionOnTheRewardAndTheSecondWhenASecondAdEndsLast) {
    struct Case {
        const char* name;
        bool second;  // a second interstitial accompanies the rewarded ad
        std::vector<std::pair<const char*, AD_State>> answers;
        Strings calls;
    };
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
        for (const auto& [placement, state] : c.answers) {
            s.admob.answerShow(placement, state);
            s.world.step();
        }
        EXPECT_EQ(s.calls, c.calls);
    }
}

TEST(GameCtrl, ShowAdsGiftAnswersTheManagersResultUnchanged) {
    struct Case {
        const char* name;
        void (*set)(RootScene&);
        int result;
        Strings calls;
    };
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
        EXPECT_EQ(s.ask(), c.result);
        EXPECT_EQ(s.calls, c.calls) << "at once";
        s.world.advance(4.0);
        EXPECT_EQ(s.calls, c.calls);
    }
}

TEST(GameCtrl, ShowAdsGiftWithoutAnAdManagerAnswersNoRewardedAdAndRunsNothing) {
    RootScene s(false);
    ASSERT_EQ(AdsHelper::Instance(), nullptr);
    EXPECT_EQ(s.ask(), GameCtrl::kNoRewardedAd);
    s.world.advance(4.0);
    EXPECT_EQ(s.calls, Strings{});
    EXPECT_TRUE(s.admob.requests().empty());
    EXPECT_TRUE(s.world.log().contains("GameCtrl ShowAdsGift skill_item lv=99: no ad manager, nothing granted"));
}

}  // namespace
