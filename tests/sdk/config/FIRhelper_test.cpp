// The remote-configuration front against the vendor stand-ins: the start-up sequence (dependency check,
// initialisation, the one fetch, activation and parse) and its failures, the analytics queue and its
// replay, the settings read at start-up, the remote-value getters and the region check.
#include "sdk/config/FIRhelper.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ads/orchestration/AdsHelper.h"
#include "platform/engine/Analytics.h"
#include "platform/engine/GameObject.h"
#include "sdk/facade/GameHelper.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "tests/support/ScriptedJava.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VendorWorld.h"

namespace {

using mygame::sdk::FirParams;
using mygame::sdk::FIRhelper;
using vendor::analytics::Parameter;
using vendor::services::DependencyStatus;

// One event as the engine's analytics sink received it. The defaulted equality compares the name
// and the parameters together, so a whole sequence of events can be checked with a single vector
// comparison that also fixes the order.
struct EngineEvent {
    std::string name;
    engine::AnalyticsParams params;
    bool operator==(const EngineEvent&) const = default;
};

// The start-up lines of the front, in the order they were written.
std::vector<std::string> firLines(testing_support::TestWorld& world) {
    std::vector<std::string> out;
    // Calling rfind with position 0 can match only at the very start of the line, so it is a
    // prefix test. The memlog= lines report events put on the waiting queue, not start-up steps,
    // and would disturb the exact sequence that callers compare.
    for (const auto& line : world.log().lines())
        if (line.text.rfind("mysdk: fir ", 0) == 0 && line.text.find("memlog=") == std::string::npos) out.push_back(line.text);
    return out;
}

// Each call makes a new game object carrying its own front, so calling it twice gives a duplicate.
// The reference is good only while that object lives; tests that destroy the object stop using it
// afterwards.
FIRhelper& addFront(std::string name = "FIRhelper") {
    return engine::GameObject::create(std::move(name)).addComponent<FIRhelper>();
}

// No front is made here, since a front begins its start-up on the first frame after creation. Each
// test first decides what the vendor services will answer and then calls addFront.
class FIRhelperTest : public ::testing::Test {
protected:
    FIRhelperTest() {
        // The sink captures this, so every event reported to the engine's analytics lands in
        // engineEvents of the running test. The name arrives as a view and is copied into a
        // string, because the record is read long after the call.
        engine::Analytics::setSink([this](std::string_view name, const engine::AnalyticsParams& params) {
            engineEvents.push_back({std::string(name), params});
        });
        engine::GameObject::create("MainThreadDispatcher").addComponent<mygame::sdk::MainThreadDispatcher>();
    }

