// The ad manager's remove-ads entitlement: the stored removal bits and what each query answers, grants
// and their 64-bit limits, the timed removal's expiry on scaled time, the subscription's end, the
// network-timed removal and its network-time retries, the no-ads window, the configuration's format
// switches and the ad-view milestone events. Device time comes from the scripted Java side and follows
// the world's clock; what the Java side is told about open ads is read from its call log.
#include "ads/orchestration/AdsHelper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/android/Java.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/Time.h"
#include "sdk/config/FIRhelper.h"
#include "sdk/core/AdsProcessCB.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SDKManager.h"
#include "tests/ads/orchestration/RecordingAdsHelper.h"
#include "tests/support/ScriptedJava.h"
#include "tests/support/TestWorld.h"

namespace {

using mygame::sdk::AdsHelper;
using mygame::sdk::FIRhelper;
using mygame::sdk::PlayerPrefsBase;
using mygame::sdk::SDKManager;
using testing_support::JavaCallKind;
using Strings = std::vector<std::string>;

// Timed grants are stored in seconds and the network-timed removal and no-ads window in minutes,
// hence one constant for each unit. Both are cut down to whole units.
constexpr int64_t kStartSeconds = testing_support::TestWorld::kDefaultStartMillis / 1000;
constexpr int64_t kStartMinutes = testing_support::TestWorld::kDefaultStartMillis / 60000;
// Every network-time request in this suite fails and logs this line, so counting the lines counts
// the requests.
constexpr const char* kTimeRequest = "ApiManager getTimeOnline timeout=0 failed: no backend client";

using HidingManager = testing_support::HidingAdsHelper;

// Each test starts with an empty world and no manager. Tests create the manager themselves, since
// what is stored before its creation decides what it loads.
class RemoveAdsTest : public ::testing::Test {
protected:
    RemoveAdsTest() {
        // The lambda reads the clock at each call, so moving the world's clock moves the device
        // time that the manager sees. It is registered before any manager exists because creation
        // may already ask for the time.
        java.answerWith("mygame.plugin.util.TimeUtil", "getTimeLocal",
                        [this](const testing_support::JavaCall&) { return android::JavaValue(world.clock().utcMillis()); });
    }

    // A restart of the app with an empty store and the clock back at the world's start.
    void freshStart() {
        // Used between the cases of one test. The clock is set back because earlier cases may have
        // moved it, and the Java calls and log are cleared last so that nothing from the restart
        // is counted.
        world.restart();
        world.clock().setUtcMillis(testing_support::TestWorld::kDefaultStartMillis);
        engine::PlayerPrefs::deleteAll();
        java.clearCalls();
        world.log().clear();
    }

    HidingManager& makeManager() { return engine::GameObject::create("AdsHelper").addComponent<HidingManager>(); }

    static int32_t stored(const char* key) { return PlayerPrefsBase::Instance().getInt(key, 0); }
    static void store(const char* key, int32_t value) { PlayerPrefsBase::Instance().setInt(key, value); }

    // The values the Java side was told through setRemoveAds4OpenAds, in order.
    std::vector<int32_t> openAdsTold() const {
        std::vector<int32_t> out;
        // Only static calls of that name count, and the value told is the last argument.
        for (const auto& call : java.calls())
            if (call.kind == JavaCallKind::Static && call.member == "setRemoveAds4OpenAds")
                out.push_back(std::get<int32_t>(call.args.back()));
        return out;
    }

    // Reads the names of the events still waiting in the queue. Nothing here empties it, so the
    // list grows over the cases of a test.
    static Strings events() {
        Strings out;
        for (const auto& queued : FIRhelper::listWaitLog()) out.push_back(queued.nameevent);
        return out;
    }

