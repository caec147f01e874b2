// The device facade against a scripted Java side: what it reads and stores at creation and on its first
// frame, its native-message receivers and their hand-over to MainThreadDispatcher, the vibration table
// and its stored switch, the app-open ad control calls with their arguments, the first-open ad and its
// results, consent, and links.
#include "sdk/facade/GameHelper.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ads/orchestration/AdsHelper.h"
#include "ads/orchestration/GameAdsHelperBridge.h"
#include "platform/android/Java.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/Time.h"
#include "sdk/config/FIRhelper.h"
#include "sdk/core/AdsProcessCB.h"
#include "sdk/facade/GameRes.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SDKManager.h"
#include "sdk/core/SdkUtil.h"
#include "tests/support/ScriptedAdapter.h"
#include "tests/support/ScriptedJava.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VendorWorld.h"

namespace {

using android::JavaException;
using android::JavaValue;
using mygame::sdk::AD_State;
using mygame::sdk::AdCallBack;
using mygame::sdk::AdsHelper;
using mygame::sdk::GameHelper;
using mygame::sdk::MainThreadDispatcher;
using mygame::sdk::PlayerPrefsBase;
using mygame::sdk::Type_vibreate;
using testing_support::JavaCallKind;
using testing_support::ScriptedJava;
using Strings = std::vector<std::string>;

// The answers scripted below are filed under this class name. The one exception is the local
// clock, which a later test scripts under a class of its own.
constexpr const char* kGameUtil = "mygame.plugin.util.GameUtil";

// An ad manager with the answers a test gives it, noting what the facade asks of it.
class ScriptedManager : public AdsHelper {
public:
    // Starts closed. A test that wants the facade to go past the gate must set it first; the tests
    // use 1, 2 and 5, and each of them lets the facade through.
    int32_t openGate = 0;     // isShowOpenAds
    bool fullAnswer = false;  // showFull
    Strings asked;
    AdCallBack fullCallback;

    // The three overrides only note the question and do not call the base class, so no region
    // rule, ad load or ad show of the real manager runs behind a test.
    void configWithRegion(bool iSFromFir) override {
        asked.push_back(std::string("configWithRegion(") + (iSFromFir ? "true" : "false") + ")");
    }
    int32_t isShowOpenAds(bool isShowFirst) override {
        asked.push_back(std::string("isShowOpenAds(") + (isShowFirst ? "true" : "false") + ")");
        return openGate;
    }
    bool showFull(std::string placement, int level, int typeShowImg, int typeShowOnPlaying, bool isShowLoad,
                  bool isHideBtClose, bool ischecknumover, AdCallBack cb, bool isCheckDeltaTime,
                  bool isAllowShow2) override {
        // Booleans are written as words so that the whole argument list becomes one line of text.
        // A test can then compare every argument, and the order of the requests, in a single
        // equality check.
        auto b = [](bool v) { return v ? "true" : "false"; };
        asked.push_back("showFull(" + placement + ", lv=" + std::to_string(level) + ", img=" +
                        std::to_string(typeShowImg) + ", playing=" + std::to_string(typeShowOnPlaying) +
                        ", load=" + b(isShowLoad) + ", hideClose=" + b(isHideBtClose) + ", numover=" +
                        b(ischecknumover) + ", delta=" + b(isCheckDeltaTime) + ", allow2=" + b(isAllowShow2) + ")");
        fullCallback = std::move(cb);
        return fullAnswer;
    }
    void loadFull4ThisTurn(std::string placement, bool isSplash, int level, int typeImg, bool ischecknumover,
                           AdCallBack cb) override {
        asked.push_back("loadFull4ThisTurn(" + placement + ", splash=" + (isSplash ? "true" : "false") +
                        ", lv=" + std::to_string(level) + ", img=" + std::to_string(typeImg) +
                        ", numover=" + (ischecknumover ? "true" : "false") + ", cb=" + (cb ? "yes" : "no") + ")");
    }
};

// One app process: an engine, the scripted Java side and the main-thread queue.
struct FacadeWorld {
    // The body runs after the members declared further down are built, so the scripted Java side
    // already exists here. Both answers are in capitals on purpose: a test that reads "vi" or "us"
    // back has also proved the lower-casing. A test may script another answer before it creates
    // the facade.
    FacadeWorld() {
        java.answer(kGameUtil, "getLanguageCode", std::string("VI"));
        java.answer(kGameUtil, "getDetectedCountryCode", std::string("US"));
    }

    GameHelper& makeFacade() { return engine::GameObject::create("GameHelper").addComponent<GameHelper>(); }
    ScriptedManager& makeManager() {
        return engine::GameObject::create("AdsHelper").addComponent<ScriptedManager>();
    }

    // The device utility plugin's calls, in order, as "method(args)" with the activity written "activity".
    Strings pluginCalls() const {
        Strings out;
        for (const auto& call : java.calls()) {
            // Constructors, instance calls and other kinds are left out, so the expected lists
            // name static plugin methods only. The class is not checked, which is why a call to
            // the time utility also shows up in this list.
            if (call.kind != JavaCallKind::Static) continue;
            std::string line = call.member + "(";
            for (size_t i = 0; i < call.args.size(); ++i) {
                // The result is null when the argument is a number, a boolean or a string, so the
                // comparison with the activity must come after the null test. Objects other than
                // the activity fall through to the general description.
                const auto* object = std::get_if<android::JavaInstancePtr>(&call.args[i]);
                const bool isActivity = object && *object == java.activity();
                // The comma goes before every argument but the first. The description puts strings
                // in quotes and leaves numbers and booleans bare, so a vibration reads
                // vibrate(activity, 70, 40) while a text argument appears as "7,8" with its
                // quotes.
                line += (i ? ", " : "") + (isActivity ? std::string("activity") : android::describe(call.args[i]));
            }
            out.push_back(line + ")");
        }
        return out;
    }