    // Members are built in declaration order and before the constructor body runs, so the world
    // and the vendor services already exist when the body creates the dispatcher object.
    testing_support::TestWorld world;
    testing_support::VendorWorld vendors;
    std::vector<EngineEvent> engineEvents;
};

// Runs one start-up to its end and then tries four ways to trigger another: waiting, a duplicate,
// a successor and a process restart. Only the restart may raise the counters.
TEST_F(FIRhelperTest, StartUpFetchesActivatesAndParsesOncePerProcess) {
    vendors.makeReady({{"cf_show_first_open", "1"}});
    int configs = 0;
    // Counts the configuration notices. The same subscription stays in place for the whole test,
    // so the number is a running total across fronts and across the restart.
    auto subscription = FIRhelper::CBGetconfig.subscribe([&] { ++configs; });
    FIRhelper& front = addFront();
    EXPECT_EQ(FIRhelper::Instance(), &front);

    world.stepFrames(10);
    // The full list is compared, so a missing, extra or reordered step fails. The scene holds no
    // AdsHelper, which is why the parser reports that the ad configuration is not read. The parser
    // lines come before the closing fetchRemote 2=Success line, so parsing is finished when that
    // is written.
    EXPECT_EQ(firLines(world), (std::vector<std::string>{
                                   "mysdk: fir Start 0",
                                   "mysdk: fir InitializeFirebase",
                                   "mysdk: fir fetchRemote",
                                   "mysdk: fir fetchRemote1",
                                   "mysdk: fir Remote data loaded and ready for use",
                                   "mysdk: fir parserConfig0",
                                   "mysdk: fir parserConfig no ad manager: the ad configuration is not read",
                                   "mysdk: fir parserConfig1",
                                   "mysdk: fir fetchRemote 2=Success",
                               }));
    EXPECT_EQ(front.statusInitFir, 1);
    // This flag and the notice below belong to the parsed configuration, while statusInitFir tells
    // only that the services came up; the failure cases further down show 1 there with 0 here.
    EXPECT_EQ(FIRhelper::isFetchConfig(), 1);
    EXPECT_EQ(configs, 1);
    EXPECT_EQ(vendors.app->dependencyChecks(), 1);
    EXPECT_TRUE(vendors.app->defaultAppCreated());
    EXPECT_EQ(vendors.remote->fetchRequests(), (std::vector<int64_t>{0}));  // cache expiry zero
    EXPECT_EQ(vendors.remote->activations(), 1);
    EXPECT_TRUE(vendors.messaging->tokenRegistrationEnabled());

    // No refresh, and neither a duplicate nor a front made after the first one is gone fetches again.
    FIRhelper& duplicate = addFront("FIRhelper2");
    // Two minutes pass with both fronts in the scene, long enough for a timed refresh or a
    // start-up by the duplicate to show in the counters checked below.
    world.advance(120.0);
    EXPECT_EQ(FIRhelper::Instance(), &front);
    // The duplicate stays at 0 although the services are up: only the front that is the Instance
    // takes on the ready state.
    EXPECT_EQ(duplicate.statusInitFir, 0);
    engine::destroy(front.gameObject());
    // A frame is run after the destroy request before the Instance is expected to be empty.
    world.step();
    EXPECT_EQ(FIRhelper::Instance(), nullptr);
    FIRhelper& later = addFront("FIRhelper3");
    world.advance(60.0);
    EXPECT_EQ(FIRhelper::Instance(), &later);
    EXPECT_EQ(later.statusInitFir, 1);  // the services of this process are up
    // The later front reached status 1 without asking again: the dependency check and the fetch
    // are still the ones made by the first front, and no second notice went out.
    EXPECT_EQ(vendors.app->dependencyChecks(), 1);
    EXPECT_EQ(vendors.remote->fetchRequests().size(), 1u);
    EXPECT_EQ(configs, 1);

    // A new process starts over.
    world.restart();
    addFront();
    world.stepFrames(10);
    // The vendor counters and the subscription outlive the restart, so these are totals: one fetch
    // and one notice from each of the two processes.
    EXPECT_EQ(vendors.remote->fetchRequests().size(), 2u);
    EXPECT_EQ(configs, 2);
}

// Covers the gap between asking for the dependency check and getting its answer. A start-up marked
// as begun for the process must not block a later front when the front that began it is gone.
TEST_F(FIRhelperTest, AFrontGoneBeforeTheServicesCameUpLeavesTheStartUpToTheNextOne) {
    vendors.makeReady();
    FIRhelper& first = addFront();
    world.step();  // its start-up begins: the dependency check answers on a later frame
    EXPECT_EQ(first.statusInitFir, 0);
    engine::destroy(first.gameObject());  // gone before the answer
    // These frames give the dependency answer time to arrive for a front that no longer exists.
    // Zero fetches shows that the late answer did not carry the start-up on.
    world.stepFrames(10);
    EXPECT_EQ(vendors.remote->fetchRequests().size(), 0u);

    FIRhelper& next = addFront("FIRhelper2");
    world.stepFrames(10);
    EXPECT_EQ(next.statusInitFir, 1);  // started again instead of waiting for ever
    EXPECT_EQ(vendors.remote->fetchRequests().size(), 1u);
}

// Does not use the fixture, because each row needs its own world and vendor services; a shared log
// or shared process state would let one failure's lines and counters leak into the next row.
TEST(FIRhelperStartUpFailureTest, EachFailureIsLoggedOnceAndNothingIsParsed) {
    // The first two stop at the dependency check, so the services never come up. The other three
    // get past it and stop at the fetch, which fails, is cancelled, or cannot be requested at all.
    enum class Setup { NothingGiven, Updating, FetchFails, FetchCanceled, NoRemoteConfig };
    // The expected status and fetch count together tell where the start-up stopped: 0 and 0 before
    // initialisation, 1 and 0 after initialisation without a request, 1 and 1 once a request was
    // made.
    struct Case {
        Setup setup;
        const char* line;
        int statusInitFir;
        size_t fetches;
    };
    const Case cases[] = {
        {Setup::NothingGiven, "mysdk: fir Could not resolve all Firebase dependencies: UnavailableOther", 0, 0},
        {Setup::Updating, "mysdk: fir Could not resolve all Firebase dependencies: UnavailableUpdating", 0, 0},
        {Setup::FetchFails, "mysdk: fir FetchAsync was unsuccessful LastFetchStatus:Failure", 1, 1},
        {Setup::FetchCanceled, "mysdk: fir FetchAsync Retrieval hasn't finished", 1, 1},
        {Setup::NoRemoteConfig, "mysdk: fir InitializeFirebase", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        testing_support::TestWorld world;
        testing_support::VendorWorld vendors;
        switch (c.setup) {
            case Setup::NothingGiven: break;
            case Setup::Updating: vendors.app->setDependencyStatus(DependencyStatus::UnavailableUpdating); break;
            // Only the dependency status is set, with no remote values supplied as makeReady would
            // do. Initialisation therefore succeeds and the fetch that follows answers with a
            // failure.
            case Setup::FetchFails: vendors.app->setDependencyStatus(DependencyStatus::Available); break;
            case Setup::FetchCanceled:
                vendors.makeReady({{"a", "1"}});
                // Holding the fetch keeps the request pending through the ten frames below, so
                // there is still something to cancel afterwards.
                vendors.remote->holdFetches();
                break;
            case Setup::NoRemoteConfig:
                vendors.app->setDependencyStatus(DependencyStatus::Available);
                // Takes the remote configuration service away while the others stay, so the front
                // initialises but has nothing to send a fetch to.
                vendors.remoteInstalled.uninstall();
                break;
        }
        int configs = 0;
        auto subscription = FIRhelper::CBGetconfig.subscribe([&] { ++configs; });
        FIRhelper& front = addFront();
        world.stepFrames(10);
        // The cancellation comes after the start-up has reached its pending request; the three
        // extra frames let the cancelled result get back to the front.
        if (c.setup == Setup::FetchCanceled) {
            vendors.remote->cancelPendingFetches();
            world.stepFrames(3);
        }
        // A minute more would expose a retry, either as a second copy of the log line or as a
        // second fetch request.
        world.advance(60.0);

        EXPECT_EQ(world.log().containing(c.line).size(), 1u);
        EXPECT_EQ(front.statusInitFir, c.statusInitFir);
        EXPECT_EQ(vendors.remote->fetchRequests().size(), c.fetches);
        EXPECT_FALSE(world.log().contains("parserConfig0"));
        EXPECT_EQ(FIRhelper::isFetchConfig(), 0);
        EXPECT_EQ(configs, 0);
        EXPECT_EQ(vendors.remote->activations(), 0);
        // Initialised or not, the analytics service hears of the session only once the services are up.
        EXPECT_EQ(vendors.analytics->eventNames().size(), c.statusInitFir == 1 ? 1u : 0u);
    }
}

// Stored values are written first and the front is made afterwards, so each row shows what
// creation reads, what the first frame reads, and which values are refused in favour of the
// default.
TEST(FIRhelperStoredSettingsTest, CreationAndTheFirstFrameReadTheStoredSettings) {
    constexpr int64_t kDefaultDivide = 1000000000;
    // An empty optional means that the key is not written at all, which differs from a stored 0:
    // with nothing stored both revenue flags read 1, while a stored 0 turns them to 0.
    struct Case {
        const char* name;
        std::optional<std::string> gcmId;
        std::optional<int32_t> va2af, va2afMe, divide, postFir;
        std::string expectedGcmId;
        int32_t expectedVa2af, expectedVa2afMe;
        int64_t expectedDivide;
        int32_t expectedPostFir;
        const char* refusal;  // the line that refuses a stored divisor or percentage, or null
    };
    // The divisor rows mark the border: 1 is accepted as it is, while 0 and -5 are refused and the
    // default of 1000000000 stays. A divisor of 0 must not get through, since revenue cannot be
    // divided by it. The negative percentage is handled the same way and leaves 100.
    const Case cases[] = {
        {"nothing stored", {}, {}, {}, {}, {}, "", 1, 1, kDefaultDivide, 100, nullptr},
        {"all stored", std::string("token-7"), 0, 0, 1000000, 70, "token-7", 0, 0, 1000000, 70, nullptr},
        {"divisor 1", {}, {}, {}, 1, {}, "", 1, 1, 1, 100, nullptr},
        {"divisor 0", {}, {}, {}, 0, {}, "", 1, 1, kDefaultDivide, 100,
         "mysdk: fir stored ad_va_divide=0 refused, kept 1000000000"},
        {"divisor -5", {}, {}, {}, -5, {}, "", 1, 1, kDefaultDivide, 100,
         "mysdk: fir stored ad_va_divide=-5 refused, kept 1000000000"},
        {"percentage -3", {}, {}, {}, {}, -3, "", 1, 1, kDefaultDivide, 100,
         "mysdk: fir stored mem_va_of_ad_postfir=-3 refused, kept 100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestWorld world;
        testing_support::VendorWorld vendors;
        auto& prefs = mygame::sdk::PlayerPrefsBase::Instance();
        // These writes have to come before addFront, because gcm_id, the two flags and the divisor
        // are read during creation and are checked before any frame has run.
        if (c.gcmId) prefs.setString("get_gcm_id", *c.gcmId);
        if (c.va2af) prefs.setInt("is_log_admob_va2af", *c.va2af);
        if (c.va2afMe) prefs.setInt("is_log_admob_va2af_me", *c.va2afMe);
        if (c.divide) prefs.setInt("ad_va_divide", *c.divide);
        if (c.postFir) prefs.setInt("mem_va_of_ad_postfir", *c.postFir);

        FIRhelper& front = addFront();
        EXPECT_EQ(front.gcm_id, c.expectedGcmId);
        EXPECT_EQ(FIRhelper::isLogAdmobRevenueAppsFlyer(), c.expectedVa2af);
        EXPECT_EQ(FIRhelper::isLogAdmobRevenueAppsFlyerinMe(), c.expectedVa2afMe);
        EXPECT_EQ(FIRhelper::AdmobRevenewDivide(), c.expectedDivide);
        // The share of revenue reported is read on the first frame, not at creation.
        EXPECT_EQ(FIRhelper::perPostAdVa(), 100);
        world.step();
        // In the row that stores 70 the value goes from 100 to 70 across this one frame. In the
        // row that stores -3 it stays at 100.
        EXPECT_EQ(FIRhelper::perPostAdVa(), c.expectedPostFir);
        // Counted after the frame, because a refused percentage is reported only when it is read.
        // Exactly one line for a bad row shows that the accepted settings beside it raise no
        // complaint.
        EXPECT_EQ(world.log().containing(" refused, kept ").size(), c.refusal ? 1u : 0u);
        if (c.refusal) {
            EXPECT_TRUE(world.log().contains(c.refusal));
        }
    }
}

// Follows the same events along two paths: the engine's analytics gets them at the time of the
// call, and the vendor service gets them from the queue once the start-up has finished.
TEST_F(FIRhelperTest, EventsWaitUntilTheServicesAreReadyAndAreReplayedInOrder) {
    FIRhelper::logEvent("before_the_front");  // lost: the front empties the queue when it is made
    vendors.makeReady();
    FIRhelper& front = addFront();
    EXPECT_TRUE(FIRhelper::listWaitLog().empty());

    // No frame has run since the front was made, so the services are not ready yet and these
    // events go to the queue. The five cover no parameters, a filled map, an empty map and an
    // explicit nullopt.
    FIRhelper::logEvent("a");
    FIRhelper::logEvent("b", FirParams{{"x", 1}});
    FIRhelper::logEvent("c", FirParams{});
    FIRhelper::logEvent("d", std::nullopt);
    // One parameter of each accepted type, all of which reach both services as text. The value 1
    // shifted by 40 is 1099511627776, too large for 32 bits, so a narrowing conversion would show
    // in the expected text.
    FIRhelper::logEvent("e", FirParams{{"i", 5}, {"f", 0.5}, {"s", "t"}, {"flag", true}, {"big", int64_t{1} << 40}});
    FIRhelper::setUserProperty("theme", "horror");  // dropped: not ready
    // Five entries are a to e. The event sent before the front was cleared away, and user
    // properties are not queued.
    EXPECT_EQ(FIRhelper::listWaitLog().size(), 5u);
    // The events b to e, which join a queue already holding a, add no such line of their own.
    EXPECT_EQ(world.log().containing("mysdk: fir memlog=").size(), 2u);  // before_the_front and a
    EXPECT_TRUE(world.log().contains("mysdk: fir memlog=a"));
    EXPECT_TRUE(vendors.analytics->records().empty());

    // The engine's analytics hears of each event when it is logged, and never again.
    const std::vector<EngineEvent> engineAtOnce{
        {"before_the_front", {}}, {"Login", {{"Login", "1"}}}, {"a", {}}, {"b", {{"x", "1"}}}, {"c", {}}, {"d", {}},
        {"e", {{"i", "5"}, {"f", "0.5"}, {"s", "t"}, {"flag", "true"}, {"big", "1099511627776"}}}};
    EXPECT_EQ(engineEvents, engineAtOnce);

    world.stepFrames(5);
    // Stops the test if the services did not come up, because the checks below index into records
    // that would not exist.
    ASSERT_EQ(front.statusInitFir, 1);
    EXPECT_TRUE(FIRhelper::listWaitLog().empty());
    // The service's own login event goes out first, ahead of the replay. It takes index 0 in the
    // records, so a is at 1, b at 2 and e at 5.
    EXPECT_EQ(vendors.analytics->eventNames(), (std::vector<std::string>{"login", "a", "b", "c", "d", "e"}));
    const auto records = vendors.analytics->records();
    EXPECT_FALSE(records[1].withParameters);
    EXPECT_TRUE(records[2].withParameters);
    EXPECT_EQ(records[2].params, (std::vector<Parameter>{Parameter("x", "1")}));
    EXPECT_FALSE(records[3].withParameters);  // an empty map goes without parameters
    EXPECT_FALSE(records[4].withParameters);
    EXPECT_EQ(records[5].params, (std::vector<Parameter>{Parameter("i", "5"), Parameter("f", "0.5"), Parameter("s", "t"),
                                                         Parameter("flag", "true"), Parameter("big", "1099511627776")}));
    EXPECT_EQ(engineEvents, engineAtOnce);  // nothing more at replay

    // Once ready, an event goes out at once; a user property too; the dropped one stays dropped.
    FIRhelper::logEvent("f", FirParams{{"y", 2.25}});
    FIRhelper::setUserProperty("lang", "vi");
    const auto after = vendors.analytics->records();
    // Six events from the start-up and replay, then f and the lang property, make eight. A late
    // delivery of theme would make nine. The assertion also guards the two index accesses below.
    ASSERT_EQ(after.size(), 8u);
    EXPECT_EQ(after[6].params, (std::vector<Parameter>{Parameter("y", "2.25")}));
    EXPECT_EQ(after[7].type, vendor::analytics::Record::Type::UserProperty);
    EXPECT_EQ(after[7].name, "lang");
    EXPECT_TRUE(FIRhelper::listWaitLog().empty());
}

TEST_F(FIRhelperTest, WithoutTheServicesEventsKeepWaiting) {
    FIRhelper& front = addFront();  // dependencies never available
    // The events are spread over a minute of game time, so a queue that dropped entries by age
    // would come out shorter than three.
    for (int i = 0; i < 3; ++i) {
        FIRhelper::logEvent("e" + std::to_string(i));
        world.advance(20.0);
    }
    EXPECT_EQ(front.statusInitFir, 0);
    ASSERT_EQ(FIRhelper::listWaitLog().size(), 3u);
    EXPECT_EQ(FIRhelper::listWaitLog()[2].nameevent, "e2");
    EXPECT_TRUE(vendors.analytics->records().empty());
}

// Reads the same served values before and after parsing, through the text, integer and
// floating-point getters, and again once the service is gone.
TEST_F(FIRhelperTest, RemoteValuesAnswerOnlyWhenPresentAndNotEmpty) {
    vendors.makeReady({{"text", "abc"}, {"num", "42"}, {"real", "2.5"}, {"empty", ""}, {"word", "x1"}});
    addFront();
    // Before the parser has started every getter answers its default.
    EXPECT_EQ(FIRhelper::FirConfigGet("text", "def"), "def");
    // The service already holds 42 for this key, yet the default 5 comes back because no frame has
    // run and nothing has been parsed.
    EXPECT_EQ(FIRhelper::FirConfigGet("num", 5), 5);
    world.stepFrames(10);
    // Without a parsed configuration every getter would answer its default, and the rows below
    // would fail without telling why.
    ASSERT_EQ(FIRhelper::isFetchConfig(), 1);

    struct TextCase {
        const char* key;
        const char* expected;
    };
    // A number is handed out as the text it was served as. A key present with an empty value gives
    // the default, just like an absent key.
    for (const auto& c : {TextCase{"text", "abc"}, TextCase{"num", "42"}, TextCase{"empty", "def"}, TextCase{"absent", "def"}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(FIRhelper::FirConfigGet(c.key, "def"), c.expected);
    }
    struct NumberCase {
        const char* key;
        int64_t asLong;
        double asDouble;
    };
    // The value 2.5 is readable as a double but not as a whole number, so the integer getter
    // answers its default instead of cutting it to 2. The words x1 and abc give the default for
    // both types.
    const NumberCase numbers[] = {
        {"num", 42, 42.0}, {"real", -1, 2.5}, {"empty", -1, -1.5}, {"absent", -1, -1.5}, {"word", -1, -1.5}, {"text", -1, -1.5},
    };
    for (const auto& c : numbers) {
        SCOPED_TRACE(c.key);
        // The type of the default picks the overload. The defaults -1 and -1.5 match none of the
        // served numbers, so a fall-back cannot be mistaken for a value that was read.
        EXPECT_EQ(FIRhelper::FirConfigGet(c.key, int64_t{-1}), c.asLong);
        EXPECT_EQ(FIRhelper::FirConfigGet(c.key, -1.5), c.asDouble);
    }
    EXPECT_TRUE(world.log().contains("mysdk: fir FirConfigGet word ex=remote value 'x1' is not a number"));

    // The getters ask the service at the time of the call: once it is gone the default comes back,
    // even though the value was read successfully above.
    vendors.remoteInstalled.uninstall();
    EXPECT_EQ(FIRhelper::FirConfigGet("text", "def"), "def");
}

// Each row gets its own world and differs only in the stored country and in whether a GameHelper
// is present to supply it.
TEST(FIRhelperRegionTest, CountryCnSwitchesTheAdsOffThirtySecondsAfterTheFirstFrame) {
    struct Case {
        std::optional<std::string> storedCountry;  // none: no device facade in the scene
        bool off;
    };
    const Case cases[] = {{std::string("cn"), true}, {std::string("vn"), false}, {std::nullopt, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storedCountry.value_or("no device facade"));
        testing_support::TestWorld world;
        testing_support::ScriptedJava java;
        testing_support::VendorWorld vendors;
        engine::GameObject::create("MainThreadDispatcher").addComponent<mygame::sdk::MainThreadDispatcher>();
        auto& ads = engine::GameObject::create("AdsHelper").addComponent<mygame::sdk::AdsHelper>();
        if (c.storedCountry) {
            // The country is stored before the GameHelper is made, so it is in place from the
            // moment the device facade exists.
            mygame::sdk::PlayerPrefsBase::Instance().setString("mem_countryCode", *c.storedCountry);
            engine::GameObject::create("GameHelper").addComponent<mygame::sdk::GameHelper>();
        }
        addFront();
        // The two advances bracket the thirty seconds: at 29.5 the ads must still be on even for
        // cn, and at 30.5 the check must have run.
        world.advance(29.5);
        EXPECT_FALSE(mygame::sdk::AdsHelper::isSwitchedOffForRegion());
        world.advance(1.0);
        EXPECT_EQ(mygame::sdk::AdsHelper::isSwitchedOffForRegion(), c.off);
        EXPECT_EQ(mygame::sdk::AdsHelper::Instance(), &ads);  // kept, only switched off
    }
    // The switch belongs to the process.
    testing_support::TestWorld world;
    // The cn row switched the ads off in its own world; a newly made world starts with them on.
    EXPECT_FALSE(mygame::sdk::AdsHelper::isSwitchedOffForRegion());
}

}  // namespace
