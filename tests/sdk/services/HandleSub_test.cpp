// Subscription rewards and the daily rewards of consumables with a period, counted in day numbers of
// the network time, with the ad-removal flags' subscription bit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/sdk/services/InappWorld.h"

namespace {

using namespace inapp_testing;
using mygame::sdk::SubResultOb;

// The periods are kept at two or three days so a test can run past the last reward. Of the two
// default subscriptions only vip has a removeads value, so plain can stand for an active one that
// leaves ads on. The "vn" packages use ids of their own, which shows from a reward's id alone
// which country's list it came from.
constexpr const char* kCatalogue = R"({
  "default": {
    "consum": [{"id": "pass", "pkg": "p.pass", "price": "1", "period": 3}],
    "sub": [{"id": "vip", "pkg": "p.vip", "price": "1", "period": 3, "receiver": {"removeads": 4}},
            {"id": "plain", "pkg": "p.plain", "price": "1", "period": 2}]
  },
  "vn": {
    "consum": [{"id": "vn_pass", "pkg": "p.vnpass", "price": "1", "period": 2}],
    "sub": [{"id": "vn_sub", "pkg": "p.vn", "price": "1", "period": 2}]
  }
})";

constexpr int64_t kHour = 3'600'000;
// Both start times lie shortly before midnight UTC, so a small step crosses into a new year. This
// one is 82,800,000 ms into day 20088, and one kHour more is exactly 20089 * 86,400,000.
constexpr int64_t kLeapNewYearsEve = 1735686000000;  // 2024-12-31T23:00:00Z, day number 20088
constexpr int64_t kNewYearsEve = 1767218400000;      // 2025-12-31T22:00:00Z, day number 20453

// Integer division drops the time of day, so two times share a day number exactly when they fall
// on the same UTC date: 23:00 on 2024-12-31 and 23:59 both give 20088, and midnight gives 20089.
int32_t dayOf(int64_t millis) { return static_cast<int32_t>(millis / kDayMillis); }