    testing_support::TestWorld world;
    testing_support::ScriptedJava java;
};

// ---- The removal bits ----

TEST_F(RemoveAdsTest, BitsAnswerTheQueriesAndTheSubscriptionsEndClearsOnlyItsBit) {
    struct Case {
        int32_t bits;
        bool removed, removedWithGift, removedFlag2;  // isRemoveAds(0), (1), (2)
        int32_t afterSub;
        std::vector<int32_t> toldAfterSub;
    };
    // Queries 0 and 2 answer true for each of the bits 1, 2, 4 and 8, query 1 only for 2 or 4.
    // Ending the subscription clears bit 4: 15 becomes 11, 5 becomes 1. Java is told 0 only when
    // no bit is left, as for 4, and also when none was set to begin with.
    const std::vector<Case> cases = {
        {0, false, false, false, 0, {0}},  {1, true, false, true, 1, {}},  {2, true, true, true, 2, {}},
        {4, true, true, true, 0, {0}},     {8, true, false, true, 8, {}},  {5, true, true, true, 1, {}},
        {12, true, true, true, 8, {}},     {15, true, true, true, 11, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("bits " + std::to_string(c.bits));
        // No manager is created in this test: the static queries and the reset work from the
        // stored value alone.
        store("key_mem_rm_ads", c.bits);
        EXPECT_EQ(AdsHelper::isRemoveAds(0), c.removed);
        EXPECT_EQ(AdsHelper::isRemoveAds(1), c.removedWithGift);
        EXPECT_EQ(AdsHelper::isRemoveAds(2), c.removedFlag2);
        java.clearCalls();
        world.log().clear();
        AdsHelper::resetAdsSub();
        EXPECT_EQ(stored("key_mem_rm_ads"), c.afterSub);
        EXPECT_EQ(openAdsTold(), c.toldAfterSub);
        EXPECT_TRUE(world.log().contains("mysdk: ads helper rmads resetAdsSub"));
    }
}

TEST_F(RemoveAdsTest, CreationLoadsTheTimedRemovalAndTellsTheJavaSideWhetherAdsAreRemoved) {
    struct Case {
        int32_t bits, hours, start;
        std::vector<int32_t> told;
        int32_t flagTimeRmAd, timeRmAd;
    };
    // The stored length is in hours and the loaded one in seconds: 24 * 3600 = 86,400. Any removal
    // bit makes creation tell Java 1, but the timed fields are filled only when bit 8 is set.
    const std::vector<Case> cases = {
        {0, 0, 0, {0}, 0, 0},
        {1, 0, 0, {1}, 0, 0},
        {8, 24, 1'767'000'000, {1}, 1'767'000'000, 86'400},
        {1, 24, 1'767'000'000, {1}, 0, 0},  // a stored length without bit 8 is not a running removal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("bits " + std::to_string(c.bits));
        freshStart();
        java.clearCalls();
        // The store must be filled before makeManager(), because the manager reads these keys
        // while it is being created.
        store("key_mem_rm_ads", c.bits);
        store("key_mem_rm_time_ads", c.hours);
        store("key_mem_rm_timebuy_ads", c.start);
        HidingManager& manager = makeManager();
        EXPECT_EQ(openAdsTold(), c.told);
        EXPECT_EQ(manager.flagTimeRmAd, c.flagTimeRmAd);
        EXPECT_EQ(manager.timeRmAd, c.timeRmAd);
    }
}

TEST_F(RemoveAdsTest, GrantsStoreTheirBitsAndATimedGrantItsStartAndLength) {
    struct Case {
        const char* name;
        int32_t before, flag, hours, timeBuy;
        int32_t bits, storedHours, storedStart;  // afterwards
        int32_t flagTimeRmAd, timeRmAd;
        bool granted;  // Java told 1 and every banner hidden
    };
    // The settings store holds 32-bit integers, so the start is compared as int32_t seconds.
    const int32_t now = static_cast<int32_t>(kStartSeconds);
    // Bits are or-ed in: 4 with flag 1 gives 5, and 2 with a timed grant gives 2 | 8 = 10. A
    // positive hour count replaces the flag by bit 8. The limit of 87,600 hours is 315,360,000
    // seconds, which still fits 32 bits, while 2,147,483,647 hours would not.
    const std::vector<Case> cases = {
        {"flag 0 changes nothing", 0, 0, 24, 0, 0, 0, 0, 0, 0, false},
        {"a negative flag changes nothing", 1, -1, 0, 0, 1, 0, 0, 0, 0, false},
        {"flag 2 removes rewarded ads too", 0, 2, 0, 0, 2, 0, 0, 0, 0, true},
        {"bits only grow", 4, 1, 0, 0, 5, 0, 0, 0, 0, true},
        {"a timed grant sets bit 8, not its flag, from now", 0, 1, 24, 0, 8, 24, now, now, 86'400, true},
        {"a start of 9999 or less is now", 2, 1, 1, 9999, 10, 1, now, now, 3600, true},
        {"a given start is kept", 0, 1, 2, 1'700'000'000, 8, 2, 1'700'000'000, 1'700'000'000, 7200, true},
        {"ten years is the longest grant", 0, 1, 87'600, 0, 8, 87'600, now, now, 315'360'000, true},
        {"a longer grant is refused", 1, 1, 87'601, 0, 1, 0, 0, 0, 0, false},
        {"an hour count that overflows seconds is refused", 0, 1, 2'147'483'647, 0, 0, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshStart();
        store("key_mem_rm_ads", c.before);
        HidingManager& manager = makeManager();
        // Creating the manager already tells Java a value, so the calls are cleared after it and
        // only those of the grant remain.
        java.clearCalls();
        world.log().clear();
        AdsHelper::setRemoveAds(c.flag, c.hours, c.timeBuy);
        // The line is written with the arguments as given, for refused and ignored grants as well.
        EXPECT_TRUE(world.log().contains("mysdk: ads helper rmads setRemoveAds flag=" + std::to_string(c.flag) +
                                         "-time=" + std::to_string(c.hours) + "-timeBuy=" + std::to_string(c.timeBuy)));
        EXPECT_EQ(stored("key_mem_rm_ads"), c.bits);
        EXPECT_EQ(stored("key_mem_rm_time_ads"), c.storedHours);
        EXPECT_EQ(stored("key_mem_rm_timebuy_ads"), c.storedStart);
        EXPECT_EQ(manager.flagTimeRmAd, c.flagTimeRmAd);
        EXPECT_EQ(manager.timeRmAd, c.timeRmAd);
        EXPECT_EQ(openAdsTold(), c.granted ? std::vector<int32_t>{1} : std::vector<int32_t>{});
        // A grant hides all three banner kinds at once, in this order; a call that grants nothing
        // must not touch them.
        const Strings allHidden = {"hideBanner(0, false)", "hideBannerCollapse(false)", "hideBannerRect()"};
        EXPECT_EQ(manager.hides, c.granted ? allHidden : Strings{});
        // Only the limit on hours logs a refusal; a flag of 0 or less is ignored without this
        // line.
        if (c.hours > AdsHelper::kMaxRemoveAdsHours) {
            EXPECT_TRUE(world.log().contains("ads helper rmads setRemoveAds refused"));
        }
    }
}

// Without any removal bit the answer is 0 even if a start is stored. Bit 8 is not required: with
// bits 1 the stored start is still returned. 1,700,000,000 * 1000 is far beyond 32 bits, so the
// factor must be applied in 64.
TEST_F(RemoveAdsTest, PurchaseTimeIsTheStoredStartInMillisecondsComputedIn64Bits) {
    struct Case {
        int32_t bits, start;
        int64_t answer;
    };
    for (const Case& c : std::vector<Case>{{0, 1'700'000'000, 0},
                                           {8, 1'700'000'000, 1'700'000'000'000},
                                           {1, 2'147'483'647, 2'147'483'647'000}}) {
        store("key_mem_rm_ads", c.bits);
        store("key_mem_rm_timebuy_ads", c.start);
        EXPECT_EQ(AdsHelper::timePurchaseRemoveAdWithTime(), c.answer) << "bits " << c.bits;
    }
}

// ---- The timed removal's expiry ----

// A 24-hour grant made now; the clock is then set so that the check that falls due after 5 s of
// scaled time (1-second frames) reads `checkOffset` seconds past the deadline.
TEST_F(RemoveAdsTest, TheTimedRemovalEndsAtTheFirstFiveSecondCheckAtOrAfterItsDeadline) {
    struct Case {
        int32_t before;
        int64_t checkOffset;
        bool ended;
        std::vector<int32_t> told;  // after the grant
    };
    // The deadline itself counts as expired. Java is told 0 only if no other removal remains: with
    // bit 1 or 2 set before the grant, bit 8 goes but ads stay removed, so nothing is told.
    const std::vector<Case> cases = {
        {0, -1, false, {}}, {0, 0, true, {0}}, {1, 0, true, {}}, {2, 30, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("before " + std::to_string(c.before) + ", check at deadline + " + std::to_string(c.checkOffset));
        freshStart();
        store("key_mem_rm_ads", c.before);
        HidingManager& manager = makeManager();
        AdsHelper::setRemoveAds(1, 24, 0);
        // Drops the 1 that the grant has just told Java, leaving only what the expiry tells.
        java.clearCalls();
        const int64_t deadlineMs = (kStartSeconds + 24 * 3600) * 1000;
        // Five frames of 1 s pass before the check, and the clock moves with them, so 5 s are
        // taken off here. With offset -1 the check reads one second before the deadline.
        world.clock().setUtcMillis(deadlineMs + (c.checkOffset - 5) * 1000);
        // Four frames make 4 s of scaled time. In the later cases the clock is near or past the
        // deadline already, yet the removal must stand until the fifth frame brings the check.
        world.stepFrames(4, 1.0);
        EXPECT_EQ(stored("key_mem_rm_ads"), c.before | 8) << "no check before 5 s of scaled time";
        world.step(1.0);
        EXPECT_EQ(stored("key_mem_rm_ads"), c.ended ? c.before : (c.before | 8));
        EXPECT_EQ(manager.flagTimeRmAd > 0, !c.ended);
        EXPECT_EQ(stored("key_mem_rm_time_ads"), c.ended ? 0 : 24);
        EXPECT_EQ(stored("key_mem_rm_timebuy_ads"), c.ended ? 0 : static_cast<int32_t>(kStartSeconds));
        EXPECT_EQ(world.log().contains("mysdk: ads helper rmads ResetAdsTime"), c.ended);
        EXPECT_EQ(openAdsTold(), c.told);
        if (!c.ended) {  // the next check, 5 s later, is past the deadline
            // For offset -1 the second check reads 4 s past the deadline and ends the removal.
            world.stepFrames(5, 1.0);
            EXPECT_EQ(stored("key_mem_rm_ads"), c.before);
        }
    }
}

TEST_F(RemoveAdsTest, TheExpiryCheckPausesWhileTheTimeScaleIsZero) {
    makeManager();
    AdsHelper::setRemoveAds(1, 1, 0);
    // Moves the device clock alone, one hour past the end of the one-hour grant, so from here only
    // the missing check keeps the removal in place.
    world.clock().advanceSeconds(2 * 3600);
    engine::Time::setTimeScale(0);
    // Thirty frames at scale 0 add no scaled time, so the 5 s interval does not advance.
    world.stepFrames(30, 1.0);
    EXPECT_EQ(stored("key_mem_rm_ads"), 8);
    engine::Time::setTimeScale(0.5);
    // Nine frames at half speed make 4.5 s; the tenth brings 5 s and the check.
    world.stepFrames(9, 1.0);
    EXPECT_EQ(stored("key_mem_rm_ads"), 8) << "4.5 s of scaled time";
    world.step(1.0);
    EXPECT_EQ(stored("key_mem_rm_ads"), 0);
}

// ---- Network-timed removal ----

TEST_F(RemoveAdsTest, TheNetworkTimedRemovalRunsFromTheFetchMinuteUntilItsEnd) {
    struct Case {
        const char* name;
        int64_t fetchedAfterStart;  // minutes of network time between the grant and the fetch
        int64_t deviceMinutes;      // device minutes since the fetch (negative: clock set back)
        bool answer;
    };
    // Elapsed minutes are those between grant and fetch plus the device minutes since the fetch,
    // and must stay below 120: 100 + 19 = 119 still holds, 100 + 20 = 120 is over. A device clock
    // behind the fetch answers false, so setting it back gains nothing.
    const std::vector<Case> cases = {
        {"clock set back behind the fetch", 0, -1, false},
        {"the fetch minute itself", 0, 0, true},
        {"a minute later", 0, 1, true},
        {"the last minute", 0, 119, true},
        {"the end", 0, 120, false},
        {"fetched 100 minutes in: 19 left", 100, 19, true},
        {"fetched 100 minutes in: over", 100, 20, false},
        {"fetched after the end", 130, 0, false},
    };
    SDKManager& session = engine::GameObject::create("SDKManager").addComponent<SDKManager>();
    HidingManager& manager = makeManager();
    const int64_t networkStart = 29'000'000;
    store("ads_remove_inval", 120);
    store("ads_remove_inval_tbegin", static_cast<int32_t>(networkStart));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.timeOnline = networkStart + c.fetchedAfterStart;
        session.timeWhenGetOnline = kStartMinutes;
        // The last millisecond of the minute shows that the device time is cut to whole minutes:
        // 119 minutes and 59.999 s still count as 119.
        world.clock().setUtcMillis((kStartMinutes + c.deviceMinutes) * 60000 + 59'999);
        EXPECT_EQ(manager.isRemoveAdsInterval(), c.answer);
    }

    // Restores a state that answers true, so each false below comes from the one value changed
    // just before it.
    world.clock().setUtcMillis(kStartMinutes * 60000);
    session.timeOnline = networkStart;
    EXPECT_TRUE(manager.isRemoveAdsInterval());
    manager.cfStatusRemoveAdsInterval = 0;
    EXPECT_FALSE(manager.isRemoveAdsInterval()) << "switched off";
    manager.cfStatusRemoveAdsInterval = 1;
    // -1 marks a network time not fetched. Without it the removal cannot be measured, and the
    // answer is false, not a fall back on device time.
    session.timeOnline = -1;
    EXPECT_FALSE(manager.isRemoveAdsInterval()) << "no network time this session";
    session.timeOnline = networkStart;
    store("ads_remove_inval", 0);
    EXPECT_FALSE(manager.isRemoveAdsInterval()) << "none stored";
}

TEST_F(RemoveAdsTest, WithoutASessionManagerTheNetworkTimedRemovalDoesNotCount) {
    HidingManager& manager = makeManager();
    // The stored removal would otherwise be running; it fails to count only because there is no
    // session object to hold the fetched network time.
    store("ads_remove_inval", 120);
    store("ads_remove_inval_tbegin", static_cast<int32_t>(kStartMinutes));
    EXPECT_FALSE(manager.isRemoveAdsInterval());
}

TEST_F(RemoveAdsTest, AFailedNetworkTimeIsAskedForFourTimesSixtySecondsApartThenNoMore) {
    // The queue delivers each failure on a later pass, which is what leads to the next try.
    engine::GameObject::create("AdsProcessCB").addComponent<mygame::sdk::AdsProcessCB>();
    SDKManager& session = engine::GameObject::create("SDKManager").addComponent<SDKManager>();
    // Stored before the first frame, since without a stored removal no request is made at all.
    store("ads_remove_inval", 120);
    HidingManager& manager = makeManager();
    std::vector<double> requestTimes;  // scaled time of each request
    // Four requests 60 s apart need about 180 s; the rest of the 600 s shows that no fifth one
    // follows.
    for (int frame = 0; frame < 6000; ++frame) {  // 600 s in frames of 0.1 s
        world.step(0.1);
        // Adds one time for each new log line, so two requests in the same frame would both be
        // recorded and fail the spacing check below.
        while (world.log().containing(kTimeRequest).size() > requestTimes.size())
            requestTimes.push_back(engine::Time::time());
    }
    ASSERT_EQ(requestTimes.size(), 4u);
    EXPECT_LT(requestTimes[0], 0.15) << "the first frame asks";
    for (size_t i = 1; i < requestTimes.size(); ++i) {
        EXPECT_GE(requestTimes[i] - requestTimes[i - 1], 60.0 - 1e-6) << "request " << i + 1;
        // The upper bound leaves room for frames of 0.1 s and for the answer arriving through the
        // queue.
        EXPECT_LE(requestTimes[i] - requestTimes[i - 1], 60.25) << "request " << i + 1;
    }
    // The counter includes the first request, so it is one first try and three retries. After the
    // last failure no further invocation is pending.
    EXPECT_EQ(manager.countTryCheckRemoveInterval, 4);
    EXPECT_FALSE(manager.isInvoking("checkRemoveAdsInterval"));
    // Failed requests leave both fields at -1, the state in which the network-timed removal does
    // not count.
    EXPECT_EQ(session.timeOnline, -1);
    EXPECT_EQ(session.timeWhenGetOnline, -1);
}

TEST_F(RemoveAdsTest, OnlyTheFirstManagerAsksForTheNetworkTime) {
    engine::GameObject::create("AdsProcessCB").addComponent<mygame::sdk::AdsProcessCB>();
    engine::GameObject::create("SDKManager").addComponent<SDKManager>();
    store("ads_remove_inval", 120);
    // Order matters: the manager created first becomes the instance, and only it makes the
    // request. The later one never raises its counter.
    HidingManager& first = makeManager();
    HidingManager& later = makeManager();
    world.step(0.1);
    world.step(0.1);
    EXPECT_EQ(world.log().containing(kTimeRequest).size(), 1u);
    EXPECT_EQ(first.countTryCheckRemoveInterval, 1);
    EXPECT_EQ(later.countTryCheckRemoveInterval, 0);
}

TEST_F(RemoveAdsTest, NoNetworkTimeIsAskedForWithoutAStoredNetworkTimedRemoval) {
    engine::GameObject::create("AdsProcessCB").addComponent<mygame::sdk::AdsProcessCB>();
    makeManager();
    // 300 s is longer than the whole run of four tries, so a late retry would show up as well.
    world.advance(300);
    EXPECT_FALSE(world.log().contains(kTimeRequest));
}

TEST_F(RemoveAdsTest, AGrantOnNetworkTimeAnswersItsFailureAndStoresNothing) {
    engine::GameObject::create("AdsProcessCB").addComponent<mygame::sdk::AdsProcessCB>();
    HidingManager& manager = makeManager();
    std::vector<bool> results;
    // The grant needs the network time for its start minute. As the request fails, the callback
    // gets false and neither the length nor the start is written.
    manager.removeAdsWithTimeInterval(2, [&](bool ok) { results.push_back(ok); });
    EXPECT_TRUE(results.empty()) << "answered on a later pass of the main-thread queue";
    world.step();
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(stored("ads_remove_inval"), 0);
    EXPECT_EQ(stored("ads_remove_inval_tbegin"), 0);

    // The hour limit is checked before any request, so this answer comes inside the call, with no
    // step needed in between.
    manager.removeAdsWithTimeInterval(87'601, [&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(results, (std::vector<bool>{false, false}));
    EXPECT_TRUE(world.log().contains("ads helper rmads removeAdsWithTimeInterval refused"));
    // A null callback is accepted; the step lets the queued failure run through without one.
    manager.removeAdsWithTimeInterval(1, nullptr);
    world.step();
    EXPECT_EQ(stored("ads_remove_inval"), 0);
}

TEST_F(RemoveAdsTest, WithoutTheMainThreadQueueTheNetworkTimeFailureIsAnsweredAtOnce) {
    HidingManager& manager = makeManager();
    std::vector<bool> results;
    // With no AdsProcessCB object there is no later pass to wait for, so the callback runs before
    // the call returns. Callers must cope with both timings.
    manager.removeAdsWithTimeInterval(2, [&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(stored("ads_remove_inval"), 0);
}

// ---- No-ads window and format switches ----

TEST_F(RemoveAdsTest, TheNoAdsWindowLasts240MinutesFromItsStart) {
    HidingManager& manager = makeManager();
    EXPECT_FALSE(manager.isNoAdsTime()) << "never opened";
    manager.setStartTimeNoAds();
    // The start is kept in whole minutes, which sets the precision of the window's end.
    EXPECT_EQ(stored("time_start_noads_fi"), static_cast<int32_t>(kStartMinutes));
    struct Case {
        int64_t afterMs;
        bool answer;
    };
    // The difference is compared in whole minutes and 240 is still inside: 240 minutes and 59.999
    // s count as 240, while 241 minutes are out.
    for (const Case& c : std::vector<Case>{{0, true}, {240 * 60000 + 59'999, true}, {241 * 60000, false}}) {
        world.log().clear();
        world.clock().setUtcMillis(testing_support::TestWorld::kDefaultStartMillis + c.afterMs);
        EXPECT_EQ(manager.isNoAdsTime(), c.answer) << c.afterMs << " ms after";
        EXPECT_EQ(world.log().contains("mysdk: ads helper isNoAdsTime true"), c.answer);
    }
}

TEST_F(RemoveAdsTest, FormatsAreOffWhenTheirConfigurationBitIsClear) {
    HidingManager& manager = makeManager();
    ASSERT_TRUE(manager.currConfig);
    EXPECT_EQ(manager.currConfig->maskAdsStatus, 15);  // the configuration's default: every format on
    struct Case {
        int32_t mask;
        bool banner, full, gift;
    };
    // Bit 1 stands for banners, 2 for interstitials and 4 for rewarded ads: 6 lacks bit 1 and
    // turns off banners only. With 7 all three are on, so the remaining bit of the default 15 has
    // no say in these queries.
    for (const Case& c : std::vector<Case>{{7, false, false, false},
                                           {6, true, false, false},
                                           {5, false, true, false},
                                           {3, false, false, true},
                                           {0, true, true, true}}) {
        manager.currConfig->maskAdsStatus = c.mask;
        EXPECT_EQ(manager.isDisableAds(0), c.banner) << "mask " << c.mask;
        EXPECT_EQ(manager.isDisableAds(1), c.full) << "mask " << c.mask;
        EXPECT_EQ(manager.isDisableAds(2), c.gift) << "mask " << c.mask;
    }
    // With every bit set again, the true answers below can only come from the format being
    // unknown. Such a format counts as disabled, and each refusal is logged.
    manager.currConfig->maskAdsStatus = 15;
    EXPECT_TRUE(manager.isDisableAds(3));
    EXPECT_TRUE(manager.isDisableAds(-1));
    EXPECT_EQ(world.log().containing("ads helper isDisableAds refused").size(), 2u);
}

// ---- Ad-view milestones ----

TEST_F(RemoveAdsTest, MilestonesAreReportedOncePerStepAboveTheLowMark) {
    HidingManager& manager = makeManager();
    struct Case {
        int32_t full, gift;
        Strings events;  // all reported so far
    };
    // An interstitial gives 2 points and a rewarded ad 3, so 7 and 1 make 17. The total is cut
    // down to a multiple of 5 and reported if it is above 15 and the mark is new: 17 and 18 both
    // fall on 15, 20 is the next mark. The jump to 1000 reports that mark alone, not those it
    // passes.
    const std::vector<Case> cases = {
        {5, 0, {}},                                       // 10 points
        {6, 1, {}},                                       // 15: not above the low mark
        {7, 1, {"SR_015"}},                               // 17
        {7, 1, {"SR_015"}},                               // 17 again
        {9, 0, {"SR_015"}},                               // 18
        {10, 0, {"SR_015", "SR_020"}},                    // 20
        {500, 0, {"SR_015", "SR_020", "SR_1000"}},        // 1000
    };
    for (const Case& c : cases) {
        store("count_full_4_point", c.full);
        store("count_gift_4_point", c.gift);
        manager.checkLogVipAds();
        EXPECT_EQ(events(), c.events) << c.full << " interstitials, " << c.gift << " rewarded";
    }
    // The last reported mark is stored, which is what keeps a repeated total from being reported
    // again.
    EXPECT_EQ(stored("point_last_log_vipads"), 1000);

    // 600 interstitials make 1200 points, above the stored 1000, so a positive step could report
    // again. A step of 0 or less defines no marks: no event is queued and the stored mark stays.
    for (int32_t step : {0, -5}) {
        manager.StepPoint4LogVipAds = step;
        store("count_full_4_point", 600);
        manager.checkLogVipAds();
        EXPECT_EQ(events().size(), 3u) << "step " << step << " reports nothing";
        EXPECT_EQ(stored("point_last_log_vipads"), 1000);
    }
}

}  // namespace
