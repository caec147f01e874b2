// The ironSource interstitial and rewarded ad: the id walk with its 1 s retry, loads that join one
// under way, the rewarded readiness poll, the show sequences, delayed shows, and the impression report
// with its revenue and analytics events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ads/networks/AdsIronWorld.h"

namespace {

using namespace iron_testing;
using Calls = std::vector<std::string>;
using Got = std::vector<AD_State>;

// Three ids in fullId give three requests: the first from loadFull and one more after each of the
// first two failures, with no wait between them. The third failure has no id left, so the load
// stays open for the one-second retry wait and only then reports AD_LOAD_FAIL.
TEST(AdsIronFull, AFailingLoadWalksTheIdsThenFailsOneSecondLater) {
    IronWorld w;
    w.iron->fullId = "full-id-1;full-id-2;full-id-3";
    w.startReady();
    States first, joined;
    w.iron->loadFull("full_level", first.cb());
    EXPECT_EQ(w.sdk->count("loadInterstitial"), 1u);
    w.sdk->interstitialLoadFailed();
    // The failure is raised first and the count read only after a step, so the test does not rely
    // on the adapter reacting inside the raise itself.
    w.world.step();
    EXPECT_EQ(w.sdk->count("loadInterstitial"), 2u);
    w.sdk->interstitialLoadFailed();
    w.world.step();
    EXPECT_EQ(w.sdk->count("loadInterstitial"), 3u);
    w.sdk->interstitialLoadFailed();
    w.world.step();
    // A load during the retry wait joins the load under way: no request of its own.
    w.iron->loadFull("full_level", joined.cb());
    // 0.9 s and then 1.1 s bracket the one-second wait: no answer before it ends, the failure just
    // after it.
    w.world.advance(0.9);
    EXPECT_TRUE(first.got.empty());
    w.world.advance(0.2);
    EXPECT_EQ(first.got, Got{AD_State::AD_LOAD_FAIL});
    // Both callers are answered by the same failure. Interstitial loads collect their callbacks,
    // unlike banner loads, where a second load fails the first callback and takes its place.
    EXPECT_EQ(joined.got, Got{AD_State::AD_LOAD_FAIL});
    EXPECT_EQ(w.sdk->count("loadInterstitial"), 3u);
    EXPECT_TRUE(w.logged("ads full full_level iron tryLoadFull over try"));
    EXPECT_EQ(w.iron->getFullLoaded("full_level"), 0);
}

// One SDK request serves three callers: the one that started it, one that came while it ran, and
// one that came after the ad was ready.
TEST(AdsIronFull, EveryLoadHearsTheOutcome) {
    IronWorld w;
    w.startReady();
    States first, inFlight, afterReady;
    w.iron->loadFull("full_level", first.cb());
    w.iron->loadFull("full_level", inFlight.cb());
    EXPECT_EQ(w.sdk->count("loadInterstitial"), 1u);
    w.sdk->interstitialReady("unityads");
    w.world.step();
    EXPECT_EQ(first.got, Got{AD_State::AD_LOAD_OK});
    EXPECT_EQ(inFlight.got, Got{AD_State::AD_LOAD_OK});
    EXPECT_EQ(w.iron->fullAdNetwork, "unityads");
    // Nobody asked for full_other, yet it reports 1: readiness is not kept apart for each name a
    // caller passes in.
    EXPECT_EQ(w.iron->getFullLoaded("full_other"), 1);
    w.iron->loadFull("full_level", afterReady.cb());
    w.world.step();
    EXPECT_EQ(afterReady.got, Got{AD_State::AD_LOAD_OK});
    EXPECT_EQ(w.sdk->count("loadInterstitial"), 1u);
    // Clearing drops the readiness without a show, so getFullLoaded goes from 1 back to 0.
    w.iron->clearCurrFull("full_level");
    EXPECT_EQ(w.iron->getFullLoaded("full_level"), 0);
}

TEST(AdsIronFull, InterstitialShowSequences) {
    struct Case {
        const char* name;
        bool fail;
        // Compared as a whole list, so a missing, repeated or reordered state fails the case.
        Got got;
    };
    const std::vector<Case> cases = {
        {"opened, closed", false, {AD_State::AD_SHOW, AD_State::AD_CLOSE}},
        {"show failed", true, {AD_State::AD_SHOW_FAIL}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IronWorld w;
        // Set for the preload expected at the end of the case. Both cases expect that preload, so
        // a failed show must lead to it just as a closed one does.
        w.helper->isFullLoadWhenClose = true;
        w.startReady();
        w.iron->loadFull("full_level", nullptr);
        w.sdk->interstitialReady();
        w.world.step();
        States show;
        // With a delay of 0 the SDK is asked inside this call, which is why the count can be read
        // without a step.
        EXPECT_TRUE(w.iron->showFull("full_level", false, 0.0f, show.cb()));
        EXPECT_EQ(w.sdk->count("showInterstitial"), 1u);
        // While it is on screen another show is refused and leaves this one's callback alone.
        EXPECT_FALSE(w.iron->showFull("full_level", false, 0.0f, nullptr));
        // The failing case never raises opened, so its callback must hear AD_SHOW_FAIL alone, with
        // no AD_SHOW before it.
        if (c.fail) {
            w.sdk->interstitialShowFailed();
        } else {
            // Opened and closed are raised with no step between them, so both wait for the same
            // step and must still arrive as AD_SHOW and then AD_CLOSE.
            w.sdk->interstitialOpened();
            w.sdk->interstitialClosed();
        }
        w.world.step();
        // A close that follows a failure reaches nobody.
        w.sdk->interstitialClosed();
        // In the first case this is a second close: the callback has already had its AD_CLOSE and
        // must not get another.
        w.world.step();
        EXPECT_EQ(show.got, c.got);
        // A show uses up the readiness whether it succeeded or failed, so a new load is needed
        // before the next one.
        EXPECT_EQ(w.iron->getFullLoaded("full_level"), 0);
        // The preload must have been asked for within 2.1 s of the show's end. It names
        // full_default although the show was for full_level.
        w.world.advance(2.1);
        ASSERT_FALSE(w.helper->preloads.empty());
        EXPECT_EQ(w.helper->preloads.front().placement, "full_default");
    }
}

// The show is accepted, and true returned, before the SDK hears of it. With a 0.5 s delay nothing
// is sent at 0.4 s, and the request is out by 0.6 s.
TEST(AdsIronFull, ADelayedShowGoesToTheSdkAfterTheDelay) {
    IronWorld w;
    w.startReady();
    w.iron->loadFull("full_level", nullptr);
    w.sdk->interstitialReady();
    w.world.step();
    EXPECT_TRUE(w.iron->showFull("full_level", true, 0.5f, nullptr));
    // The second argument sets isFull2 at the call, not when the delay ends. The flag matters
    // later: while it is set, an interstitial impression raises none of the counted events.
    EXPECT_TRUE(w.iron->isFull2);
    w.world.advance(0.4);
    EXPECT_EQ(w.sdk->count("showInterstitial"), 0u);
    w.world.advance(0.2);
    EXPECT_EQ(w.sdk->count("showInterstitial"), 1u);
}

// A rewarded load waits for the SDK to report an ad. At 19.8 s the callback is still waiting, and
// at 20.2 s it has failed.
TEST(AdsIronGift, TheLoadPollsReadinessForTwentySeconds) {
    IronWorld w;
    w.startReady();
    States never;
    w.iron->loadGift("gift_unlock", never.cb());
    w.world.advance(19.8);
    EXPECT_TRUE(never.got.empty());
    w.world.advance(0.4);
    EXPECT_EQ(never.got, Got{AD_State::AD_LOAD_FAIL});

    // Available within the poll: answered at once by the event.
    States soon, joined;
    w.iron->loadGift("gift_unlock", soon.cb());
    w.iron->loadGift("gift_unlock", joined.cb());
    w.world.advance(3.0);
    // The scripted SDK keeps its availability flag apart from the event, so the test sets the flag
    // and then raises the event; getGiftLoaded below needs both.
    w.sdk->rewardedAvailable = true;
    w.sdk->rewardedBecameAvailable("applovin");
    w.world.step();
    EXPECT_EQ(soon.got, Got{AD_State::AD_LOAD_OK});
    EXPECT_EQ(joined.got, Got{AD_State::AD_LOAD_OK});
    EXPECT_EQ(w.iron->giftAdNetwork, "applovin");
    EXPECT_EQ(w.iron->getGiftLoaded("gift_unlock"), 1);
    // Ready already: a new load polls nothing and hears AD_LOAD_OK.
    States ready;
    w.iron->loadGift("gift_unlock", ready.cb());
    w.world.step();
    EXPECT_EQ(ready.got, Got{AD_State::AD_LOAD_OK});
    // The load named gift_unlock, but the state is read from the gift_default record, which must
    // not be left marked as loading.
    EXPECT_FALSE(w.iron->dicPLGift.find("gift_default")->isLoading);
    // 25 s outlasts the twenty-second poll of the earlier load. Had that poll survived the event,
    // its timeout would now add a second answer to soon.
    w.world.advance(25.0);
    EXPECT_EQ(soon.got.size(), 1u);
}

TEST(AdsIronGift, UnavailableEndsThePollAndTheReadiness) {
    IronWorld w;
    w.startReady();
    w.sdk->rewardedAvailable = true;
    // The event alone marks the record ready; no loadGift has to come first.
    w.sdk->rewardedBecameAvailable();  // without a request
    w.world.step();
    EXPECT_EQ(w.iron->getGiftLoaded("gift_default"), 1);
    w.sdk->rewardedUnavailable();
    w.world.step();
    EXPECT_EQ(w.iron->getGiftLoaded("gift_default"), 0);

    States cb;
    w.iron->loadGift("gift_default", cb.cb());
    w.sdk->rewardedUnavailable();
    // 0.6 s is far short of the twenty-second poll, so this failure can only come from the
    // unavailable event ending the poll early.
    w.world.advance(0.6);
    EXPECT_EQ(cb.got, Got{AD_State::AD_LOAD_FAIL});
    // The SDK's availability alone is not enough: the record must be ready too, and the other way round.
    w.sdk->rewardedAvailable = false;
    w.sdk->rewardedBecameAvailable();
    w.world.step();
    // The event has marked the record ready while the SDK's flag is false. Both the query and the
    // show must refuse.
    EXPECT_EQ(w.iron->getGiftLoaded("gift_default"), 0);
    EXPECT_FALSE(w.iron->showGift("gift_default", 0.0f, nullptr));
}

// Whether a reward was earned is settled at the close and reported just before AD_CLOSE. A show
// that fails reports AD_REWARD_FAIL and then AD_SHOW_FAIL, and the close after it adds nothing.
TEST(AdsIronGift, RewardedShowSequences) {
    struct Case {
        const char* name;
        std::vector<std::string> events;  // raised in this order after the show
        Got got;
    };
    const std::vector<Case> cases = {
        {"rewarded", {"opened", "rewarded", "closed"}, {AD_State::AD_SHOW, AD_State::AD_REWARD_OK, AD_State::AD_CLOSE}},
        {"no reward", {"opened", "closed"}, {AD_State::AD_SHOW, AD_State::AD_REWARD_FAIL, AD_State::AD_CLOSE}},
        {"reward after close", {"opened", "closed", "rewarded"},
         {AD_State::AD_SHOW, AD_State::AD_REWARD_FAIL, AD_State::AD_CLOSE}},
        {"show failed", {"failed", "closed"}, {AD_State::AD_REWARD_FAIL, AD_State::AD_SHOW_FAIL}},
        // A reward left from before the show never counts for it.
        {"stale reward", {"stale", "opened", "closed"}, {AD_State::AD_SHOW, AD_State::AD_REWARD_FAIL, AD_State::AD_CLOSE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IronWorld w;
        w.startReady();
        w.sdk->rewardedAvailable = true;
        w.sdk->rewardedBecameAvailable();
        w.world.step();
        // The stale case sends a reward before the show and checks that isRewardCom took it. The
        // show has to reset that flag, or the close would report AD_REWARD_OK for an ad that gave
        // nothing.
        if (c.events.front() == "stale") {
            w.sdk->rewardedRewarded();
            w.world.step();
            EXPECT_TRUE(w.iron->isRewardCom);
        }
        States show;
        ASSERT_TRUE(w.iron->showGift("gift_unlock", 0.0f, show.cb()));
        EXPECT_EQ(w.sdk->count("showRewardedVideo"), 1u);
        // The readiness is gone as soon as the show is accepted, before the opened event arrives.
        EXPECT_EQ(w.iron->getGiftLoaded("gift_unlock"), 0);
        for (const std::string& e : c.events) {
            if (e == "opened") w.sdk->rewardedOpened();
            if (e == "rewarded") w.sdk->rewardedRewarded();
            if (e == "closed") w.sdk->rewardedClosed();
            if (e == "failed") w.sdk->rewardedShowFailed();
            // One step for each event keeps them in separate frames. In the late reward case the
            // close is therefore fully handled before the reward comes. The "stale" entry matches
            // no branch and costs only a step.
            w.world.step();
        }
        EXPECT_EQ(show.got, c.got);
    }
}

// The ad unit decides which events are counted. isFull2 silences the interstitial but leaves the
// banner as it was, and "Banner" with a capital matches neither of those two and is counted like
// rewarded_video.
TEST(AdsIronImpression, RevenueIsPostedWithItsFieldsAndTheImpressionCounted) {
    struct Case {
        std::string adUnit;
        bool isFull2;
        std::vector<std::string> events;
    };
    const std::vector<std::string> all = {"show_ads_bn",        "show_ads_bn_nm_3",     "show_ads_total_imp",
                                          "show_ads_full_imp",  "show_ads_full_imp_3",  "show_ads_reward_imp",
                                          "show_ads_reward_imp_3"};
    const std::vector<Case> cases = {
        {"banner", false, {"show_ads_bn", "show_ads_bn_nm_3"}},
        {"banner", true, {"show_ads_bn", "show_ads_bn_nm_3"}},
        {"interstitial", false, {"show_ads_total_imp", "show_ads_full_imp", "show_ads_full_imp_3"}},
        {"interstitial", true, {}},
        {"rewarded_video", false, {"show_ads_total_imp", "show_ads_reward_imp", "show_ads_reward_imp_3"}},
        {"Banner", false, {"show_ads_total_imp", "show_ads_reward_imp", "show_ads_reward_imp_3"}},  // case-sensitive
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.adUnit + (c.isFull2 ? " second line" : ""));
        IronWorld w;
        w.startReady();
        w.iron->isFull2 = c.isFull2;
        vendor::ironsource::ImpressionData data;
        data.adUnit = c.adUnit;
        data.adNetwork = "UnityAds";
        data.instanceName = "Bidding";
        data.revenue = 0.0125;
        data.country = "de";
        data.placement = "DefaultPlacement";
        data.ab = "A";
        w.sdk->impression(data);
        w.world.step();
        EXPECT_TRUE(w.logged("ads iron imp adUnit=" + c.adUnit + " ad=A"));
        // The posted names differ from the SDK's fields: adSource carries adNetwork, adunitName
        // carries adUnit, and adformat carries instanceName, here Bidding.
        EXPECT_TRUE(w.logged("mysdk: fir logEventAdsPaidIron adunitId=KEY1, adSource=UnityAds, adunitName=" + c.adUnit +
                             ", adformat=Bidding, revenue=0.0125"));
        EXPECT_TRUE(w.logged(", countrycode=de, netplacement=DefaultPlacement"));
        EXPECT_FALSE(w.logged(kAppKey));  // the app key never appears whole
        // All seven names are checked in every case, so an event that should not be raised is
        // caught as well. The banner case expects 1 for its two names and 0 for the other five.
        // Both banner cases expect 1, so the counts must start again with each world.
        for (const std::string& name : all) {
            int expected = 0;
            for (const std::string& e : c.events) expected += e == name ? 1 : 0;
            EXPECT_EQ(eventCount(name), expected) << name;
        }
    }
}

TEST(AdsIronImpression, NoDataDoesNothingAndNoRevenuePostsNothing) {
    IronWorld w;
    w.startReady();
    // Raised on the event itself, because the data argument here has to be null.
    w.sdk->raise([](vendor::ironsource::Events& e) { e.impressionDataReady.raise(nullptr); });
    w.world.step();
    // Checked before the second impression, which writes this same text to the same log.
    EXPECT_FALSE(w.logged("ads iron imp"));
    vendor::ironsource::ImpressionData data;
    data.adUnit = "interstitial";
    w.sdk->impression(data);
    w.world.step();
    EXPECT_TRUE(w.logged("ads iron imp adUnit=interstitial no revenue"));
    EXPECT_FALSE(w.logged("logEventAdsPaidIron"));
    // Missing revenue stops only the paid event; the impression is still counted.
    EXPECT_EQ(eventCount("show_ads_full_imp_3"), 1);
}

}  // namespace
