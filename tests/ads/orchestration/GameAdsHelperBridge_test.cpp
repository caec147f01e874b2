// The native message receiver over the real ad manager with scripted adapters: its place and name, the
// resume procedure (order by OpenAdShowtype, what stops it, the pause and its end), the paid event of the
// Java side's open ad, the tracking-permission answer, the resign and return watches, and the consent
// messages with their subscribers.
#include "ads/orchestration/GameAdsHelperBridge.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ads/orchestration/AdsBase.h"
#include "ads/orchestration/AdsHelper.h"
#include "platform/android/Java.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/Time.h"
#include "sdk/config/FIRhelper.h"
#include "sdk/core/AdsProcessCB.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SDKManager.h"
#include "sdk/facade/GameHelper.h"
#include "sdk/facade/GameRes.h"
#include "tests/support/ScriptedAdapter.h"
#include "tests/support/ScriptedJava.h"
#include "tests/support/TestWorld.h"

namespace {

using mygame::sdk::AD_State;
using mygame::sdk::AdsBase;
using mygame::sdk::AdsHelper;
using mygame::sdk::AdsProcessCB;
using mygame::sdk::GameAdsHelperBridge;
using mygame::sdk::GameHelper;
using mygame::sdk::PlayerPrefsBase;
using mygame::sdk::SDKManager;
using testing_support::JavaCallKind;
using testing_support::ScriptedAdapter;
using Strings = std::vector<std::string>;
using States = std::vector<AD_State>;
using Consent = std::pair<int32_t, std::string>;
using Consents = std::vector<Consent>;

constexpr const char* kGameUtil = "mygame.plugin.util.GameUtil";
// The placement name under which the resume procedure asks for its interstitial. The tests script
// the adapter's result and answer the show by the same name, so the three have to agree.
constexpr const char* kResume = "full_resume";

// A scripted adapter that writes the shows it is asked for into one journal shared by the scene, and
// answers its network's splash ad as told.
class JournalAdapter : public ScriptedAdapter {
public:
    // The journal belongs to the fixture and is only borrowed here. Both adapters of a scene get
    // the same one, which is what lets a test compare the order of requests across two networks.
    JournalAdapter(Options options, Strings* journal) : ScriptedAdapter(std::move(options)), journal_(journal) {}
    bool splashShows = false;
    // Writes the entry before answering, so a refused ask is in the journal too. The base class is
    // not called: the answer is splashShows alone.
    bool showSplashAds() override {
        journal_->push_back("open");
        return splashShows;
    }
    // The entry has to be made before the placement is moved into the base call. The base then
    // records the request and gives the result set with setShowResult, so answerShow works on it
    // later.
    bool showFull(std::string placement, bool isShow2, float timeDelay, mygame::sdk::AdCallBack cb) override {
        journal_->push_back("full " + placement);
        return ScriptedAdapter::showFull(std::move(placement), isShow2, timeDelay, std::move(cb));
    }

private:
    Strings* journal_;
};

class BridgeTest : public ::testing::Test {
protected:
    // Runs after the member initialisers, so the components below exist by now, while the manager
    // and the receiver are still to come from makeScene. The local time the Java side reports
    // follows the scene's clock, so advancing the world moves both together.
    BridgeTest() {
        java.answerWith("mygame.plugin.util.TimeUtil", "getTimeLocal", [this](const testing_support::JavaCall&) {
            return android::JavaValue(world.clock().utcMillis());
        });
        java.answer(kGameUtil, "getLanguageCode", std::string("en"));
        java.answer(kGameUtil, "getDetectedCountryCode", std::string("us"));
        session.counSessionGame = 1;
        pauses = session.CBPauseGame.subscribe([this](bool paused) { pauseEvents.push_back(paused); });
    }
    // The time scale is static and outlives the fixture. A test that ends while the game is paused
    // would otherwise hand a stopped clock to the next one.
    ~BridgeTest() override { engine::Time::setTimeScale(1.0); }

