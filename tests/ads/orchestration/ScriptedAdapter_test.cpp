// The scripted adapter that orchestration tests drive: what it records, and how its answers arrive.
#include "tests/support/ScriptedAdapter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/GameObject.h"
#include "sdk/core/AdsProcessCB.h"
#include "tests/ads/orchestration/RecordingAdsHelper.h"
#include "tests/support/TestWorld.h"

namespace {

using mygame::sdk::AD_State;
using mygame::sdk::AdsProcessCB;
using testing_support::ScriptedAdapter;
using Request = ScriptedAdapter::Request;

// Tests here follow one path: a load or show is recorded with its callback, the test scripts the
// outcome with setShowResult, answerLoad or answerShow, and a world step lets the AdsProcessCB
// queue hand the state to the callback. Checks made before the step therefore see the answer
// accepted but not yet delivered.
class ScriptedAdapterTest : public ::testing::Test {
protected:
    // Declared first because members initialise in declaration order, and the queue and the
    // adapter below are created as objects of this world.
    testing_support::TestWorld world;
    AdsProcessCB& queue = engine::GameObject::create("AdsProcessCB").addComponent<AdsProcessCB>();
    ScriptedAdapter& ads = engine::GameObject::create("ads").addComponent<ScriptedAdapter>();
    std::vector<AD_State> states;

