// The ad revenue reporters against the vendor stand-ins: the attribution post at once, "ad_impression"
// a moment later, the percentage and the AdMob divisor (and their refusals), the lifetime-value sums in
// the settings store and "Daily_Ads_Revenue" at the threshold, and the reports made before the services
// are ready.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/GameObject.h"
#include "sdk/config/FIRhelper.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VendorWorld.h"

namespace {

using mygame::sdk::FIRhelper;
using mygame::sdk::PlayerPrefsBase;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Builds a running game with ready vendor services and a live FIRhelper. The settings under test
// are static and the stored sums carry over from one report to the next, so the tests set the
// values they depend on again before each case.
class AdRevenueTest : public ::testing::Test {
protected:
    // The world and the vendor services are members, so they already exist when this body runs.
    // The dispatcher is created and the services are made ready before FIRhelper, which then gets
    // ten frames to find them.
    AdRevenueTest() {
        engine::GameObject::create("MainThreadDispatcher").addComponent<mygame::sdk::MainThreadDispatcher>();
        vendors.makeReady();
        front = &engine::GameObject::create("FIRhelper").addComponent<FIRhelper>();
        world.stepFrames(10);  // the services come up
    }

    // The analytics events after `name`'s parameters, as name and text pairs, in order.
    std::vector<std::pair<std::string, Pairs>> events(std::string_view only = {}) const {
        std::vector<std::pair<std::string, Pairs>> out;
        for (const auto& r : vendors.analytics->records()) {
            // Other events are left out, so the comparisons do not depend on what else is logged.
            if (r.name != "ad_impression" && r.name != "Daily_Ads_Revenue") continue;
            if (!only.empty() && r.name != only) continue;
            Pairs params;
            // std::get throws if the parameter holds another type, so this also requires that
            // amounts are sent as text.
            for (const auto& p : r.params) params.emplace_back(p.name, std::get<std::string>(p.value));
            out.emplace_back(r.name, std::move(params));
        }
        return out;
    }
    // The attribution revenue posts since the last markPosts().
    std::vector<vendor::attribution::Record> posts() const {
        auto all = vendors.attribution->records("ad_revenue");
        // Posts are never cleared here, only skipped: with a mark of 3 and 5 records, the last two
        // are returned.
        return {all.begin() + static_cast<std::ptrdiff_t>(postsMark), all.end()};
    }
    void markPosts() { postsMark = vendors.attribution->records("ad_revenue").size(); }
    // The default of -1 tells a sum that was never stored from one that was reset to 0.
    static float sum(const char* key) { return PlayerPrefsBase::Instance().getFloat(key, -1.0f); }