    // Uses only the journal of the fixture's members, because it is called from the initialisers
    // of admob and topon, when the members after them are not yet set up.
    JournalAdapter& adapter(int32_t key) {
        ScriptedAdapter::Options options;
        options.adsType = key;
        options.name = "ads" + std::to_string(key);
        return engine::GameObject::create(options.name).addComponent<JournalAdapter>(options, &journal);
    }

    // The scene: the manager over AdMob and TopOn, its first frame run, interstitials on key 0 alone,
    // app-open ads due (third open, level 3), and the receiver on an object of another name.
    void makeScene() {
        engine::GameObject& object = engine::GameObject::create("AdsHelper");
        // The object stays inactive until both adapters are assigned, so the manager is activated
        // with its networks already in place.
        object.setActive(false);
        manager = &object.addComponent<AdsHelper>();
        manager->adsAdmobMy = &admob;
        manager->adsToponMe = &topon;
        object.setActive(true);
        bridge = &engine::GameObject::create("Receiver").addComponent<GameAdsHelperBridge>();
        world.step();
        // These edits come after the first frame and before initListFull, which builds the
        // interstitial order from them. With {0} in the circle and an empty second list, an
        // interstitial request can reach only the adapter with key 0.
        manager->currConfig->fullStepShowCircle = {0};
        manager->currConfig->fullStepShowRe.clear();
        manager->initListFull();
        openAdsDue(true);
        // Drops what the set-up itself logged and asked for, so that tests can compare whole
        // journals and logs.
        forget();
    }

    // Puts the count of plays on either side of the threshold: 3 against 3 is due, 2 against 3 is
    // one short. The level is the same in both cases, so the count alone decides.
    static void openAdsDue(bool due) {
        store("cf_open_ad_showat", 3);
        store("mem_gl_count_play", due ? 3 : 2);
        mygame::sdk::GameRes::SetLevel(mygame::sdk::Level_type::Common, 3);
    }

    // What the interstitial and the splash ad answer the next resume: `full` true shows one.
    void script(bool open, bool full) {
        // The two networks are split by ad kind: key 12 answers the open ad, key 0 the
        // interstitial. The interstitial is marked loaded even when it is to refuse, so the
        // request still reaches the adapter and appears in the journal.
        topon.splashShows = open;
        admob.getPlFull(AdsBase::PLFullDefault, false)->isloaded = true;
        admob.setShowResult(kResume, full);
        // Zeroed on each call, so that a show in one round of a loop leaves no time behind for the
        // next round.
        manager->tFullShow = manager->tFullImgShow = 0;
    }

    // Clears recordings only. Scripted results, the manager's state, the time scale and stored
    // preferences stay, which is why script may run before it and why the loops below reset the
    // pause and count4AdShowing themselves.
    void forget() {
        journal.clear();
        pauseEvents.clear();
        java.clearCalls();
        world.log().clear();
        admob.clearRequests();
    }

    // One native message to "GameAdsHelperBridge", delivered and its queued work run in the next frame.
    void send(const char* method, const std::string& text) {
        // The message is addressed by object name. makeScene creates the receiver as "Receiver",
        // so delivery depends on the component having renamed its object.
        world.engine().sendMessage("GameAdsHelperBridge", method, text);
        world.step();
    }

    // Gives one string for each static call of that name, with the arguments joined by ", " and
    // Java objects left out. A call with the activity and false becomes "false"; one with the
    // activity alone becomes an empty string, so the size of the result is still the number of
    // calls.
    Strings javaStatic(const std::string& member) const {
        Strings out;
        for (const auto& call : java.calls()) {
            if (call.kind != JavaCallKind::Static || call.member != member) continue;
            std::string args;
            for (const android::JavaValue& v : call.args) {
                if (std::holds_alternative<android::JavaInstancePtr>(v)) continue;  // the activity
                args += (args.empty() ? "" : ", ") + android::describe(v);
            }
            out.push_back(args);
        }
        return out;
    }