    PlayerPrefsBase& prefs() { return PlayerPrefsBase::Instance(); }

    // The order of these members matters. The world comes first because the dispatcher's
    // initializer below creates a game object in it, and members are destroyed in reverse order,
    // so the world also goes last.
    testing_support::TestWorld world;
    ScriptedJava java;
    // Only a reference: the component belongs to its game object. Once a test destroys that
    // object, this member must not be used again.
    MainThreadDispatcher& dispatcher =
        engine::GameObject::create("MainThreadDispatcher").addComponent<MainThreadDispatcher>();
};

// ---- Creation and first frame ----

TEST(GameHelper, CreationReadsTheStoredIdentityAndTheFirstFrameAsksForWhatIsMissing) {
    // A row describes one launch from both ends: what the store and the plugin hold beforehand,
    // then what the facade holds after creation and what it asks for on its first frame.
    struct Case {
        const char* name;
        std::optional<std::string> country, adsId;  // stored before creation; none: not stored
        std::string pluginLanguage;
        std::string languageCode, adsIdentify;  // the fields after creation
        Strings firstFrameCalls;                // the plugin calls of the first frame
        bool logsStoredCountry;
    };
    // A value that is present is not asked for again: with "vn" and a full id in the store, the
    // first frame makes no plugin call. The word "default" counts as no country, so that row asks
    // for the code although something is stored. A stored "x" is kept in the field but the id is
    // still requested, while the shortened "38400000" is long enough to be accepted.
    const std::vector<Case> cases = {
        {"fresh install", std::nullopt, std::nullopt, "VI", "vi", "",
         {"getDetectedCountryCode(activity)", "getAdsIdentify(activity)"}, false},
        {"stored country and id", "vn", "38400000-8cf0-11bd-b23e-10b96e40000d", "vi", "vi",
         "38400000-8cf0-11bd-b23e-10b96e40000d", {}, true},
        {"country stored as default", "default", "38400000-8cf0", "VI", "vi", "38400000-8cf0",
         {"getDetectedCountryCode(activity)"}, false},
        {"an all-zero id is dropped", "vn", "00000000-0000-0000-0000-000000000000", "VI", "vi", "",
         {"getAdsIdentify(activity)"}, true},
        {"a one-character id is asked again", "vn", "x", "VI", "vi", "x", {"getAdsIdentify(activity)"}, true},
        {"no language from the plugin", "vn", "38400000", "", "default", "38400000", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own process, because the store, the facade's instance and the call
        // list would otherwise carry over from the row before.
        FacadeWorld w;
        w.java.answer(kGameUtil, "getLanguageCode", c.pluginLanguage);
        // The store has to be filled before the facade is made, since the facade reads it while it
        // is being created.
        if (c.country) w.prefs().setString("mem_countryCode", *c.country);
        if (c.adsId) w.prefs().setString("key_ads_identify", *c.adsId);

        GameHelper& facade = w.makeFacade();
        EXPECT_EQ(GameHelper::Instance(), &facade);
        EXPECT_EQ(facade.deviceid, engine::SystemInfo::deviceUniqueIdentifier());
        EXPECT_EQ(facade.languageCode, c.languageCode);
        EXPECT_EQ(w.prefs().getString("mem_languageCode", "?"), c.pluginLanguage.empty() ? "" : "vi");
        EXPECT_EQ(facade.AdsIdentify, c.adsIdentify);
        EXPECT_TRUE(facade.isAlowShowOpen);
        // Creation has already asked for the language. Clearing here leaves only what the first
        // frame does.
        w.java.clearCalls();

        w.world.step();
        EXPECT_EQ(w.pluginCalls(), c.firstFrameCalls);
        EXPECT_EQ(w.world.log().contains("mysdk: GameHelper Start countryCode=vn"), c.logsStoredCountry);
        // These are the rows where the country had to be asked for. The plugin returns the code
        // from the call itself, so the field is filled within the same frame and no native message
        // is needed; the scripted "US" ends up as "us".
        if (!c.logsStoredCountry) {
            EXPECT_EQ(facade.countryCode, "us") << "the plugin's answer, lower-cased";
            EXPECT_TRUE(w.world.log().contains("mysdk: GameHelper getCountryCode countryCode=us"));
        }
    }
}

// Creation and first frame are checked apart. After creation alone the manager has been asked
// nothing, the first step brings the one request, and three more frames leave the count at 1. The
// work therefore belongs to the start of the facade and not to its per-frame update.
TEST(GameHelper, TheFirstFrameAppliesTheRegionConfigurationOnce) {
    FacadeWorld w;
    ScriptedManager& ads = w.makeManager();
    w.prefs().setString("mem_countryCode", "vn");
    GameHelper& facade = w.makeFacade();
    EXPECT_TRUE(ads.asked.empty());
    w.world.step();
    EXPECT_EQ(ads.asked, Strings{"configWithRegion(false)"});
    EXPECT_EQ(facade.countryCode, "vn");
    w.world.stepFrames(3);
    EXPECT_EQ(ads.asked.size(), 1u);
}

TEST(GameHelper, ALaterDuplicateStaysInert) {
    FacadeWorld w;
    GameHelper& first = w.makeFacade();
    // The first facade has been created but has not had its first frame. Clearing now drops its
    // language request and keeps its start-up requests to come, so a plugin call made by the
    // duplicate would appear as an extra entry.
    w.java.clearCalls();
    GameHelper& second = engine::GameObject::create("GameHelper (2)").addComponent<GameHelper>();
    w.world.step();
    EXPECT_EQ(GameHelper::Instance(), &first);
    EXPECT_EQ(second.languageCode, "default") << "a duplicate reads nothing";
    // The first frame's calls come from the first facade only.
    EXPECT_EQ(w.pluginCalls(), (Strings{"getDetectedCountryCode(activity)", "getAdsIdentify(activity)"}));
}

// The two failures hit different moments: the language is read at creation, the country on the
// first frame. Each is caught where it happens, so neither stops the facade from being created nor
// ends the first frame early.
TEST(GameHelper, AFailingPluginCallAtStartUpIsLoggedAndTheLaterStepsStillRun) {
    FacadeWorld w;
    w.java.fail(kGameUtil, "getLanguageCode", JavaException("java.lang.SecurityException", "no locale"));
    w.java.fail(kGameUtil, "getDetectedCountryCode", JavaException("java.lang.SecurityException", "no telephony"));
    // Gives the facade something to fall back on. Without a stored language there would be no way
    // to tell that a failed plugin call leaves the stored value in the field.
    w.prefs().setString("mem_languageCode", "de");
    GameHelper& facade = w.makeFacade();
    EXPECT_EQ(facade.languageCode, "de") << "the stored language stays";
    EXPECT_TRUE(w.world.log().contains("mysdk: GameHelper getLanguageCode ex="));
    w.world.step();
    EXPECT_TRUE(w.world.log().contains("mysdk: GameHelper getCountryCode ex="));
    // Taking the last element of an empty list is undefined, so the test stops here if no call was
    // made. The id request comes after the country request, which makes the last entry the proof
    // that the frame went on past the exception.
    ASSERT_FALSE(w.pluginCalls().empty());
    EXPECT_EQ(w.pluginCalls().back(), "getAdsIdentify(activity)") << "the advertising id is still asked for";
}

// ---- Native messages ----

TEST(GameHelper, TheAdvertisingIdIsSetAtOnceAndStoredThroughTheDispatcher) {
    FacadeWorld w;
    GameHelper& facade = w.makeFacade();
    w.world.step();
    const std::string id = "cd8f2a77-1b0e-4c55-9f3a-0a1b2c3d4e5f";

    facade.HandleGetAdsIdentify(id);
    EXPECT_EQ(facade.AdsIdentify, id);
    EXPECT_EQ(MainThreadDispatcher::pendingCount(), 1u);
    EXPECT_EQ(w.prefs().getString("key_ads_identify", "none"), "none") << "not stored before the dispatcher runs";
    // One frame lets the dispatcher run the queued write. Until then the field and the store
    // disagree: the field has the new id and the store still has none.
    w.world.step();
    EXPECT_EQ(w.prefs().getString("key_ads_identify", "none"), id);

    // Only the level-gated log sees the id, and only its first four characters.
    EXPECT_TRUE(w.world.log().contains("mysdk: GameHelper HandleGetAdsIdentify AdsIdentify=cd8f"));
    // One character more than the permitted prefix "cd8f". If the log ever showed a longer piece
    // of the id, this shorter fragment would already be found.
    EXPECT_FALSE(w.world.log().contains("cd8f2"));
    w.world.log().clear();
    // The level is static and shared by the whole test program, so it is raised for one call and
    // put back to 0 straight away. Left at 1, it would silence the gated log lines that other
    // tests look for.
    mygame::sdk::SdkUtil::levelLog = 1;
    facade.HandleGetAdsIdentify("ffff0000-aaaa");
    mygame::sdk::SdkUtil::levelLog = 0;
    EXPECT_FALSE(w.world.log().contains("ffff")) << "the gate is closed";

    // An all-zero id stands for none.
    facade.HandleGetAdsIdentify("00000000-0000-0000-0000-000000000000");
    w.world.step();
    EXPECT_EQ(facade.AdsIdentify, "");
    EXPECT_EQ(w.prefs().getString("key_ads_identify", "none"), "");
}

TEST(GameHelper, ACountryCodeMessageStoresTheCodeAndReappliesTheRegionOnlyWhenItChanged) {
    // The comparison is made on the lower-cased code. A stored "vn" and the message "VN" are
    // therefore the same country and ask nothing of the manager, while "us" followed by "VN" is a
    // change and brings one new region request.
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        std::string message;
        bool reapplies;
    };
    const std::vector<Case> cases = {
        {"the same code in capitals", "vn", "VN", false},
        {"a different code", "us", "VN", true},
        {"the first code", std::nullopt, "VN", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FacadeWorld w;
        w.java.answer(kGameUtil, "getDetectedCountryCode", std::string(""));
        ScriptedManager& ads = w.makeManager();
        if (c.stored) w.prefs().setString("mem_countryCode", *c.stored);
        GameHelper& facade = w.makeFacade();
        w.world.step();
        // The first frame may already have made its own region request. It is cleared so that
        // whatever is found below was caused by the message.
        ads.asked.clear();
        w.world.log().clear();

        // The engine delivers the message to the object named "GameHelper" at the next frame.
        w.world.engine().sendMessage("GameHelper", "HandleGetCountryCode", c.message);
        // A single step covers both halves: the engine delivers the message, which sets the field
        // and queues the rest, and the dispatcher then runs that work in the same frame. That is
        // why the store can be checked without a second step.
        w.world.step();
        EXPECT_EQ(facade.countryCode, "vn");
        EXPECT_EQ(w.prefs().getString("mem_countryCode", "?"), "vn");
        EXPECT_TRUE(w.world.log().contains("mysdk: GameHelper HandleGetCountryCode countryCode=vn"));
        EXPECT_EQ(ads.asked, c.reapplies ? Strings{"configWithRegion(false)"} : Strings{});
    }
}

TEST(GameHelper, ACountryCodeMessageAsksTheRemoteConfigurationFrontForItsRegionCheck) {
    FacadeWorld w;
    testing_support::VendorWorld vendors;
    auto& fir = engine::GameObject::create("FIRhelper").addComponent<mygame::sdk::FIRhelper>();
    GameHelper& facade = w.makeFacade();
    // Long enough for the check scheduled at start-up to run and leave the schedule. A check still
    // pending here would make the one found after the message meaningless.
    w.world.advance(31.0);  // the front's own check at start-up has run
    ASSERT_FALSE(fir.isInvoking("checkCoty"));
    // The region must still be switched on at this point, otherwise the final expectation would
    // hold whatever the message did.
    ASSERT_FALSE(AdsHelper::isSwitchedOffForRegion());

    w.world.engine().sendMessage("GameHelper", "HandleGetCountryCode", "CN");
    w.world.step();
    EXPECT_EQ(facade.countryCode, "cn");
    // The message does not switch anything off by itself. Its dispatcher work schedules the
    // front's check by name, and the region changes only when that check runs, within the 30
    // seconds advanced next.
    EXPECT_TRUE(fir.isInvoking("checkCoty"));
    w.world.advance(30.0);
    EXPECT_TRUE(AdsHelper::isSwitchedOffForRegion()) << "the region check ran on the code the message brought";
}

TEST(GameHelper, AMessageSetsItsFieldAtOnceAndTheRestWaitsForTheDispatcher) {
    FacadeWorld w;
    GameHelper& facade = w.makeFacade();
    w.world.step();
    // Called directly and not sent through the engine, so no frame passes between the call and the
    // checks. This shows the moment when the field is already "de" and the write is still the
    // single entry in the queue.
    facade.HandleGetCountryCode("DE");
    EXPECT_EQ(facade.countryCode, "de");
    EXPECT_EQ(w.prefs().getString("mem_countryCode", "?"), "?");
    EXPECT_EQ(MainThreadDispatcher::pendingCount(), 1u);
    w.world.step();
    EXPECT_EQ(w.prefs().getString("mem_countryCode", "?"), "de");

    // Without a dispatcher in the scene the field is still set, and the missing queue is reported.
    engine::destroy(w.dispatcher.gameObject());
    // A frame passes after the destruction, so the next message meets a scene that no longer has a
    // dispatcher.
    w.world.step();
    w.world.engine().sendMessage("GameHelper", "HandleGetCountryCode", "FR");
    w.world.step();
    EXPECT_EQ(facade.countryCode, "fr");
    // The write for "fr" was never queued, so the store keeps the last code that went through,
    // "de". Field and store stay apart in this situation.
    EXPECT_EQ(w.prefs().getString("mem_countryCode", "?"), "de");
    EXPECT_TRUE(w.world.log().contains("could not find the MainThreadDispatcher object"));
}

// ---- Vibration ----

TEST(GameHelper, EachVibrationPatternIsSentAsAmplitudeAndDuration) {
    struct Case {
        int32_t type;
        std::string sent;
    };
    // In each pair the amplitude comes first and the duration second, so type 0 is amplitude 100
    // for a duration of 200. Types 1 to 3 share the amplitude -1 and differ only in length. The
    // values 42 and -1 lie outside the table and get the same pair as type 7, so an unknown type
    // still vibrates.
    const std::vector<Case> cases = {
        {0, "vibrate(activity, 100, 200)"}, {1, "vibrate(activity, -1, 70)"}, {2, "vibrate(activity, -1, 60)"},
        {3, "vibrate(activity, -1, 50)"},   {4, "vibrate(activity, 70, 40)"}, {5, "vibrate(activity, 85, 55)"},
        {6, "vibrate(activity, 100, 70)"},  {7, "vibrate(activity, 60, 35)"}, {42, "vibrate(activity, 60, 35)"},
        {-1, "vibrate(activity, 60, 35)"},
    };
    FacadeWorld w;
    GameHelper& facade = w.makeFacade();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // One facade serves all the rows, so the previous row's call has to be removed before the
        // next is compared.
        w.java.clearCalls();
        facade.Vibrate(static_cast<Type_vibreate>(c.type));
        EXPECT_EQ(w.pluginCalls(), Strings{c.sent});
    }
}

TEST(GameHelper, TheStoredVibrationSwitchDecidesWhetherAnythingIsSent) {
    FacadeWorld w;
    GameHelper& facade = w.makeFacade();
    struct Case {
        std::optional<int32_t> stored;
        bool sends;
    };
    // The order of the rows matters because they share one store: the row with nothing stored must
    // come first, since each later row leaves its value behind. Only 0 turns vibration off; a
    // missing value, 2 and -1 all count as on.
    for (const Case& c : std::vector<Case>{{std::nullopt, true}, {1, true}, {0, false}, {2, true}, {-1, true}}) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "not stored");
        if (c.stored) w.prefs().setInt(GameHelper::KeyConfigVibrate, *c.stored);
        w.java.clearCalls();
        facade.Vibrate(Type_vibreate::Vib_Light);
        EXPECT_EQ(w.pluginCalls(), c.sends ? Strings{"vibrate(activity, 70, 40)"} : Strings{});
    }
    GameHelper::ChangeSettingVibrate(false);
    // The fallback 9 is neither of the two values the setter writes, so a read of 0 or 1 proves
    // that the switch was really stored.
    EXPECT_EQ(w.prefs().getInt(GameHelper::KeyConfigVibrate, 9), 0);
    GameHelper::ChangeSettingVibrate(true);
    EXPECT_EQ(w.prefs().getInt(GameHelper::KeyConfigVibrate, 9), 1);

    // A failing vibrator is logged and does not reach the caller.
    w.java.fail(kGameUtil, "vibrate", JavaException("java.lang.IllegalArgumentException", "no vibrator"));
    // The switch was left on just above, so this call does get as far as the plugin and meets the
    // exception there. With the switch off the test would pass without trying anything.
    EXPECT_NO_THROW(facade.Vibrate(Type_vibreate::Vib_Heavy));
    EXPECT_TRUE(w.world.log().contains("mysdk: GameHelper Vibrate ex="));
}