    // Callbacks made here share one list, so the order of states from different requests can be
    // compared.
    mygame::sdk::AdCallBack collect() {
        return [this](AD_State s) { states.push_back(s); };
    }
};

TEST_F(ScriptedAdapterTest, RecordsEveryCommandInOrderAndAnswersNothingByItself) {
    ads.loadFull("full_splash", collect());
    // No show result was set for this placement, so the show is refused, and its callback is not
    // told either.
    EXPECT_FALSE(ads.showFull("full_splash", true, 0.5f, collect()));
    ads.loadGift("gift_default", nullptr);
    EXPECT_FALSE(ads.showBanner("bn_home", 1, 320, 50, collect(), 0.25f, false));
    ads.hideBanner();
    ads.loadMultiNtFull("full_x", true, collect());
    ads.InitAds();
    // Gives anything wrongly queued time to arrive before the empty list is checked.
    world.advance(5.0);
    EXPECT_TRUE(states.empty());
    EXPECT_EQ(ads.getFullLoaded("full_splash"), 0);
    // The third field spells out the remaining arguments as text, and the last one tells whether a
    // callback was passed, hence false for the gift load given nullptr.
    EXPECT_EQ(ads.requests(), (std::vector<Request>{
                                  {"loadFull", "full_splash", "", true},
                                  {"showFull", "full_splash", "isShow2=true timeDelay=0.5", true},
                                  {"loadGift", "gift_default", "", false},
                                  {"showBanner", "bn_home", "pos=1 width=320 maxH=50 dxCenter=0.25 highP=false", true},
                                  {"hideBanner", "", "", false},
                                  {"loadMultiNtFull", "full_x", "allIn1=true", true},
                                  {"InitAds", "", "", false},
                              }));
    EXPECT_EQ(ads.requests("loadGift").size(), 1u);
    // Counts loadFull, loadGift and loadMultiNtFull; shows and banners are not waiting loads.
    EXPECT_EQ(ads.pendingLoads(), 3u);
    EXPECT_EQ(ads.getname(), "scripted");
    EXPECT_TRUE(ads.isEnable);
}

TEST_F(ScriptedAdapterTest, ALoadAnswerArrivesOnTheNextFrameAndMarksItsRecordLoaded) {
    ads.loadFull("full_x", collect());  // answered by the default placement's record
    EXPECT_TRUE(ads.dicPLFull.find("full_default")->isLoading);
    EXPECT_TRUE(ads.answerLoad("full_x", AD_State::AD_LOAD_FAIL));
    EXPECT_FALSE(ads.answerLoad("full_x", AD_State::AD_LOAD_OK));  // nobody waits any more
    world.step();
    EXPECT_EQ(states, (std::vector<AD_State>{AD_State::AD_LOAD_FAIL}));
    EXPECT_EQ(ads.getFullLoaded("full_x"), 0);

    ads.loadFull("full_x", collect());  // the failed load is over: a new one waits
    // This form must match the operation as well as the placement, so an answer for loadGift
    // leaves the waiting loadFull alone.
    EXPECT_FALSE(ads.answerLoad("loadGift", "full_x", AD_State::AD_LOAD_OK));
    EXPECT_TRUE(ads.answerLoad("full_x", AD_State::AD_LOAD_OK));
    EXPECT_EQ(states.size(), 1u);
    // The record turns loaded when the queue delivers the answer, not when answerLoad accepts it.
    EXPECT_EQ(ads.getFullLoaded("full_x"), 0);
    world.step();
    EXPECT_EQ(states, (std::vector<AD_State>{AD_State::AD_LOAD_FAIL, AD_State::AD_LOAD_OK}));
    EXPECT_EQ(ads.getFullLoaded("full_x"), 1);
    // This name was never loaded, but like full_x it falls back to the full_default record, so it
    // reads as loaded too.
    EXPECT_EQ(ads.getFullLoaded("full_other"), 1);
    EXPECT_FALSE(ads.dicPLFull.find("full_default")->isLoading);
    ads.clearCurrFull("full_x");
    EXPECT_EQ(ads.getFullLoaded("full_x"), 0);
}

TEST_F(ScriptedAdapterTest, EveryLoadGetsOneAnswerJudgedByItsRecordLoadingLoadedOrShowing) {
    std::vector<std::pair<char, AD_State>> got;
    // The tag is captured by value because the callback runs in a later step, after this call's
    // parameter is gone.
    auto tagged = [&](char tag) { return mygame::sdk::AdCallBack([&got, tag](AD_State s) { got.emplace_back(tag, s); }); };

    // Loading: later loads of the same record join the first and take its result, in order.
    ads.loadFull("full_a", tagged('a'));
    ads.loadFull("full_b", tagged('b'));  // resolves to the same default record
    ads.loadFull("full_c", nullptr);
    ads.loadGift("gift_a", tagged('g'));  // another record waits on its own
    EXPECT_EQ(ads.requests().size(), 4u);
    // Counts callers rather than records: a, b and c wait on the default full record and g on the
    // gift record.
    EXPECT_EQ(ads.pendingLoads(), 4u);
    EXPECT_TRUE(ads.answerLoad("full_b", AD_State::AD_LOAD_FAIL));  // a joined name finds its load
    EXPECT_FALSE(ads.answerLoad("full_a", AD_State::AD_LOAD_OK));
    // One answer settled all three full loads, leaving the gift load.
    EXPECT_EQ(ads.pendingLoads(), 1u);
    world.step();
    // The load of full_c was settled as well, but it had no callback to leave an entry.
    EXPECT_EQ(got, (std::vector<std::pair<char, AD_State>>{{'a', AD_State::AD_LOAD_FAIL}, {'b', AD_State::AD_LOAD_FAIL}}));
    EXPECT_EQ(ads.getFullLoaded("full_a"), 0);

    got.clear();
    ads.loadFull("full_a", tagged('a'));
    ads.loadFull("full_b", tagged('b'));
    ASSERT_TRUE(ads.answerLoad("full_a", AD_State::AD_LOAD_OK));
    world.step();
    EXPECT_EQ(got, (std::vector<std::pair<char, AD_State>>{{'a', AD_State::AD_LOAD_OK}, {'b', AD_State::AD_LOAD_OK}}));

    // Loaded: answered AD_LOAD_OK through the queue, nothing waits.
    got.clear();
    ads.loadFull("full_d", tagged('d'));
    EXPECT_EQ(ads.pendingLoads(), 1u);  // the rewarded load only
    EXPECT_TRUE(got.empty());
    world.step();
    EXPECT_EQ(got, (std::vector<std::pair<char, AD_State>>{{'d', AD_State::AD_LOAD_OK}}));

    // Showing: answered AD_LOAD_FAIL through the queue; the ad on screen stays as it is.
    got.clear();
    ads.setShowResult("full_default", true);
    ASSERT_TRUE(ads.showFull("full_default", false, 0.0f, nullptr));
    ads.loadFull("full_e", tagged('e'));
    EXPECT_EQ(ads.pendingLoads(), 1u);
    EXPECT_TRUE(got.empty());
    world.step();
    EXPECT_EQ(got, (std::vector<std::pair<char, AD_State>>{{'e', AD_State::AD_LOAD_FAIL}}));
    EXPECT_TRUE(ads.dicPLFull.find("full_default")->getShowing());
    // Three loads in the first round, two in the second, then d and e: joined loads and those
    // answered at once count too.
    EXPECT_EQ(ads.requests("loadFull").size(), 7u);  // every load is recorded

    // The gift load has waited through every full round, since answers to one record do not touch
    // another.
    ASSERT_TRUE(ads.answerLoad("gift_a", AD_State::AD_LOAD_OK));
    world.step();
    EXPECT_EQ(got.back(), (std::pair<char, AD_State>{'g', AD_State::AD_LOAD_OK}));
}

TEST_F(ScriptedAdapterTest, AShowEndsOnItsCloseAndTheCloseReloadsThroughTheManager) {
    auto& helper = engine::GameObject::create("AdsHelper").addComponent<testing_support::RecordingAdsHelper>();
    helper.isGiftLoadWhenClose = true;
    ads.advhelper = &helper;
    ads.loadGift("gift_skill", nullptr);
    ads.answerLoad("gift_skill", AD_State::AD_LOAD_OK);
    world.step();
    ASSERT_EQ(ads.getGiftLoaded("gift_skill"), 1);

    ads.setShowResult("gift_skill", true);
    EXPECT_TRUE(ads.showGift("gift_skill", 0.0f, collect()));
    mygame::sdk::AdPlacementFull* record = ads.dicPLGift.find("gift_default");
    EXPECT_TRUE(record->getShowing());
    // The ad on screen no longer counts as loaded, so a second show cannot draw on it.
    EXPECT_EQ(ads.getGiftLoaded("gift_skill"), 0);
    for (AD_State s : {AD_State::AD_SHOW, AD_State::AD_REWARD_OK, AD_State::AD_CLOSE})
        EXPECT_TRUE(ads.answerShow("gift_skill", s));
    EXPECT_FALSE(ads.answerShow("gift_skill", AD_State::AD_CLOSE));  // that show is over
    // A step of zero seconds runs the queue without moving game time; the clock is then advanced
    // by hand for the reload that follows the close.
    world.step(0.0);
    EXPECT_EQ(states, (std::vector<AD_State>{AD_State::AD_SHOW, AD_State::AD_REWARD_OK, AD_State::AD_CLOSE}));
    EXPECT_FALSE(record->getShowing());
    world.clock().advanceMillis(2000);
    world.step(0.0);
    ASSERT_EQ(helper.preloads.size(), 1u);
    // The reload asks for the placement that was shown, not for the gift_default record that
    // served it.
    EXPECT_EQ(helper.preloads[0].placement, "gift_skill");
}

TEST_F(ScriptedAdapterTest, ABannerShowKeepsItsCallbackForLaterStates) {
    // Even a show that returns false keeps its callback, because a banner may load and appear
    // later.
    ads.setShowResult("bn_home", false);
    EXPECT_FALSE(ads.showBanner("bn_home", 0, 320, 50, collect(), 0.0f, true));
    ads.answerShow("bn_home", AD_State::AD_LOAD_OK);
    ads.answerShow("bn_home", AD_State::AD_SHOW);
    ads.answerShow("bn_home", AD_State::AD_CLOSE);
    // Unlike a full or gift show, a banner is not finished by AD_CLOSE, so a further state still
    // finds its callback.
    EXPECT_TRUE(ads.answerShow("bn_home", AD_State::AD_SHOW));
    world.step();
    EXPECT_EQ(states, (std::vector<AD_State>{AD_State::AD_LOAD_OK, AD_State::AD_SHOW, AD_State::AD_CLOSE,
                                             AD_State::AD_SHOW}));
}

TEST_F(ScriptedAdapterTest, OptionsNameTheKeyTheIdsAndThePlacements) {
    ScriptedAdapter::Options options;
    options.adsType = 8;
    options.name = "target";
    options.enable = false;
    options.android_full_id = "full-target";
    // The names before the first comma share one entry and the last field lists its units, which
    // gives two placements and two units for full_splash.
    options.placementLists[ScriptedAdapter::Table::Full] = "full_default;full_splash,0,unitA001;unitB001";
    options.placementLists[ScriptedAdapter::Table::Gift] = "gift_default,x,unitA001";  // refused, and logged
    auto& other = engine::GameObject::create("other").addComponent<ScriptedAdapter>(options);
    EXPECT_EQ(other.adsType, 8);
    EXPECT_EQ(other.getname(), "target");
    EXPECT_FALSE(other.isEnable);
    EXPECT_EQ(other.getFullId(), "full-target");
    EXPECT_EQ(other.dicPLFull.size(), 2u);
    EXPECT_EQ(other.dicPLFull.find("full_splash")->adECPM.list.size(), 2u);
    // A refused list leaves the table with no record at all, not even a default one.
    EXPECT_TRUE(other.dicPLGift.empty());
    EXPECT_TRUE(world.log().contains("mysdk: ads target init placements ex="));
}

// Runs an action once, in its own update, after the queue's walk of that frame.
class RunOnce : public engine::Component {
public:
    std::function<void()> action;
    void update() override {
        // The action is emptied before it runs, so later updates find nothing to call.
        if (auto a = std::exchange(action, nullptr)) a();
    }
};

TEST_F(ScriptedAdapterTest, AnswersQueuedForADestroyedAdapterAreDropped) {
    ads.loadFull("full_default", collect());
    ads.setShowResult("full_default", true);
    ads.showFull("full_default", false, 0.0f, collect());
    // Answered, then the adapter is destroyed at the end of that same frame, before the queue runs again.
    engine::GameObject::create("later").addComponent<RunOnce>().action = [&] {
        // The queue has already been walked in this frame, so both answers are still waiting when
        // the adapter goes.
        ads.answerLoad("full_default", AD_State::AD_LOAD_OK);
        ads.answerShow("full_default", AD_State::AD_CLOSE);
        engine::destroy(ads.gameObject());
    };
    world.step();
    // Shows that the answers really were queued; without this check, the empty list below could
    // mean they were never accepted.
    EXPECT_EQ(AdsProcessCB::pendingCount(), 2u);
    // The next walk takes both entries off the queue without calling back, so they do not pile up.
    world.stepFrames(2);
    EXPECT_EQ(AdsProcessCB::pendingCount(), 0u);
    EXPECT_TRUE(states.empty());
}

}  // namespace