// A bought subscription as the store writes it: status 1, bought and last rewarded at `bought`.
void storeSubscription(InappWorld& w, const std::string& id, int64_t boughtMillis, int days) {
    // The record is kept in seconds while the tests' clocks run in milliseconds, hence the
    // division here.
    const int64_t s = boughtMillis / 1000;
    w.prefs().setInt(id + "_status", 1);
    w.prefs().setInt(id + "_countRcv", 0);
    // The three parts are purchase, end of term and last reward. With 30 days the end lies
    // 2,592,000 seconds after the purchase. This term is separate from the catalogue's period,
    // which limits the number of rewards.
    w.prefs().setString(id + "_date", std::to_string(s) + "," + std::to_string(s + days * 86'400) + "," + std::to_string(s));
}

// The reward number is the day's distance from the purchase day plus one, not a count of rewards
// given. Bought on day 20088 with period 3, days 20088, 20089 and 20090 give 1, 2 and 3, and day
// 20091 is past the end.
TEST(HandleSubDays, AConsumableWithAPeriodGivesOneRewardPerDayNumberAcrossAYearsEnd) {
    // The device clock stays put: only the network time decides the day.
    struct Check {
        int64_t networkMillis;
        std::vector<std::string> rewards;  // raised by this check
        const char* line;                  // a log line it writes
    };
    // In the first case the checks fall at 23:30, 23:45, 00:01, noon on 2 January and midnight on
    // 3 January. In the second, the check one millisecond into 2 January is day 20090, so it
    // raises pass:3 and reward 2 is lost.
    struct Case {
        const char* name;
        std::vector<Check> checks;
    } cases[] = {
        {"every day",
         {{kLeapNewYearsEve + kHour / 2, {"pass:1"}, "rcv day=0"},
          {kLeapNewYearsEve + kHour * 3 / 4, {}, "has rcv"},
          {kLeapNewYearsEve + kHour + 60'000, {"pass:2"}, "rcv day=1"},  // 1 January: a day of its own
          {kLeapNewYearsEve + kHour + kDayMillis * 3 / 2, {"pass:3"}, "rcv day=2"},
          {kLeapNewYearsEve + kHour + kDayMillis * 2, {}, "out of date"}}},
        {"a day without a check gives nothing later",
         {{kLeapNewYearsEve + kHour / 2, {"pass:1"}, "rcv day=0"},
          {kLeapNewYearsEve + kHour + kDayMillis + 1, {"pass:3"}, "rcv day=2"}}},
    };
    for (const Case& c : cases) {
        InappWorld w(kLeapNewYearsEve);
        w.writeCatalogue(kCatalogue);
        // The purchase is planted as a stored day number before start, so no store is needed;
        // 20088 is the day of kLeapNewYearsEve.
        w.prefs().setInt("iap_pass_daypur", 20088);
        w.start();
        Rewards rewards(InappHelper::FakeSubDailyCallback);
        for (const Check& check : c.checks) {
            // Both records are emptied before each check, so a reward or log line left by an
            // earlier check can't satisfy this one.
            rewards.seen.clear();
            w.world.log().clear();
            w.front->setOnlineTime(check.networkMillis);
            w.front->checkFakeSub();
            EXPECT_EQ(rewards.seen, check.rewards) << c.name << " at " << check.networkMillis;
            EXPECT_TRUE(w.world.log().contains(check.line)) << c.name << " " << check.line;
        }
        // Only this case runs on to the "out of date" check. That check clears the purchase day to
        // 0, which ends the pass, while the number of the last reward, 3, stays stored.
        if (std::string(c.name) == "every day") {
            EXPECT_EQ(w.prefs().getInt("iap_pass_daypur", -1), 0);
            EXPECT_EQ(w.front->GetPurchaseDate("pass"), 0);
            EXPECT_EQ(w.prefs().getInt("iap_pass_dayrcv", 0), 3);
        }
    }
}

// A stored purchase day can lie ahead of the network day, here by two. The distance is then
// negative, and the purchase has to be kept for later instead of being treated as expired or
// rewarded.
TEST(HandleSubDays, APurchaseDayAfterTodayGivesNothingYet) {
    InappWorld w;
    w.writeCatalogue(kCatalogue);
    const int32_t today = dayOf(w.world.clock().utcMillis());
    w.prefs().setInt("iap_pass_daypur", today + 2);
    w.start();
    Rewards rewards(InappHelper::FakeSubDailyCallback);
    w.front->setOnlineTime(w.world.clock().utcMillis());
    w.front->checkFakeSub();
    EXPECT_TRUE(rewards.seen.empty());
    EXPECT_TRUE(w.world.log().contains("mysdk: IAP checkFakeSub pack:pass daybuy=" + std::to_string(today + 2) + " not yet"));
    // The purchase day must survive the check, or the pass would be lost before its first day
    // arrives.
    EXPECT_EQ(w.prefs().getInt("iap_pass_daypur", 0), today + 2);
    EXPECT_EQ(w.prefs().getInt("iap_pass_dayrcvpur", 0), 0);
}

TEST(HandleSubDays, TheNetworkTimeIsAskedAtMostFourTimesAndTheCountResetsOnSuccess) {
    InappWorld w;
    w.writeCatalogue(kCatalogue);
    w.prefs().setInt("iap_pass_daypur", dayOf(w.world.clock().utcMillis()));
    w.start();
    Rewards rewards(InappHelper::FakeSubDailyCallback);
    EXPECT_EQ(w.asked, 1);
    EXPECT_EQ(w.front->timeOnlineMinutes(), -1);
    // Start has already asked once. Six retry intervals leave room for more requests than the
    // limit allows, so equality with the limit shows that the retries stop by themselves.
    w.world.advance(InappHelper::kRetryCheckFakeSubSeconds * 6, 10);
    EXPECT_EQ(w.asked, InappHelper::kMaxTryCheckFakeSub);
    EXPECT_EQ(w.front->countTryCheckFakeSub, InappHelper::kMaxTryCheckFakeSub);
    EXPECT_TRUE(rewards.seen.empty());

    w.timeOk = true;
    w.timeMillis = w.world.clock().utcMillis();
    // A direct call still asks after the automatic retries have run out. Its successful answer
    // sets the count back to 0 and hands out the reward that was due in the meantime.
    w.front->checkTime4FakeSub();
    EXPECT_EQ(w.front->countTryCheckFakeSub, 0);
    EXPECT_EQ(rewards.seen, std::vector<std::string>{"pass:1"});
    // The time is kept in whole minutes, so the expected value is the answer's milliseconds
    // divided by 60,000; -1 stands for a time not yet known.
    EXPECT_EQ(w.front->timeOnlineMinutes(), w.timeMillis / 60'000);
}

// The purchase is one hour old and falls on the same day number as the start, 20453, and the
// record names that day as last rewarded. Status 1 still brings the first reward at once; after it
// the status is 2 and the day number decides.
TEST(HandleSubRewards, AFirstRewardThenOneADayUntilThePeriodIsUsedUp) {
    InappWorld w(kNewYearsEve);
    w.writeCatalogue(kCatalogue);
    storeSubscription(w, "vip", kNewYearsEve - kHour, 30);
    // The listener has to exist before start, because the network time is answered during start
    // and the first reward is raised from there.
    Rewards rewards(InappHelper::SubCallback);
    w.timeOk = true;
    w.timeMillis = kNewYearsEve;
    w.start();
    EXPECT_EQ(rewards.seen, std::vector<std::string>{"vip:1"});
    EXPECT_EQ(w.prefs().getInt("vip_status", 0), 2);
    w.book->checkHandSub();  // the same day: nothing more
    EXPECT_EQ(rewards.seen.size(), 1u);

    // Device minutes since the read count on the network time: 2026-01-01, 02, 03.
    for (const char* expected : {"vip:2", "vip:3"}) {
        w.world.clock().advanceMillis(kDayMillis);
        // The network time is not asked again: moving the device clock by a day is enough to make
        // the next reward due.
        w.book->checkHandSub();
        EXPECT_EQ(rewards.seen.back(), expected);
    }
    EXPECT_EQ(w.prefs().getInt("vip_status", -1), 0);  // used up after 3 rewards
    EXPECT_EQ(w.prefs().getInt("vip_countRcv", 0), 3);
    w.world.clock().advanceMillis(kDayMillis);
    // The book is rebuilt from the stored record before the last check, so this also shows that a
    // used-up subscription stays used up after loading. The stored term of 30 days is still
    // running; the three rewards of the catalogue's period end it.
    w.book->CheckHasSubscription();
    w.book->checkHandSub();
    EXPECT_EQ(rewards.seen.size(), 3u);
    EXPECT_FALSE(w.book->hasSub("vip"));
}

// Status and reward day may be written only once someone has received the reward. Written without
// a listener, they would mark it as given and the player would never get it.
TEST(HandleSubRewards, WithoutAListenerNothingIsStoredAndTheRewardStaysDue) {
    InappWorld w;
    w.writeCatalogue(kCatalogue);
    const int64_t now = w.world.clock().utcMillis();
    storeSubscription(w, "vip", now, 30);
    w.prefs().setInt("iap_pass_daypur", dayOf(now));
    w.timeOk = true;
    w.timeMillis = now;
    w.start();
    EXPECT_EQ(w.prefs().getInt("vip_status", 0), 1);
    EXPECT_EQ(w.prefs().getInt("iap_pass_dayrcvpur", 0), 0);
    EXPECT_TRUE(w.world.log().contains("mysdk: inapp HandleSub handleFirstSub: vip no listener, the reward stays due"));
    EXPECT_TRUE(w.world.log().contains("no listener, the reward stays due"));

    Rewards subs(InappHelper::SubCallback);
    Rewards daily(InappHelper::FakeSubDailyCallback);
    // One answered time request serves both kinds of reward, the subscription's and the
    // consumable's, so both listeners are attached before this call.
    w.front->checkTime4FakeSub();
    EXPECT_EQ(subs.seen, std::vector<std::string>{"vip:1"});
    EXPECT_EQ(daily.seen, std::vector<std::string>{"pass:1"});
}

// The current list holds one country's packages only. If rewards were looked up there, a player
// whose country code changed would lose what was bought under the old one.
TEST(HandleSubBook, EveryCountrysPackagesAreWalkedSoACountryChangeKeepsWhatWasBought) {
    InappWorld w;
    w.writeCatalogue(kCatalogue);
    const int64_t now = w.world.clock().utcMillis();
    w.prefs().setString("mem_countryCode", "us");  // bought while the player was in "vn"
    storeSubscription(w, "vn_sub", now, 30);
    w.prefs().setInt("iap_vn_pass_daypur", dayOf(now));
    Rewards subs(InappHelper::SubCallback);
    Rewards daily(InappHelper::FakeSubDailyCallback);
    w.timeOk = true;
    w.timeMillis = now;
    w.start();
    // "us" is not in the catalogue, so the current packages are the default ones, and the two vn
    // rewards below can't have come from the current list.
    EXPECT_EQ(w.front->listCurr.countryCode, "default");
    EXPECT_TRUE(w.book->hasSub("vn_sub"));
    EXPECT_EQ(subs.seen, std::vector<std::string>{"vn_sub:1"});
    EXPECT_EQ(daily.seen, std::vector<std::string>{"vn_pass:1"});
}

// The stored value 5 is 4 + 1. Clearing the subscription's 4 leaves 1, so ad removal gained in
// another way survives; vip carries removeads 4 and keeps the 5.
TEST(HandleSubBook, TheSubscriptionAdRemovalBitIsClearedWhenNoActiveSubscriptionRemovesAds) {
    struct Case {
        const char* active;  // the subscription bought, or none
        int32_t bitsAfter;
    } cases[] = {{nullptr, 1}, {"plain", 1}, {"vip", 5}};
    for (const Case& c : cases) {
        InappWorld w;
        w.writeCatalogue(kCatalogue);
        w.prefs().setInt("key_mem_rm_ads", 5);
        // The record is stored before start because the book is built from the preferences during
        // start, and the flags are checked against that book.
        if (c.active) storeSubscription(w, c.active, w.world.clock().utcMillis(), 30);
        w.start();
        EXPECT_EQ(w.prefs().getInt("key_mem_rm_ads", 0), c.bitsAfter) << (c.active ? c.active : "none");
    }
    // Before the book is built the check changes nothing.
    InappWorld w;
    w.prefs().setInt("key_mem_rm_ads", 5);
    // This component never had CheckHasSubscription called, so it doesn't know yet whether a
    // subscription is active. Clearing the bit now could take ad removal from a paying player.
    HandleSub& alone = engine::GameObject::create("book").addComponent<HandleSub>();
    alone.checkHasSubContainRemoveAds();
    EXPECT_EQ(w.prefs().getInt("key_mem_rm_ads", 0), 5);
    EXPECT_TRUE(w.world.log().contains("checkHasSubContainRemoveAds waits for CheckHasSubscription"));
}

// A date text that isn't three whole numbers resets the record: status and count go to 0 and both
// dates to the given time. The planted status 1 and count 2 show that neither survives from the
// preferences.
TEST(HandleSubBook, AMalformedOrExpiredRecordIsNoSubscription) {
    InappWorld w;
    w.writeCatalogue(kCatalogue);
    w.start();
    const int64_t now = w.world.clock().utcMillis() / 1000;
    struct Case {
        const char* date;
        // The log line tells two kinds of bad text apart. The entries of up to three characters
        // expect "loadData 2", the longer ones "loadData 1", whether their parts are no numbers,
        // too few or too many.
        const char* line;
    } cases[] = {{"abc,def,ghi", "loadData 1 vip"}, {"11,22", "loadData 1 vip"}, {"1,2", "loadData 2 vip"}, {"1,2,3,4", "loadData 1 vip"},
                 {"12", "loadData 2 vip"}, {"", "loadData 2 vip"}};
    for (const Case& c : cases) {
        w.world.log().clear();
        w.prefs().setInt("vip_status", 1);
        w.prefs().setInt("vip_countRcv", 2);
        w.prefs().setString("vip_date", c.date);
        SubResultOb record("vip", nullptr, 0);
        record.loadData(now);
        EXPECT_EQ(record.statusSub, 0) << c.date;
        EXPECT_EQ(record.countRcv, 0) << c.date;
        EXPECT_EQ(record.purchaseDate, now) << c.date;
        EXPECT_EQ(record.dayDailyRcv, now) << c.date;
        EXPECT_TRUE(w.world.log().contains(c.line)) << c.date;
        w.book->CheckHasSubscription();
        EXPECT_FALSE(w.book->hasSub("vip")) << c.date;
    }
    // Expired at load: status 0, stored.
    storeSubscription(w, "vip", (now - 31 * 86'400) * 1000, 30);
    // Bought 31 days ago for 30 days, the term ended 86,400 seconds before now. The record is well
    // formed, so only the comparison with the current time ends it.
    w.book->CheckHasSubscription();
    EXPECT_FALSE(w.book->hasSub("vip"));
    EXPECT_EQ(w.prefs().getInt("vip_status", -1), 0);
}

TEST(HandleSubBook, HasSubNeedsAStatusAboveZeroAndBuyingASubscriptionNeedsABook) {
    {
        InappWorld w;
        w.writeCatalogue(kCatalogue);
        w.start();
        SubResultOb done("vip", nullptr, 0);
        // The record is put into the book directly with its initial status, so the id is present
        // but not active. Being listed is not enough for hasSub, and isExpired answers true both
        // for this record and for an id the book doesn't hold.
        w.book->listSubs.insert_or_assign("vip", done);
        EXPECT_FALSE(w.book->hasSub("vip"));
        EXPECT_TRUE(w.book->isExpired("vip"));
        EXPECT_TRUE(w.book->isExpired("nothing"));
    }
    // The first world ends with the block above, so the two never exist at once. Here the front is
    // created by hand instead of through start, which leaves it without a book.
    InappWorld bare;
    bare.writeCatalogue(kCatalogue);
    InappHelper& front = engine::GameObject::create("front").addComponent<InappHelper>();
    bare.world.step();
    EXPECT_FALSE(front.BuySubscription("vip", "shop", nullptr));
    EXPECT_TRUE(bare.world.log().contains("mysdk: IAP err BuySubscription vip: no subscription book"));
    // The refusal comes before the place of purchase is noted, so a failed request leaves no trace
    // in buyWhere.
    EXPECT_EQ(front.buyWhere, "");
}

TEST(HandleSubBook, TheNetworkTimeIsUnknownUntilAboveZero) {
    // The start is moved by half a day because the check of a reward one minute old below needs
    // both times to fall on the same day number.
    InappWorld w(testing_support::TestWorld::kDefaultStartMillis + 12 * kHour);
    w.writeCatalogue(kCatalogue);
    storeSubscription(w, "vip", w.world.clock().utcMillis(), 30);
    Rewards subs(InappHelper::SubCallback);
    w.start();
    EXPECT_EQ(w.front->timeOnlineMinutes(), -1);
    EXPECT_FALSE(w.front->networkNowSeconds());
    // A last reward at second 0 is long past, yet nothing is due while the network time is
    // unknown; the device clock is not used in its place.
    EXPECT_FALSE(w.book->isRcvSubOfDay(0));
    // A time of 0 counts as no answer. Taken as real it would be day number 0, before any
    // purchase.
    w.front->setOnlineTime(0);
    EXPECT_FALSE(w.front->networkNowSeconds());
    w.book->checkHandSub();
    EXPECT_TRUE(w.world.log().contains("mysdk: inapp HandleSub checkHandSub waits for the network time"));
    EXPECT_TRUE(subs.seen.empty());
    EXPECT_TRUE(w.book->hasSub("vip"));  // the book itself needs no network time

    w.front->setOnlineTime(w.world.clock().utcMillis());
    ASSERT_TRUE(w.front->networkNowSeconds());
    // The argument is the second of the last reward. One day earlier is another day number, so a
    // reward is due; 60 seconds earlier is the same day, so none is.
    EXPECT_TRUE(w.book->isRcvSubOfDay(w.world.clock().utcMillis() / 1000 - 86'400));
    EXPECT_FALSE(w.book->isRcvSubOfDay(w.world.clock().utcMillis() / 1000 - 60));
    w.book->checkHandSub();
    EXPECT_EQ(subs.seen, std::vector<std::string>{"vip:1"});
}

}  // namespace