// ---- App-open ad control ----

TEST(GameHelper, OpenAdControlCallsReachThePluginWithTheirArguments) {
    FacadeWorld w;
    GameHelper& facade = w.makeFacade();
    w.java.answer(kGameUtil, "isOpenAdLoaded", true);
    // Drops the requests made at creation so that the list below begins with the first control
    // call.
    w.java.clearCalls();

    facade.configAppOpenAd(1, 2, 1, 45, "ca-app-open-unit");
    GameHelper::setRemoveAds4OpenAds(1);
    EXPECT_TRUE(facade.isOpenAdLoaded());
    facade.setAllowShowOpenAd(false);
    facade.setAllowShowOpenAd(true);

    // The two configuration calls carry the activity, the last three do not. The facade's
    // setAllowShowOpenAd is sent under the plugin's shorter name, setAllowShowOpen.
    EXPECT_EQ(w.pluginCalls(), (Strings{
                                   "configAppOpenAd(activity, 1, 2, 1, 45, \"ca-app-open-unit\")",
                                   "setRemoveAds4OpenAds(activity, 1)",
                                   "isOpenAdLoaded()",
                                   "setAllowShowOpen(false)",
                                   "setAllowShowOpen(true)",
                               }));
    EXPECT_TRUE(w.world.log().contains("mysdk: GameHelper setAllowShowOpenAd=False"));
    EXPECT_TRUE(w.world.log().contains("mysdk: GameHelper setAllowShowOpenAd=True"));
}