    testing_support::TestWorld world;
    testing_support::VendorWorld vendors;
    FIRhelper* front = nullptr;
    size_t postsMark = 0;
};

TEST_F(AdRevenueTest, AdmobReportPostsAtOnceThenLogsImpressionAndSums) {
    struct Case {
        const char* name;
        int32_t typeAds;
        int64_t micros;
        int32_t percent;
        int64_t divide;
        int32_t toAttribution;
        float storedAdmob;  // "mem_paid_admob_ltv" before the report
        std::optional<double> posted;  // attribution revenue; none: not posted
        const char* word;
        const char* value;              // "value" of ad_impression
        std::optional<std::string> daily;  // "value" of Daily_Ads_Revenue
        float admobAfter;
    };
    // The revenue is micros * percent / 100 / divisor: 2000000 at 50 percent over 1000000 gives 1.
    // The stored sum is kept in micros after the percentage and is divided for the threshold of
    // 0.003: 2000 + 1000 = 3000 gives exactly 0.003, which logs the daily event and resets the sum
    // to 0, while 1999 + 1000 = 2999 stays stored. With the divisor 1000000000 the same 1000
    // micros are worth only 0.000001. At zero percent a revenue of 0 is still posted and logged.
    const Case cases[] = {
        {"half of 2 units", 4, 2000000, 50, 1000000, 1, 0, 1.0, "full", "1", "1", 0},
        {"below the threshold", 5, 1000, 100, 1000000000, 1, 0, 0.000001, "gift", "1e-06", std::nullopt, 1000},
        {"sum exactly at 0.003", 10, 1000, 100, 1000000, 1, 2000, 0.001, "openad", "0.001", "0.003", 0},
        {"sum just below 0.003", 0, 1000, 100, 1000000, 1, 1999, 0.001, "banner", "0.001", std::nullopt, 2999},
        {"unknown kind, no attribution post", 7, 5000, 100, 1000000, 0, 0, std::nullopt, "", "0.005", "0.005", 0},
        {"native kind, zero percent", 12, 5000, 0, 1000000, 1, 0, 0.0, "native", "0", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        markPosts();
        vendors.analytics->clear();
        world.log().clear();
        PlayerPrefsBase::Instance().setFloat("mem_paid_admob_ltv", c.storedAdmob);
        // The three sums count together towards the threshold, so the other two have to be 0 for
        // the AdMob sum alone to decide.
        PlayerPrefsBase::Instance().setFloat("mem_paid_iron_ltv", 0);
        PlayerPrefsBase::Instance().setFloat("mem_paid_max_ltv", 0);
        FIRhelper::perPostAdVa() = c.percent;
        FIRhelper::AdmobRevenewDivide() = c.divide;
        FIRhelper::isLogAdmobRevenueAppsFlyer() = c.toAttribution;

        FIRhelper::logEventAdsPaidAdmob(c.typeAds, "unit-1", 2, "EUR", c.micros);
        EXPECT_TRUE(world.log().contains("mysdk: fir logEventAdsPaidAdmob typeAds=" + std::to_string(c.typeAds) +
                                         ", adunitId=unit-1, precisionType=2, currencyCode=EUR valueMicros=" +
                                         std::to_string(c.micros)));
        const auto sent = posts();
        ASSERT_EQ(sent.size(), c.posted ? 1u : 0u);
        if (c.posted) {
            EXPECT_EQ(sent[0].name, "googleadmob");
            EXPECT_DOUBLE_EQ(*sent[0].revenue, *c.posted);
            // The attribution post carries the currency of the report, while the analytics events
            // below always say USD.
            EXPECT_EQ(sent[0].field("currency"), "EUR");
            // An ad kind without a word, such as 7, gives an empty text and does not stop the
            // report.
            EXPECT_EQ(*sent[0].values, (vendor::attribution::Values{{"ad_type", c.word}, {"ad_unit", "unit-1"}}));
        } else {
            EXPECT_TRUE(world.log().contains("mysdk: fir logEventAdsPaidAdmob not post to AF"));
        }
        EXPECT_TRUE(events().empty());  // analytics comes a moment later

        // One short advance lets the delayed analytics half run.
        world.advance(0.1);
        std::vector<std::pair<std::string, Pairs>> expected{
            {"ad_impression",
             {{"ad_platform", "admob"}, {"ad_source", "admob"}, {"ad_unit_name", "unit-1"}, {"ad_format", c.word},
              {"value", c.value}, {"currency", "USD"}}}};
        // The daily event comes after the impression, and its value is the whole sum and not just
        // this report's share.
        if (c.daily) expected.push_back({"Daily_Ads_Revenue", {{"value", *c.daily}, {"currency", "USD"}}});
        EXPECT_EQ(events(), expected);
        // Whole numbers of this size are exact in a float, so comparing for equality is sound.
        EXPECT_EQ(sum("mem_paid_admob_ltv"), c.admobAfter);
    }
}

TEST_F(AdRevenueTest, IronAndMaxReportsPostPerSourceAndShareTheSums) {
    struct Case {
        const char* name;
        bool max;
        const char* source;
        const char* lowerSource;
        int32_t secondSwitch;
        size_t postsExpected;
        float storedAdmob;  // micros with the divisor 1,000,000
        bool daily;
        float ownAfter;
    };
    // Each report is worth 0.002 at 50 percent, so 0.001. The ironSource and MAX sums are kept in
    // units and the AdMob sum in micros: 2000 stored micros over 1000000 are 0.002, and with 0.001
    // they reach the threshold of 0.003, so the daily event is logged and the source's own sum
    // returns to 0. Without them 0.001 stays stored. A source from AdMob or Google gets a second
    // post as long as its switch is on.
    const Case cases[] = {
        {"ironSource through AdMob", false, "AdMob", "admob", 1, 2, 0, false, 0.001f},
        {"ironSource, second post off", false, "AdMob", "admob", 0, 1, 0, false, 0.001f},
        {"ironSource, other network", false, "UnityAds", "unityads", 1, 1, 2000, true, 0},
        {"MAX through google", true, "Google_Bidding", "google_bidding", 1, 2, 0, false, 0.001f},
        {"MAX, other network, AdMob sum crosses", true, "Mintegral", "mintegral", 1, 1, 2000, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        markPosts();
        vendors.analytics->clear();
        // Emptied for each case, since a 0.001 left over from the case before would count towards
        // the next threshold.
        for (const char* key : {"mem_paid_iron_ltv", "mem_paid_max_ltv"}) PlayerPrefsBase::Instance().setFloat(key, 0);
        PlayerPrefsBase::Instance().setFloat("mem_paid_admob_ltv", c.storedAdmob);
        FIRhelper::perPostAdVa() = 50;
        FIRhelper::AdmobRevenewDivide() = 1000000;
        FIRhelper::isLogAdmobRevenueAppsFlyerinMe() = c.secondSwitch;

        // The two reporters take the ad unit and the source in opposite order: the unit comes
        // first for MAX, the source first for ironSource.
        if (c.max) FIRhelper::logEventAdsPaidMax("app-1", "unit-9", c.source, "INTER", 0.002, "de", "pl");
        else FIRhelper::logEventAdsPaidIron("app-1", c.source, "unit-9", "INTER", 0.002, "de", "pl");

        const auto sent = posts();
        ASSERT_EQ(sent.size(), c.postsExpected);
        const std::string typeWord = c.max ? "INTER" : "unit-9";
        // The source name is posted in lower case, whatever case the report used.
        EXPECT_EQ(sent[0].name, c.lowerSource);
        EXPECT_DOUBLE_EQ(*sent[0].revenue, 0.001);
        EXPECT_EQ(sent[0].field("currency"), "USD");
        EXPECT_EQ(*sent[0].values, (vendor::attribution::Values{
                                       {"ad_type", typeWord}, {"ad_unit", "app-1"}, {"country", "de"}, {"placement", "pl"}}));
        // The second post repeats the report under the AdMob name, without country and placement.
        if (sent.size() == 2) {
            EXPECT_EQ(sent[1].name, "googleadmob");
            EXPECT_EQ(*sent[1].values, (vendor::attribution::Values{{"ad_type", typeWord}, {"ad_unit", "app-1"}}));
        }

        world.advance(0.1);
        const auto impressions = events("ad_impression");
        ASSERT_EQ(impressions.size(), 1u);
        EXPECT_EQ(impressions[0].second,
                  (Pairs{{"ad_platform", c.max ? "AppLovin" : "ironSource"}, {"ad_source", "app-1"},
                         {"ad_unit_name", "unit-9"}, {"ad_format", "INTER"}, {"value", "0.001"},
                         {"currency", "USD"}}));
        EXPECT_EQ(events("Daily_Ads_Revenue").size(), c.daily ? 1u : 0u);
        EXPECT_EQ(sum(c.max ? "mem_paid_max_ltv" : "mem_paid_iron_ltv"), c.ownAfter);
        // The sum of the other mediation stays untouched: each reporter adds only to its own.
        EXPECT_EQ(sum(c.max ? "mem_paid_iron_ltv" : "mem_paid_max_ltv"), 0.0f);
    }
}

TEST_F(AdRevenueTest, ReportsBeforeTheServicesWaitThreeSecondsAndFailedPostsGoOn) {
    FIRhelper::AdmobRevenewDivide() = 1000000;
    // Not ready at the report; ready (or not) by the time the 3 s are over.
    for (bool readyInTime : {false, true}) {
        SCOPED_TRACE(readyInTime ? "ready in time" : "still not ready");
        vendors.analytics->clear();
        PlayerPrefsBase::Instance().setFloat("mem_paid_admob_ltv", 0);
        // Makes the services look unready at the moment of the report, which starts the wait of 3
        // s.
        front->statusInitFir = 0;
        FIRhelper::logEventAdsPaidAdmob(4, "unit-1", 0, "USD", 1000);
        world.advance(1.0);
        // Becoming ready after 1 s does not release the report early: at 2.5 s there is still
        // nothing, and at 3.5 s the wait is over.
        if (readyInTime) front->statusInitFir = 1;
        world.advance(1.5);
        EXPECT_TRUE(events().empty());
        world.advance(1.0);
        // Set only after the wait has run out. In the first round this comes too late: the report
        // has been dropped, and neither an event nor a sum appears.
        front->statusInitFir = 1;
        EXPECT_EQ(events("ad_impression").size(), readyInTime ? 1u : 0u);
        EXPECT_EQ(sum("mem_paid_admob_ltv"), readyInTime ? 1000.0f : 0.0f);
    }

    // Without the attribution service the post fails with a log line and analytics still hears of it.
    vendors.analytics->clear();
    vendors.attributionInstalled.uninstall();
    FIRhelper::logEventAdsPaidAdmob(4, "unit-1", 0, "USD", 1000);
    FIRhelper::logEventAdsPaidIron("app-1", "AdMob", "unit-9", "INTER", 0.002, "de", "pl");
    EXPECT_TRUE(world.log().contains("mysdk: fir logEventAdsPaidAdmob post to AF Exception=no attribution service"));
    // The ironSource report through AdMob makes two posts, and each fails with its own line, so
    // the first failure does not prevent the second attempt.
    EXPECT_EQ(world.log().containing("mysdk: fir logEventAdsPaidIron post to AF Exception=").size(), 2u);
    world.advance(0.1);
    EXPECT_EQ(events("ad_impression").size(), 2u);

    // Without a live front only the attribution half happens.
    vendors.analytics->clear();
    engine::destroy(front->gameObject());
    // Gives the destroyed object a frame to go away before the next report.
    world.stepFrames(1);
    FIRhelper::logEventAdsPaidAdmob(4, "unit-1", 0, "USD", 1000);
    // Longer than the wait of 3 s, so a report that was merely delayed would show up.
    world.advance(5.0);
    EXPECT_TRUE(events().empty());
}

TEST_F(AdRevenueTest, RemotePercentageAndDivisorAreStoredOrRefused) {
    struct Case {
        int64_t value;
        bool accepted;
    };
    // A divisor has to be positive, which also rules out dividing by zero, and it must fit the
    // 32-bit setting: 3000000000 is above 2147483647 and is refused.
    const Case divides[] = {{1, true}, {1000000, true}, {0, false}, {-5, false}, {3000000000LL, false}};
    for (const Case& c : divides) {
        SCOPED_TRACE(c.value);
        world.log().clear();
        FIRhelper::AdmobRevenewDivide() = 777;
        EXPECT_EQ(FIRhelper::applyAdmobRevenueDivide(c.value), c.accepted);
        EXPECT_EQ(FIRhelper::AdmobRevenewDivide(), c.accepted ? c.value : 777);
        // The default of 777 stands in while nothing has been stored, so a refusal reads as 777
        // whether the key is missing or was set back below.
        EXPECT_EQ(PlayerPrefsBase::Instance().getInt("ad_va_divide", 777), c.accepted ? c.value : 777);
        EXPECT_EQ(world.log().contains("mysdk: fir remote ad_va_divide=" + std::to_string(c.value) + " refused, kept 777"),
                  !c.accepted);
        PlayerPrefsBase::Instance().setInt("ad_va_divide", 777);
    }
    // 0 is allowed and so is more than 100, which raises the reported revenue; only the negative
    // value is refused.
    const Case percents[] = {{0, true}, {50, true}, {250, true}, {-1, false}};
    for (const Case& c : percents) {
        SCOPED_TRACE(c.value);
        world.log().clear();
        FIRhelper::perPostAdVa() = 100;
        // Stored beforehand so that a refusal can be seen to leave it alone; the check below reads
        // with the default 0, which would reveal a lost key.
        PlayerPrefsBase::Instance().setInt("mem_va_of_ad_postfir", 100);
        EXPECT_EQ(FIRhelper::applyPostPercent(c.value), c.accepted);
        EXPECT_EQ(FIRhelper::perPostAdVa(), c.accepted ? c.value : 100);
        EXPECT_EQ(PlayerPrefsBase::Instance().getInt("mem_va_of_ad_postfir", 0), c.accepted ? c.value : 100);
        EXPECT_EQ(world.log().contains("mysdk: fir remote cf_per_post_adva=" + std::to_string(c.value) + " refused, kept 100"),
                  !c.accepted);
    }
}

}  // namespace