    static void store(const char* key, int32_t value) { PlayerPrefsBase::Instance().setInt(key, value); }
    // The default is a value the code under test does not store, so a key that was never written
    // can be told from one holding 0, 1 or -1.
    static int32_t stored(const char* key) { return PlayerPrefsBase::Instance().getInt(key, -12345); }
    // The SDK holds a pause (the session manager counts the paused frames in flagTimeScale).
    bool paused() const { return engine::Time::timeScale() == 0.0 && session.flagTimeScale >= 1; }

    // The order of these members matters. The world comes before the initialisers that create game
    // objects in it, and the journal before the adapters that keep its address.
    testing_support::TestWorld world;
    testing_support::ScriptedJava java;
    Strings journal;
    std::vector<bool> pauseEvents;
    AdsProcessCB& queue = engine::GameObject::create("AdsProcessCB").addComponent<AdsProcessCB>();
    // Its first-open wait is over from the start (no first-open ad, no 1 s freeze), so that only the
    // receiver moves the time scale here.
    SDKManager& session = [] () -> SDKManager& {
        SDKManager& s = engine::GameObject::create("SDKManager").addComponent<SDKManager>();
        s.tcheckFirstShow = 10000;
        return s;
    }();
    GameHelper& device = engine::GameObject::create("GameHelper").addComponent<GameHelper>();
    // Declared after pauseEvents and therefore destroyed before it, so the subscribed lambda
    // cannot write to a vector that is gone.
    engine::Event<bool>::Subscription pauses;
    JournalAdapter& admob = adapter(0);
    JournalAdapter& topon = adapter(12);
    // Null until makeScene has run; each test of the fixture calls that first.
    AdsHelper* manager = nullptr;
    GameAdsHelperBridge* bridge = nullptr;
};

// ---- Place and name ----

TEST_F(BridgeTest, TheFirstReceiverTakesTheNameAndALaterOneStaysInert) {
    makeScene();
    EXPECT_EQ(GameAdsHelperBridge::Instance(), bridge);
    EXPECT_EQ(bridge->gameObject().name(), "GameAdsHelperBridge");
    GameAdsHelperBridge& later = engine::GameObject::create("Later").addComponent<GameAdsHelperBridge>();
    EXPECT_EQ(GameAdsHelperBridge::Instance(), bridge);
    EXPECT_EQ(later.gameObject().name(), "Later");
    EXPECT_TRUE(later.gameObject().alive());
    send("gameIsResignActive", "");
    // One line for one message although two receivers exist: the later one kept its own name, so
    // the message did not reach it.
    EXPECT_EQ(world.log().containing("GameAdsHelperBridge gameIsResignActive").size(), 1u);
}

// ---- Resume procedure ----

TEST_F(BridgeTest, ResumeTriesTheOpenAdAndTheResumeInterstitialInTheOrderOfTheShowType) {
    makeScene();
    struct Case {
        int32_t type;
        bool open, full;  // what each answers
        Strings asked;
        bool pausedAfter;
        bool pluginAsked;  // the device plugin's own app-open ad
    };
    // Types 0 and 2 ask for the open ad first, types 1, 3 and 4 for the interstitial, and the
    // second is asked only when the first refuses. For example {4, true, false} asks the
    // interstitial, is refused, then shows the open ad and pauses. Only type 3 goes on to the
    // plugin's own ad, and only after both refused.
    const std::vector<Case> cases = {
        {0, true, true, {"open"}, true, false},
        {0, false, true, {"open", "full full_resume"}, true, false},
        {2, false, false, {"open", "full full_resume"}, false, false},
        {1, true, true, {"full full_resume"}, true, false},
        {4, true, false, {"full full_resume", "open"}, true, false},
        {1, false, false, {"full full_resume", "open"}, false, false},
        {3, false, false, {"full full_resume", "open"}, false, true},
        {3, false, true, {"full full_resume"}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " open " + std::to_string(c.open) + " full " +
                     std::to_string(c.full));
        // Each row starts unpaused and with no ad counted as showing. A pause or a count left by
        // the row before would change what the resume does.
        engine::Time::setTimeScale(1.0);
        session.flagTimeScale = 0;
        manager->count4AdShowing = 0;
        manager->currConfig->OpenAdShowtype = c.type;
        script(c.open, c.full);
        forget();
        send("showOpenAd", "resume");
        EXPECT_EQ(journal, c.asked);
        EXPECT_EQ(paused(), c.pausedAfter);
        EXPECT_EQ(pauseEvents, c.pausedAfter ? std::vector<bool>{true} : std::vector<bool>{});
        EXPECT_EQ(javaStatic("showAppOpenAd"), c.pluginAsked ? Strings{"false"} : Strings{});
        EXPECT_TRUE(world.log().contains("mysdk: ads open call _showOpenAds=resume"));
        // The flag full alone is not enough: in the row {0, true, true} the open ad shows first
        // and the interstitial is never asked, so there is no request to look at or to close.
        if (c.full && journal.back() == "full full_resume") {
            // The resume interstitial's request: level common, shown with the loading step, no second line.
            const auto shows = admob.requests("showFull");
            ASSERT_EQ(shows.size(), 1u);
            EXPECT_EQ(shows[0].placement, kResume);
            // Closes the interstitial so that it is not still open when the next row asks for one.
            admob.answerShow(kResume, AD_State::AD_CLOSE);
            world.step();
        }
    }
}

TEST_F(BridgeTest, ResumeStopsAfterAnAdClickWhileAnAdIsShowingAndWhenTheGateRefuses) {
    makeScene();
    manager->currConfig->OpenAdShowtype = 1;
    struct Case {
        const char* name;
        bool allowed;  // the facade's isAlowShowOpen before
        int32_t showing;
        bool due;
        bool goesOn;
        const char* showingText;
    };
    // Each row but the second has one reason to stop. In the first the flag is false: that resume
    // is swallowed and the flag is set again, so a click costs a single resume. In the last the
    // count of plays is 2 against a threshold of 3.
    const std::vector<Case> cases = {
        {"after an ad click", false, 0, true, false, "False"},
        {"the click consumed: the next goes on", true, 0, true, true, "False"},
        {"an ad showing", true, 1, true, false, "True"},
        {"the gate refuses", true, 0, false, false, "False"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Time::setTimeScale(1.0);
        session.flagTimeScale = 0;
        device.isAlowShowOpen = c.allowed;
        manager->count4AdShowing = c.showing;
        openAdsDue(c.due);
        // The interstitial would show if it were asked, so an empty journal means that the
        // procedure stopped before it reached a network.
        script(false, true);
        forget();
        send("showOpenAd", "x");
        EXPECT_TRUE(device.isAlowShowOpen) << "set again, or left set";
        EXPECT_EQ(journal.empty(), !c.goesOn);
        EXPECT_EQ(paused(), c.goesOn);
        // The line is expected in every row, so it is written before any of the stops takes
        // effect. Its value follows count4AdShowing: 1 reads "True", 0 reads "False".
        EXPECT_TRUE(world.log().contains(std::string("mysdk: ads open _showOpenAds isAdsShowing=") + c.showingText));
        if (c.goesOn) {
            admob.answerShow(kResume, AD_State::AD_CLOSE);
            world.step();
        }
    }
}

TEST_F(BridgeTest, TheResumeInterstitialsEndResumesTheGameOnlyWhileTheSdkHoldsThePause) {
    makeScene();
    manager->currConfig->OpenAdShowtype = 1;
    struct Case {
        AD_State state;
        bool pauseEndedElsewhere;  // the session manager's pause guard ended the pause first
        bool resumed;              // the callback ended the pause
    };
    const std::vector<Case> cases = {
        {AD_State::AD_CLOSE, false, true},
        {AD_State::AD_SHOW_FAIL, false, true},
        {AD_State::AD_SHOW, false, false},
        {AD_State::AD_CLOSE, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(mygame::sdk::toString(c.state)) + (c.pauseEndedElsewhere ? " after the guard" : ""));
        engine::Time::setTimeScale(1.0);
        session.flagTimeScale = 0;
        manager->count4AdShowing = 0;
        script(false, true);
        send("showOpenAd", "");
        ASSERT_TRUE(paused());
        // Drops the event of the pause just begun, leaving only what the interstitial's answer
        // raises.
        pauseEvents.clear();
        if (c.pauseEndedElsewhere) {
            // Ends the pause without raising CBPauseGame. The close that follows finds nothing
            // held and must not announce a second end, so the expected list is empty and the time
            // scale stays at 1.
            session.flagTimeScale = 0;
            engine::Time::setTimeScale(1.0);
        }
        admob.answerShow(kResume, c.state);
        world.step();
        EXPECT_EQ(pauseEvents, c.resumed ? std::vector<bool>{false} : std::vector<bool>{});
        EXPECT_EQ(engine::Time::timeScale(), c.resumed || c.pauseEndedElsewhere ? 1.0 : 0.0);
        if (c.resumed || c.pauseEndedElsewhere) {
            EXPECT_EQ(session.flagTimeScale, 0);
        } else {
            EXPECT_GE(session.flagTimeScale, 1);  // still held (the session counts the paused frames)
        }
        // The row with AD_SHOW is still paused here. Closing it now shows that the callback stays
        // in use after a state that ends nothing, and that the pause ends exactly once.
        if (c.state == AD_State::AD_SHOW) {
            admob.answerShow(kResume, AD_State::AD_CLOSE);
            world.step();
            EXPECT_EQ(pauseEvents, (std::vector<bool>{false}));
            EXPECT_EQ(engine::Time::timeScale(), 1.0);
        }
    }
}

TEST_F(BridgeTest, TheReShowRequestGoesOnOnlyForShowTypeTwo) {
    makeScene();
    for (int32_t type : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(type);
        engine::Time::setTimeScale(1.0);
        session.flagTimeScale = 0;
        manager->count4AdShowing = 0;
        manager->currConfig->OpenAdShowtype = type;
        // The open ad is set to show, so type 2 stops after "open" and never gets to the
        // interstitial.
        script(true, false);
        forget();
        send("showOpenAdsRe", "re");
        EXPECT_TRUE(world.log().contains("mysdk: ads open call _showOpenAdsRe=re"));
        // The two log lines cannot be mistaken for each other: "_showOpenAds=re" is not part of
        // "_showOpenAdsRe=re". Its presence means the request was passed on to the common resume
        // procedure with its text unchanged.
        EXPECT_EQ(world.log().contains("mysdk: ads open call _showOpenAds=re"), type == 2);
        EXPECT_EQ(journal, type == 2 ? Strings{"open"} : Strings{});
    }
}

TEST_F(BridgeTest, QueuedMessagesRunAfterTheCallbacksAlreadyQueuedInArrivalOrder) {
    makeScene();
    session.isAllowShowFirstOpen = false;  // the wait's clock runs, its steps try nothing
    // The fixture starts this at 10000, the very value expected at the end, so it has to be moved
    // away first for the change to be visible.
    session.tcheckFirstShow = 1;
    queue.Enqueue([] { engine::Log::debug("earlier callback"); });
    // Sent straight through the engine, since send() runs a frame after each message. Here both
    // must wait in the queue together, behind the callback enqueued before them.
    world.engine().sendMessage("GameAdsHelperBridge", "onShowOpenNative", "onAdClose");
    world.engine().sendMessage("GameAdsHelperBridge", "onShowOpenNative", "onFirstAdOpen");
    world.step();
    Strings lines;
    for (const auto& line : world.log().lines()) lines.push_back(line.text);
    // Compares the whole log, so neither message may write anything on arrival, ahead of the
    // earlier callback.
    EXPECT_EQ(lines, (Strings{"earlier callback", "mysdk: call _onShowOpenNative=onAdClose",
                              "mysdk: call _onShowOpenNative=onFirstAdOpen"}));
    EXPECT_EQ(session.tcheckFirstShow, 10000) << "the plugin's first-open ad ends the session's wait";
}

// ---- Paid event of the open ad ----

TEST_F(BridgeTest, OpenAdPaidEventIsReportedOnlyWithThreeFields) {
    makeScene();
    manager->OpenAdIdAndroid = "unit-default";
    struct Case {
        const char* text;
        std::optional<GameAdsHelperBridge::OpenAdPaid> paid;
    };
    // Exactly three fields are required, and a trailing semicolon makes a fourth. A number that
    // does not parse whole becomes 0 and does not reject the event: "3 " and "1.5" both give 0.
    // The first field is limited to 32 bits, so 2147483648, one past the maximum, gives 0, while
    // the third takes the largest 64-bit value.
    const std::vector<Case> cases = {
        {"2;USD;15000", GameAdsHelperBridge::OpenAdPaid{2, "USD", 15000}},
        {"2;USD", std::nullopt},
        {"2;USD;15000;", std::nullopt},
        {"", std::nullopt},
        {"x;USD;y", GameAdsHelperBridge::OpenAdPaid{0, "USD", 0}},
        {"2147483648;EUR;9223372036854775807", GameAdsHelperBridge::OpenAdPaid{0, "EUR", 9223372036854775807}},
        {"-1;;-5", GameAdsHelperBridge::OpenAdPaid{-1, "", -5}},
        {"3 ;USD;1.5", GameAdsHelperBridge::OpenAdPaid{0, "USD", 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GameAdsHelperBridge::parseOpenAdPaid(c.text), c.paid);
    }

    // Through the message: the stored unit, else the manager's; the three show events follow.
    for (bool storedUnit : {false, true}) {
        SCOPED_TRACE(storedUnit ? "stored unit" : "default unit");
        if (storedUnit) PlayerPrefsBase::Instance().setString("mem_df0_open_id", "unit-stored");
        // The list of waiting events is static, so entries from earlier work would mix with the
        // three expected here.
        mygame::sdk::FIRhelper::listWaitLog().clear();
        forget();
        send("onOpenAdPaidEvent", "2;USD;15000");
        EXPECT_TRUE(world.log().contains(std::string("mysdk: fir logEventAdsPaidAdmob typeAds=10, adunitId=") +
                                         (storedUnit ? "unit-stored" : "unit-default") +
                                         ", precisionType=2, currencyCode=USD valueMicros=15000"));
        Strings events;
        for (const auto& e : mygame::sdk::FIRhelper::listWaitLog()) events.push_back(e.nameevent);
        EXPECT_EQ(events, (Strings{"show_ads_full_open", "show_ads_full_resume", "show_ads_full_imp_0_oad"}));
    }
    mygame::sdk::FIRhelper::listWaitLog().clear();
    forget();
    // A malformed message gives up as a whole: no revenue line and none of the three show events.
    send("onOpenAdPaidEvent", "2;USD");
    EXPECT_TRUE(mygame::sdk::FIRhelper::listWaitLog().empty());
    EXPECT_FALSE(world.log().contains("open ad revenue"));
}

// ---- Tracking permission ----

TEST_F(BridgeTest, TrackingAnswerStoresItsChoiceReadsTheIdWhenAllowedAndInitialisesTheNetworks) {
    makeScene();
    struct Case {
        const char* text;
        int32_t stored;
    };
    // The 3 counts as permission even with words before it: "status 3" stores 1. The other
    // answers, the empty one included, store -1, so a refusal is a written value and not a missing
    // key.
    for (const Case& c : std::vector<Case>{{"3", 1}, {"status 3", 1}, {"2", -1}, {"0", -1}, {"", -1}}) {
        SCOPED_TRACE(c.text);
        // Without this the value of the row before could pass for the answer of this one.
        engine::PlayerPrefs::deleteKey("user_allow_track_ads");
        forget();
        send("requestIDFACallBack", c.text);
        EXPECT_TRUE(world.log().contains(std::string("mysdk: GameAdsHelperBridge requestIDFACallBack=") + c.text));
        EXPECT_EQ(stored("user_allow_track_ads"), c.stored);
        EXPECT_EQ(javaStatic("getAdsIdentify").size(), c.stored == 1 ? 1u : 0u);
        // The networks are initialised once per answer, after a refusal as well as after a
        // permission; only the read of the advertising id depends on the choice.
        EXPECT_EQ(world.log().containing("mysdk: ads helper re call init ads").size(), 1u);
    }
}

// ---- Resign and return ----

TEST_F(BridgeTest, ReturnChecksEachWatchTheResignTurnedToTwoTwoSecondsLater) {
    makeScene();
    struct Case {
        int32_t full, gift;            // before the resign
        int32_t fullAfter, giftAfter;  // after the resign
        size_t checks;
    };
    // The resign turns a 1 into 2 and leaves other values alone; the return then starts a check
    // for each watch that stands at 2. In the last row, 2 and 3 stay as they are and only the 2 is
    // checked, which gives one check.
    const std::vector<Case> cases = {
        {0, 0, 0, 0, 0}, {1, 0, 2, 0, 1}, {0, 1, 0, 2, 1}, {1, 1, 2, 2, 2}, {2, 3, 2, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.full) + "," + std::to_string(c.gift));
        manager->statuschekAdsFullErr = c.full;
        manager->statuschekAdsGiftErr = c.gift;
        forget();
        send("gameIsResignActive", "");
        EXPECT_EQ(manager->statuschekAdsFullErr, c.fullAfter);
        EXPECT_EQ(manager->statuschekAdsGiftErr, c.giftAfter);
        send("gameIsBecomeActive", "");
        EXPECT_TRUE(world.log().contains("GameAdsHelperBridge gameIsBecomeActive"));
        engine::Time::setTimeScale(0.0);  // the checks run on the wall clock
        // The two steps bracket the delay: nothing at 1.9 s, done by 2.1 s. With the time scale at
        // 0, a wait counted in scaled time would not end at all.
        world.advance(1.9);
        EXPECT_FALSE(world.log().contains("GameAdsHelperBridge waitCheckAdsCloseErr"));
        world.advance(0.2);
        EXPECT_EQ(world.log().containing("GameAdsHelperBridge waitCheckAdsCloseErr").size(), c.checks);
        engine::Time::setTimeScale(1.0);
        // A check puts its watch back to 0 even when no ad is on screen, while a 3 is neither
        // checked nor reset.
        EXPECT_EQ(manager->statuschekAdsFullErr, c.fullAfter == 2 ? 0 : c.fullAfter);
        EXPECT_EQ(manager->statuschekAdsGiftErr, c.giftAfter == 2 ? 0 : c.giftAfter);
    }
}

TEST_F(BridgeTest, AWatchedInterstitialStillOnScreenAfterTheReturnReportsAMissedClose) {
    makeScene();
    States states;
    admob.getPlFull(AdsBase::PLFullDefault, false)->isloaded = true;
    admob.setShowResult(kResume, true);
    ASSERT_TRUE(manager->showFull(kResume, 3, 0, 0, false, false, false,
                                  [&states](AD_State s) { states.push_back(s); }, false, false));
    // The ad reports that it is on screen and never that it closed, which is the situation the
    // watch is for.
    admob.answerShow(kResume, AD_State::AD_SHOW);
    world.step();
    manager->statuschekAdsFullErr = 1;  // nothing in this build arms a watch; the test does
    send("gameIsResignActive", "");
    send("gameIsBecomeActive", "");
    world.advance(2.1);
    // The caller's own callback gets AD_SHOW_MISS_CB in place of the close that did not come, and
    // the watch is disarmed.
    EXPECT_EQ(states, (States{AD_State::AD_SHOW, AD_State::AD_SHOW_MISS_CB}));
    EXPECT_EQ(manager->statuschekAdsFullErr, 0);
}

// ---- Consent ----

TEST_F(BridgeTest, ConsentMessagesStoreAndReachEverySubscriberUntilItIsDestroyed) {
    makeScene();
    Consents got;
    // Held in an optional so that the subscription can be ended in the middle of the test. The
    // event belongs to the class, not to the receiver, and the lambda refers to got, which is
    // declared first and so outlives the subscription.
    std::optional<engine::Event<int32_t, std::string>::Subscription> subscriber =
        GameAdsHelperBridge::CBRequestGDPR.subscribe(
            [&got](int32_t state, std::string text) { got.emplace_back(state, std::move(text)); });
    struct Case {
        const char* method;
        std::string text;
        Consent raised;
        const char* line;
        bool storesShown;
    };
    // The show messages raise state 0 and the result messages state 1, each with its text. Only
    // the show messages store the key. In the last row the byte FF is not valid UTF-8 and reaches
    // the subscriber as U+FFFD; the literals are split because A and B would otherwise be read as
    // further hex digits.
    const std::vector<Case> cases = {
        {"AndroidCBOnShowCMP", "shown", {0, "shown"}, "mysdk: GameAdsHelperBridge AndroidCBOnShowCMP", true},
        {"iOSCBOnShowCMP", "", {0, ""}, "mysdk: GameAdsHelperBridge iOSCBOnShowCMP", true},
        {"AndroidCBCMP", "CPXyZ12345", {1, "CPXyZ12345"}, "mysdk: GameAdsHelperBridge AndroidCBCMP=CPXy", false},
        {"iOSCBCMP", "", {1, ""}, "mysdk: GameAdsHelperBridge iOSCBCMP=", false},
        {"AndroidCBCMP", "\xFF" "AB", {1, "\xEF\xBF\xBD" "AB"}, "mysdk: GameAdsHelperBridge AndroidCBCMP=", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method + std::string(" ") + c.text);
        engine::PlayerPrefs::deleteKey("mem_show_CMP");
        got.clear();
        forget();
        send(c.method, c.text);
        EXPECT_EQ(got, Consents{c.raised});
        EXPECT_TRUE(world.log().contains(c.line));
        // The log may hold at most the first four characters, as in "CPXy" for "CPXyZ12345". The
        // text "shown" has five, so this also requires that the show message does not log its
        // text.
        if (c.text.size() > 4) {
            EXPECT_FALSE(world.log().contains(c.text)) << "a consent string is cut in the log";
        }
        EXPECT_EQ(stored("mem_show_CMP"), c.storesShown ? 1 : -12345);
    }
    got.clear();
    // Called directly, without a message or a frame, so the event is raised within the call. It
    // carries state 0 like a shown form, and the text "0" sets it apart.
    GameAdsHelperBridge::onNotShowCMP();
    EXPECT_EQ(got, (Consents{{0, "0"}}));

    // Once the subscriber is gone the messages only log and store.
    subscriber.reset();
    got.clear();
    forget();
    send("AndroidCBOnShowCMP", "again");
    send("AndroidCBCMP", "CP");
    GameAdsHelperBridge::onNotShowCMP();
    EXPECT_TRUE(got.empty());
    // The last row above left the key deleted, so this 1 was written by the message sent after the
    // subscriber had gone.
    EXPECT_EQ(stored("mem_show_CMP"), 1);
    EXPECT_TRUE(world.log().contains("mysdk: GameAdsHelperBridge onNotShowCMP"));
}

// Needs no scene: the conversion is a static function of its input alone.
TEST(GameAdsHelperBridgeText, ConsentStringsAreReadAsUtf8WithEachInvalidSequenceReplaced) {
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        const char* name;
        std::string in, out;
    };
    // A sequence with a valid lead byte but a forbidden value is replaced as one unit: F4 90 80 80
    // gives a single mark, as do E0 80 AF and the surrogate. C0 cannot lead a sequence, so C0 AF
    // counts as two bad bytes and gives two. A sequence cut short gives one mark, and the byte
    // that cut it is kept, as the z shows.
    const std::vector<Case> cases = {
        {"ascii", "CPabc-_", "CPabc-_"},
        {"two to four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"highest code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
        {"above the highest", "\xF4\x90\x80\x80", fffd},
        {"stray continuation", "a\x80z", "a" + fffd + "z"},
        {"overlong", "\xC0\xAF", fffd + fffd},
        {"overlong three bytes", "\xE0\x80\xAF", fffd},
        {"surrogate", "\xED\xA0\x80", fffd},
        {"cut short at the end", "a\xE2\x82", "a" + fffd},
        {"cut short by an ascii byte", "\xE2\x82z", fffd + "z"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GameAdsHelperBridge::asUtf8(c.in), c.out);
    }
}

}  // namespace