TEST(GameHelper, SetFlagAdShowingSendsFalseWhileAnAdIsShowing) {
    struct Case {
        const char* name;
        bool withManager;
        int32_t showing;
        bool allowed;
        std::string sent;
    };
    // The showing count is looked at before the flag: with one ad up, false is sent although open
    // ads are allowed. With nothing showing the flag is passed on as it is. Without a manager the
    // answer is true, even in the row where the flag is false.
    const std::vector<Case> cases = {
        {"no ad manager", false, 0, false, "setAllowShowOpen(true)"},
        {"an ad showing", true, 1, true, "setAllowShowOpen(false)"},
        {"nothing showing, allowed", true, 0, true, "setAllowShowOpen(true)"},
        {"nothing showing, not allowed", true, 0, false, "setAllowShowOpen(false)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FacadeWorld w;
        if (c.withManager) w.makeManager().count4AdShowing = c.showing;
        GameHelper& facade = w.makeFacade();
        // Set after creation because a new facade starts with the flag at true.
        facade.isAlowShowOpen = c.allowed;
        w.java.clearCalls();
        facade.setFlagAdShowing();
        EXPECT_EQ(w.pluginCalls(), Strings{c.sent});
    }
}

TEST(GameHelper, ShowAppOpenAdFirstTriesTheLowLineThenTheInterstitialRulesThenThePlugin) {
    struct Case {
        const char* name;
        int32_t flagShow;
        bool allow2;
        bool allowed;  // isAlowShowOpen before
        int32_t gate;  // what isShowOpenAds(true) answers
        bool withLowLine, lowShows, fullShows;
        bool answer;
        Strings lowAsked;      // the low line's show requests
        Strings managerAsked;  // after the gate
        Strings plugin;
    };
    // Builds the line the manager notes for an interstitial request. Only the image type and the
    // second-show permission vary between rows; level 7 is the one set in the loop below.
    auto full = [](int img, bool allow2) {
        return "showFull(full_splash, lv=7, img=" + std::to_string(img) +
               ", playing=0, load=false, hideClose=true, numover=false, delta=false, allow2=" +
               (allow2 ? "true" : "false") + ")";
    };
    const Strings low = {"full_splash isShow2=false timeDelay=0"};
    const Strings plugin = {"showAppOpenAd(true)"};
    // Type 1 tries the low line and then the plugin; type 2 puts the interstitial rules between
    // them; 3 and 5 skip the low line; 0 goes straight to the plugin. A step is tried only if the
    // one before showed nothing. The image types sent are flagShow minus 3 in these rows: 2 gives
    // -1, 3 gives 0 and 5 gives 2. Handing over to the plugin still answers false, because true is
    // kept for an ad shown by the low line or the rules.
    const std::vector<Case> cases = {
        {"0: the plugin's own ad", 0, false, true, 1, true, true, true, false, {}, {}, plugin},
        {"not allowed now", 0, false, false, 1, true, true, true, false, {}, {}, {}},
        {"gate closed", 2, true, true, 0, true, true, true, false, {}, {}, {}},
        {"1: the low line shows", 1, false, true, 1, true, true, true, true, low, {}, {}},
        {"1: the low line has none", 1, false, true, 1, true, false, true, false, low, {}, plugin},
        {"1: no low line", 1, false, true, 1, false, false, true, false, {}, {}, plugin},
        {"2: the low line shows", 2, true, true, 1, true, true, true, true, low, {}, {}},
        {"2: then the rules show", 2, true, true, 1, true, false, true, true, low, {full(-1, true)}, {}},
        {"2: neither", 2, false, true, 1, true, false, false, false, low, {full(-1, false)}, plugin},
        {"3: only the rules", 3, false, true, 2, true, true, false, false, {}, {full(0, false)}, plugin},
        {"5: the rules with image type 2", 5, true, true, 5, true, true, true, true, {}, {full(2, true)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FacadeWorld w;
        engine::GameObject::create("AdsProcessCB").addComponent<mygame::sdk::AdsProcessCB>();
        ScriptedManager& ads = w.makeManager();
        ads.openGate = c.gate;
        ads.fullAnswer = c.fullShows;
        auto& lowLine = engine::GameObject::create("low").addComponent<testing_support::ScriptedAdapter>();
        lowLine.setShowResult("full_splash", c.lowShows);
        // The adapter exists in every row but is linked to the manager only when the row wants it.
        // Its request list can then be read in the same way for all rows and is simply empty when
        // there is no low line.
        if (c.withLowLine) ads.adsAdmobMyLower = &lowLine;
        mygame::sdk::GameRes::SetLevel(mygame::sdk::Level_type::Common, 7);
        GameHelper& facade = w.makeFacade();
        facade.isAlowShowOpen = c.allowed;
        ads.asked.clear();
        w.java.clearCalls();

        EXPECT_EQ(facade.showAppOpenAdFirst(c.flagShow, c.allow2), c.answer);
        // True afterwards in every row, also where it was false before. A disallowed call is thus
        // skipped once, and the flag is open again for the next one.
        EXPECT_TRUE(facade.isAlowShowOpen);
        Strings lowRequests;
        for (const auto& r : lowLine.requests("showFull")) lowRequests.push_back(r.placement + " " + r.args);
        EXPECT_EQ(lowRequests, c.lowAsked);
        Strings managerAsked = ads.asked;
        // A disallowed call returns before the gate is consulted, so the gate question is
        // expected, and removed from the list, only in the allowed rows. In the other row the
        // whole list must be empty.
        if (c.allowed) {
            ASSERT_FALSE(managerAsked.empty());
            EXPECT_EQ(managerAsked.front(), "isShowOpenAds(true)");
            managerAsked.erase(managerAsked.begin());
        }
        EXPECT_EQ(managerAsked, c.managerAsked);
        EXPECT_EQ(w.pluginCalls(), c.plugin);
        EXPECT_TRUE(w.world.log().contains("mysdk: ads open showAppOpenAdFirst isAlowShowOpen=" +
                                           std::string(c.allowed ? "True" : "False") + " flagShow=" +
                                           std::to_string(c.flagShow) + " low2=" + (c.allow2 ? "True" : "False")));
    }
    // Without an ad manager nothing is shown or asked.
    FacadeWorld w;
    GameHelper& facade = w.makeFacade();
    w.java.clearCalls();
    EXPECT_FALSE(facade.showAppOpenAdFirst(2, true));
    EXPECT_TRUE(w.pluginCalls().empty());
}

TEST(GameHelper, FirstOpenResultsEndTheSdkPause) {
    // The three outcomes build on each other. Ignored leaves the overlay up and the game stopped,
    // HidesOverlay removes the overlay but keeps the game stopped, and EndsPause removes the
    // overlay and starts the game again.
    enum Effect { Ignored, HidesOverlay, EndsPause };
    struct Case {
        AD_State state;
        Effect low, full;
    };
    // The two receivers differ only in the states ending in 2: the low line ignores them, while
    // for the interstitial rules they end the pause like the plain failure and close. A shown ad
    // hides the overlay and must not restart the game beneath it.
    const std::vector<Case> cases = {
        {AD_State::AD_SHOW, HidesOverlay, HidesOverlay}, {AD_State::AD_SHOW_FAIL, EndsPause, EndsPause},
        {AD_State::AD_CLOSE, EndsPause, EndsPause},      {AD_State::AD_SHOW_FAIL2, Ignored, EndsPause},
        {AD_State::AD_CLOSE2, Ignored, EndsPause},       {AD_State::AD_LOAD_OK, Ignored, Ignored},
        {AD_State::AD_REWARD_OK, Ignored, Ignored},      {AD_State::AD_SHOW_MISS_CB, Ignored, Ignored},
    };
    for (const Case& c : cases) {
        for (const bool isLow : {true, false}) {
            SCOPED_TRACE(std::string(mygame::sdk::toString(c.state)) + (isLow ? " from the low line" : " from the rules"));
            testing_support::TestWorld world;
            auto& sdk = engine::GameObject::create("SDKManager").addComponent<mygame::sdk::SDKManager>();
            auto& overlay = engine::GameObject::create("PopupShowFirstAds");
            sdk.PopupShowFirstAds = &overlay;
            // The paused state is built by hand: the manager's flag at 1 and the engine's time at
            // 0. A result that ends the pause has to undo both.
            sdk.flagTimeScale = 1;
            engine::Time::setTimeScale(0.0);
            std::vector<bool> paused;
            // Declared after the list it writes to, so it is destroyed before that list.
            auto subscription = sdk.CBPauseGame.subscribe([&](bool p) { paused.push_back(p); });

            if (isLow) {
                GameHelper::onFirstOpenResultLow(c.state);
            } else {
                GameHelper::onFirstOpenResultFull(c.state);
            }
            const Effect effect = isLow ? c.low : c.full;
            EXPECT_EQ(overlay.activeSelf(), effect == Ignored);
            EXPECT_EQ(sdk.flagTimeScale, effect == EndsPause ? 0 : 1);
            EXPECT_EQ(engine::Time::timeScale(), effect == EndsPause ? 1.0 : 0.0);
            // Subscribers hear a single false when the pause ends and nothing at all in the other
            // cases, including the one where only the overlay goes away.
            EXPECT_EQ(paused, effect == EndsPause ? std::vector<bool>{false} : std::vector<bool>{});
        }
    }
    // Without a session manager a closing result still gives the game its time back.
    testing_support::TestWorld world;
    // There is no manager here to hold a pause flag, so the time scale alone is stopped and alone
    // has to come back to 1.
    engine::Time::setTimeScale(0.0);
    GameHelper::onFirstOpenResultFull(AD_State::AD_CLOSE2);
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
}

TEST(GameHelper, AFirstOpenAdOfTheLowLineResumesTheGameWhenItCloses) {
    FacadeWorld w;
    engine::GameObject::create("AdsProcessCB").addComponent<mygame::sdk::AdsProcessCB>();
    ScriptedManager& ads = w.makeManager();
    ads.openGate = 1;
    auto& lowLine = engine::GameObject::create("low").addComponent<testing_support::ScriptedAdapter>();
    lowLine.setShowResult("full_splash", true);
    ads.adsAdmobMyLower = &lowLine;
    auto& sdk = engine::GameObject::create("SDKManager").addComponent<mygame::sdk::SDKManager>();
    GameHelper& facade = w.makeFacade();
    w.world.step();

    ASSERT_TRUE(facade.showAppOpenAdFirst(1, false));
    sdk.flagTimeScale = 1;  // the session manager pauses the game while the ad is up
    engine::Time::setTimeScale(0.0);
    // The result comes through the callback that the facade handed to the low line. A frame is
    // stepped after each answer before anything is checked, and the showing result must leave the
    // game stopped.
    ASSERT_TRUE(lowLine.answerShow("full_splash", AD_State::AD_SHOW));
    w.world.step();
    EXPECT_EQ(engine::Time::timeScale(), 0.0);
    ASSERT_TRUE(lowLine.answerShow("full_splash", AD_State::AD_CLOSE));
    w.world.step();
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
    EXPECT_EQ(sdk.flagTimeScale, 0);
}

TEST(GameHelper, TheSplashPreloadIsAskedOnlyWhenTheOpenAdGateIsOpen) {
    FacadeWorld w;
    ScriptedManager& ads = w.makeManager();
    GameHelper& facade = w.makeFacade();
    mygame::sdk::GameRes::SetLevel(mygame::sdk::Level_type::Common, 4);
    // Only the preload's own questions are to be counted. The gate is still at its starting value
    // 0, so the first call ends after asking it.
    ads.asked.clear();
    facade.loadAppOpenAdFull4First();
    EXPECT_EQ(ads.asked, Strings{"isShowOpenAds(true)"});
    ads.openGate = 1;
    ads.asked.clear();
    facade.loadAppOpenAdFull4First();
    // The preload uses the same placement as the first-open show, takes the level from the stored
    // game level, here 4, and passes no callback, so the facade is not told whether the load
    // succeeded.
    EXPECT_EQ(ads.asked, (Strings{"isShowOpenAds(true)",
                                  "loadFull4ThisTurn(full_splash, splash=true, lv=4, img=0, numover=false, cb=no)"}));
}

// ---- Consent and tracking permission ----

TEST(GameHelper, TheConsentFormIsAskedForOncePerProcessAndNotAfterAnAnswer) {
    FacadeWorld w;
    std::vector<std::pair<int32_t, std::string>> answers;
    auto subscription = mygame::sdk::GameAdsHelperBridge::CBRequestGDPR.subscribe(
        [&](int32_t state, std::string text) { answers.emplace_back(state, std::move(text)); });

    // True means that the form was requested from the plugin. Nobody has answered yet, so the
    // subscribers have heard nothing at this stage.
    EXPECT_TRUE(GameHelper::showCMP());
    EXPECT_TRUE(GameHelper::isShowCMP());
    EXPECT_EQ(w.pluginCalls(), Strings{"ShowconsentCMP(activity, false)"});
    EXPECT_TRUE(answers.empty());

    w.java.clearCalls();
    EXPECT_FALSE(GameHelper::showCMP());
    EXPECT_TRUE(w.pluginCalls().empty());
    // The second request never reaches the plugin. The facade answers the subscribers itself with
    // state 0 and the text "0", so a caller waiting for a consent result is not left waiting.
    EXPECT_EQ(answers, (std::vector<std::pair<int32_t, std::string>>{{0, "0"}}));

    // A new process remembers an earlier answer through the store.
    w.world.restart();
    // The mark that the form was asked for lives in the process and is gone after a restart. Only
    // the stored value, written by hand on the next line, stops the form from being requested
    // again.
    EXPECT_FALSE(GameHelper::isShowCMP());
    w.prefs().setInt("mem_show_CMP", 1);
    w.java.clearCalls();
    EXPECT_FALSE(GameHelper::showCMP());
    EXPECT_TRUE(w.pluginCalls().empty());
    // The subscription outlives the restart, so the refusal in the new process adds a second
    // answer to the one from before.
    EXPECT_EQ(answers.size(), 2u);
}

TEST(GameHelper, TheTrackingPermissionIsNeverDueAndARequestIsStored) {
    FacadeWorld w;
    // The stored level is read and logged, but the answer is false whatever it holds. A request
    // then overwrites it with -1, which the read with fallback 0 can tell from a value that was
    // never written.
    w.prefs().setInt("lv_show_request_idfa", 3);
    EXPECT_FALSE(GameHelper::isRequestIDFA());
    EXPECT_TRUE(w.world.log().contains("mysdk: requestIDFA lvshowrequest=3"));
    GameHelper::requestIDFA();
    EXPECT_EQ(w.prefs().getInt("lv_show_request_idfa", 0), -1);
}

// ---- Store, links, review and device information ----

TEST(GameHelper, StorePagesAndLinksOpenTheirUrls) {
    FacadeWorld w;
    GameHelper& facade = w.makeFacade();
    facade.gotoStore("com.example.other");
    facade.gotoLink("https://example.com/news");
    facade.openFanpage("1234567");
    facade.gotoLink("");                     // refused
    facade.gotoLink("javascript:alert(1)");  // refused: not a web or store link
    // Five links were given and three are listed: the refused ones leave no entry. The store page
    // is built from the package name and the fan page from the page id, while a plain web link is
    // passed on unchanged.
    EXPECT_EQ(engine::Application::openedURLs(), (Strings{
                                                     "market://details?id=com.example.other",
                                                     "https://example.com/news",
                                                     "https://www.facebook.com/1234567",
                                                 }));
    EXPECT_TRUE(w.world.log().contains("Application.OpenURL: an empty URL is not opened"));
    EXPECT_EQ(facade.getlinkStore(), "market://details?id=loopstage.host");
    EXPECT_EQ(facade.getlinkHttpStore(), "https://play.google.com/store/apps/details?id=loopstage.host");
    w.java.clearCalls();
    EXPECT_FALSE(facade.checkPackageAppIsPresent("com.facebook.katana"));
    // Looks at the complete call list and not only at static plugin calls, so the package question
    // is shown to be answered without touching Java at all.
    EXPECT_TRUE(w.java.calls().empty());
}

TEST(GameHelper, AReviewAnswersWhetherThePluginTookIt) {
    FacadeWorld w;
    GameHelper& facade = w.makeFacade();
    w.java.clearCalls();
    // The plugin call has no scripted failure here, and one that returns without an exception
    // counts as taken. The facade's rate goes to the same plugin method but gives its caller no
    // answer.
    EXPECT_TRUE(facade.appReview());
    facade.rate();
    EXPECT_EQ(w.pluginCalls(), (Strings{"appReview(activity)", "appReview(activity)"}));
    w.java.fail(kGameUtil, "appReview", JavaException("android.content.ActivityNotFoundException", "no store"));
    // The exception is caught, logged and turned into false, so the caller can offer another way
    // to the store page.
    EXPECT_FALSE(facade.appReview());
    EXPECT_NO_THROW(facade.rate());
    EXPECT_TRUE(w.world.log().contains("mysdk: GameHelper appReview ex="));
}

TEST(GameHelper, NotificationsAndDeviceFiguresPassThroughThePlugin) {
    FacadeWorld w;
    GameHelper& facade = w.makeFacade();
    w.java.answer(kGameUtil, "pushNoti", int32_t{7});
    w.java.answer(kGameUtil, "getFreeMem", int32_t{1536});
    // Milliseconds need the 64-bit type: 1767229200000 is far above 2147483647, the largest 32-bit
    // value.
    w.java.answer("mygame.plugin.util.TimeUtil", "getTimeLocal", int64_t{1767229200000});
    w.java.clearCalls();

    // The delay is the facade's first argument but the plugin's last, after the title and the
    // message. The returned 7 is the plugin's own number for the notification, and cancelNoti
    // takes such numbers as text separated by commas.
    EXPECT_EQ(facade.pushNotify(3600, "Come back", "Your mix waits"), 7);
    GameHelper::cancelNoti("7,8");
    EXPECT_EQ(GameHelper::getFreeMem(), 1536);
    EXPECT_EQ(GameHelper::CurrentTimeMilisReal(), 1767229200000);
    GameHelper::switchFlash(true);
    EXPECT_EQ(w.pluginCalls(), (Strings{
                                   "pushNoti(activity, \"Come back\", \"Your mix waits\", 3600)",
                                   "cancelNoti(activity, \"7,8\")",
                                   "getFreeMem(activity)",
                                   "getTimeLocal(activity)",
                                   "switchFlash(activity, true)",
                               }));
    EXPECT_TRUE(w.world.log().contains("mysdk: pushNotify when=3600, title=Come back, msg=Your mix waits"));
    EXPECT_TRUE(w.world.log().contains("mysdk: cancelNoti idsNoti=7,8"));

    // A failure of these calls reaches the caller.
    w.java.fail(kGameUtil, "pushNoti", JavaException("java.lang.SecurityException", "no notifications"));
    // Unlike vibration and review, this call does not catch the exception, so a caller that may
    // run without the permission has to handle it.
    EXPECT_THROW(facade.pushNotify(60, "t", "m"), JavaException);

    // The answers that need no plugin.
    w.java.clearCalls();
    // From here on the answers are fixed or come from the engine. The empty call list at the end
    // covers all five calls together.
    EXPECT_EQ(GameHelper::getFreeDisk(), 10000);
    EXPECT_EQ(GameHelper::getScreenWidth(), static_cast<float>(engine::Screen::width()));
    GameHelper::ScreenInfo();
    EXPECT_FALSE(GameHelper::shareImage2Imessage("a.png"));
    EXPECT_FALSE(GameHelper::deleteImagesFromImessage({"a.png"}));
    EXPECT_TRUE(w.java.calls().empty());
}

}  // namespace
