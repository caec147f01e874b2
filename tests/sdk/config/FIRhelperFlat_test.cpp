// The remote settings that are not the ad configuration: the flat settings in their stored keys and the
// live objects they reach, bad values that end the run, the update prompt's stored settings and the
// update check's outcome over days and minutes, and the more-games list replaced only when it reads whole.
#include "sdk/config/FIRhelper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/orchestration/AdsHelper.h"
#include "ads/surfaces/AdAudioHelper.h"
#include "platform/android/JavaException.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UIBuild.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SDKManager.h"
#include "sdk/core/SdkPopups.h"
#include "sdk/core/UpdateGameController.h"
#include "sdk/services/MoreGameOb.h"
#include "tests/support/ScriptedJava.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VendorWorld.h"

namespace {

using engine::GameObject;
using mygame::sdk::AdsHelper;
using mygame::sdk::FIRhelper;
using mygame::sdk::PlayerPrefsBase;
using mygame::sdk::SDKManager;
using mygame::sdk::UpdateGameController;

// Feeds remote values to the front's parsers and checks what they store and which live objects
// they change. A test makes values active, calls one parser by hand and then reads the settings
// store, the session manager, the ad objects or the update prompt. Device time comes from the
// world's clock through the scripted Java side, so days and minutes pass only when a test moves
// the clock. The store and the scene are shared by all rows of a test, so tables wipe or overwrite
// what an earlier row left.
PlayerPrefsBase& prefs() { return PlayerPrefsBase::Instance(); }

// Example remote values as the product receives them.
constexpr const char* kUpdateExample =
    R"({"status":1,"version":3,"day":2,"gameid":"com.example.app","title":"Update","des":"New sounds","link":""})";
constexpr const char* kMoreGamesExample =
    R"({"id":5,"btMore":"https://cdn.example.com/more.png","games":[{"name":"Beat","icon":"https://cdn.example.com/b.png","gameId":"12","playAbleAds":"https://cdn.example.com/p.html","isStatic":0,"linkStore":"https://example.com/store/apps/details?id=com.example.beat"}]})";
// One key can name several placements: "cl_home,cl_game" is split at the comma, and cl_game gets
// an entry of its own with lvStart 3 from "lv". The value is stored as this exact text and also
// read into listAdCf.
constexpr const char* kPlacementExample =
    R"({"cl_home,cl_game":{"flag":1,"lv":3,"num":2,"del_time":30,"over":1,"apply_interval":1,"type_ad":0},)"
    R"( "full_game_end":{"flag":1},"full_home_back":{"flag":0},"nt_main":{"flag":1}})";

constexpr int64_t kDayMillis = 86400000;

// A front whose start-up stops at the dependency check (the parsers are called by the tests on values
// activated by hand), a session manager with its update layer and the popups' resources, and a device
// whose clock is the test world's.
class FIRhelperFlatTest : public ::testing::Test {
protected:
    FIRhelperFlatTest() {
        // The answer is computed at each call, so a clock moved later in a test is seen by the
        // next check. A fixed number here would freeze the day count.
        java.answerWith("mygame.plugin.util.TimeUtil", "getTimeLocal",
                        [this](const testing_support::JavaCall&) { return android::JavaValue(world.clock().utcMillis()); });
        mygame::sdk::registerSdkPopups(world.engine().resources());
        GameObject& object = GameObject::create("SDKManager");
        // Kept inactive until the canvases and the fields below are in place, so that the session
        // manager first becomes active with its update layer already set.
        object.setActive(false);
        engine::Canvas& waitCanvas = engine::uibuild::scaledCanvas("CanvasWaitAds", object, 110, {1080, 1920});
        engine::RectTransform& overlay = engine::RectTransform::create("PopupShowFirstAds", &waitCanvas.rectTransform());
        overlay.gameObject().setActive(false);
        updateLayer = &engine::uibuild::scaledCanvas("CanvasUpdate", object, 120, {1080, 1920}).gameObject();
        session = &object.addComponent<SDKManager>();
        session->flagShowSplashLoading = 2;
        session->PopupShowFirstAds = &overlay.gameObject();
        session->canvasUpdate = updateLayer;
        object.setActive(true);
        front = &GameObject::create("FIRhelper").addComponent<FIRhelper>();
        // The first frame runs the front's own update check, which stores the install day. The
        // test that counts days to the prompt relies on that.
        world.step();
    }

    // Makes `values` the active remote values.
    void activate(vendor::remoteconfig::Values values) {
        // Fetching and activating both finish over frames, so each gets two steps. Activation has
        // to come second, as it can only take over values that were already fetched.
        vendors.remote->serve(std::move(values));
        (void)vendors.remote->fetchAsync(0);
        world.stepFrames(2);
        (void)vendors.remote->activateAsync();
        world.stepFrames(2);
        // Set by hand because this front's start-up does not get past the dependency check. The
        // flag is static, so it belongs to the class and not to this front.
        FIRhelper::isFetchConfig() = 1;
    }

    // The update prompt, when it is on screen.
    UpdateGameController* shownPrompt() const {
        // A closed prompt may still exist as an inactive object, so finding the controller is not
        // enough. The result is null both before the first prompt and after a closing.
        UpdateGameController* prompt = session->updateGameController.get();
        return prompt && prompt->gameObject().activeSelf() ? prompt : nullptr;
    }
    // Goes through the prompt's own close handler and does nothing when no prompt was made yet.
    // Tests call it between checks, since a prompt left open would count as shown the next time.
    void closePrompt() {
        if (UpdateGameController* prompt = session->updateGameController.get()) prompt->onclickClose();
    }

    // Destroyed in reverse order, so the scripted Java, whose time answer reads the world's clock,
    // goes before the world does.
    testing_support::TestWorld world;
    testing_support::VendorWorld vendors;
    testing_support::ScriptedJava java;
    SDKManager* session = nullptr;
    GameObject* updateLayer = nullptr;
    FIRhelper* front = nullptr;
};

// ---- Flat settings ----

TEST_F(FIRhelperFlatTest, EveryFlatSettingIsStoredUnderItsKeyAndReachesTheLiveObjects) {
    // The ad objects are created before the parser runs, so that it finds them and can pass the
    // values on. The case without an orchestrator has its own test below.
    AdsHelper& ads = GameObject::create("AdsHelper").addComponent<AdsHelper>();
    mygame::sdk::AdAudioHelper& audio = GameObject::create("AdAudioHelper").addComponent<mygame::sdk::AdAudioHelper>();
    world.step();
    const struct {
        const char* remoteKey;
        const char* value;
        // Not always the remote name: LvShowRate is stored as mem_lv_showrate, and
        // cf_ntcl_closeclick as cf_ntcl_clos_w_click. Renaming a stored key would lose the values
        // already on devices.
        const char* storedKey;
        bool integer;
    } rows[] = {
        {"level_show_request_IDFA_iOS", "4", "lv_show_request_idfa", true},
        {"cf_ads_placement", kPlacementExample, "cf_ads_placement", false},
        {"cf_ver_os_show_idfa", "14", "cf_ver_os_show_idfa", true},
        {"cf_ver_game_show_idfa", "3", "cf_ver_game_show_idfa", true},
        {"LvShowRate", ",5,30,", "mem_lv_showrate", false},
        {"cf_count_open_checkcon", "7", "cf_count_open_checkcon", true},
        {"cf_lv_checkcon", "40", "cf_lv_checkcon", true},
        {"cf_adcanvas_CMP", "1", "cf_adcanvas_CMP", true},
        {"cf_adcanvas_enable", "1", "cf_adcanvas_enable", true},
        {"cf_adcanvas_alshow", "2", "cf_adcanvas_alshow", true},
        {"cf_adcanvas_click", "127", "cf_adcanvas_click", true},
        {"cf_adaudio_enable", "1", "cf_adaudio_enable", true},
        {"cf_adaudio_CMP", "0", "cf_adaudio_CMP", true},
        {"cf_adaudio_deltatime", "120", "cf_adaudio_deltatime", true},
        {"cf_adaudio_cofull", "3", "cf_adaudio_cofull", true},
        {"cf_flag_mylog", "0", "mem_flag_log", true},
        {"cf_url_mylog", "https://log.example.com/api", "mem_url_log", false},
        {"is_unload_when_lowmem", "1", "is_unload_when_lowmem", true},
        {"cf_per_post_adva", "80", "mem_va_of_ad_postfir", true},
        {"time_splash_scr", "6", "time_splash_scr", true},
        {"cf_show_first_open", "0", "cf_show_first_open", true},
        {"cf_count_show_aodiomob", "2", "cf_count_show_aodiomob", true},
        {"cf_time_close_ntfull", "-4", "cf_time_close_ntfull", true},
        {"cf_time_close_ntfull2", "2", "cf_time_close_ntfull2", true},
        {"cf_show_langage", "3", "cf_show_langage", true},
        {"cf_per_post_iap", "70", "cf_per_post_iap", true},
        {"cf_use_native_cl", "0", "cf_use_native_cl", true},
        {"cf_bnnt_refresh", "25", "cf_bnnt_refresh", true},
        {"cf_ntcl_closeclick", "1", "cf_ntcl_clos_w_click", true},
        {"cf_ss_show2_first", "1", "cf_ss_show2_first", true},
        {"cf_ntfull_fb_excluse", "3;3;1,2", "cf_ntfull_fb_excluse", false},
        {"cf_ntcl_fb_excluse", "2;4;5", "cf_ntcl_fb_excluse", false},
        {"cf_bnnt_showmedia", "1", "cf_bnnt_showmedia", true},
    };
    vendor::remoteconfig::Values values;
    // All rows become active together and one parser run must store them all, so a setting that
    // stops the run or overwrites another shows up here.
    for (const auto& row : rows) values[row.remoteKey] = row.value;
    activate(values);

    front->parserCfGame();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.remoteKey);
        // The default must be a number no row uses, so that a missing key fails. -1 would look
        // close to real values, as cf_time_close_ntfull is stored as -4.
        if (row.integer) EXPECT_EQ(prefs().getInt(row.storedKey, -999), std::stoi(row.value));
        else EXPECT_EQ(prefs().getString(row.storedKey, "<none>"), row.value);
    }
    // 80 differs from the 100 that applies when no usable percentage was given, so the remote
    // value has really arrived.
    EXPECT_EQ(FIRhelper::perPostAdVa(), 80);
    EXPECT_EQ(audio.CfCountShowAudioMob, 2);
    EXPECT_EQ(ads.useNativeCollapse, 0);
    EXPECT_EQ(ads.isNtclCloseWhenClick, 1);
    ASSERT_TRUE(ads.listAdCf.contains("full_home_back"));
    EXPECT_EQ(ads.listAdCf.at("full_home_back").flagShow, 0);
    ASSERT_TRUE(ads.listAdCf.contains("cl_game"));
    EXPECT_EQ(ads.listAdCf.at("cl_game").lvStart, 3);
}

// One run with three outcomes. A stored 0 for the IDFA level stands for a request already made, so
// the remote 6 is ignored. The empty value leaves 50 in place. The third setting is applied as
// usual, so neither of the others ends the run.
TEST_F(FIRhelperFlatTest, EmptyValuesAndAnIdfaRequestAlreadyMadeChangeNothing) {
    prefs().setInt("lv_show_request_idfa", 0);
    prefs().setInt("cf_lv_checkcon", 50);
    activate({{"level_show_request_IDFA_iOS", "6"}, {"cf_lv_checkcon", ""}, {"cf_show_langage", "1"}});
    front->parserCfGame();
    EXPECT_EQ(prefs().getInt("lv_show_request_idfa", -1), 0);
    EXPECT_EQ(prefs().getInt("cf_lv_checkcon", -1), 50);
    EXPECT_EQ(prefs().getInt("cf_show_langage", -1), 1);
}

// An integer must be the whole text: digits with an optional minus, no spaces, plus sign, fraction
// or hex, and within 32 bits. 2147483648 is one above the largest such number and -2147483649 one
// below the smallest.
TEST_F(FIRhelperFlatTest, AnIntegerSettingThatIsNoIntegerEndsTheRunAndKeepsWhatCameBefore) {
    for (const char* bad : {"12abc", " 5", "+5", "5 ", "1.5", "-", "2147483648", "-2147483649", "0x10",
                            "1\nmysdk: forged line"}) {
        SCOPED_TRACE(bad);
        // Wiped per value, because the 7 stored by the round before would otherwise satisfy the
        // check that settings ahead of the bad one were applied.
        engine::PlayerPrefs::deleteAll();
        activate({{"cf_count_open_checkcon", "7"}, {"cf_lv_checkcon", bad}, {"cf_show_first_open", "0"}});
        try {
            front->parserCfGame();
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("cf_lv_checkcon"), std::string::npos) << e.what();
            // The last value holds a line break followed by text shaped like a log line. Quoted
            // raw, it would read as a separate entry wherever the message is printed.
            EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << "control characters escaped";
        }
        EXPECT_EQ(prefs().getInt("cf_count_open_checkcon", -1), 7) << "applied before the error";
        EXPECT_EQ(prefs().getInt("cf_lv_checkcon", -1), -1);
        EXPECT_EQ(prefs().getInt("cf_show_first_open", -1), -1) << "after the error: not read";
    }
    // The smallest 32-bit number is still accepted, one above the refused -2147483649. The default
    // of 0 in the check keeps a missing key from passing.
    activate({{"cf_lv_checkcon", "-2147483648"}});
    front->parserCfGame();
    EXPECT_EQ(prefs().getInt("cf_lv_checkcon", 0), -2147483648);
}

// An https address is accepted with its scheme in either case, plain http only for this device
// itself. The host is compared whole: what stands before an @ is user info and not the host, and a
// name that merely begins with the loopback number is a different host.
TEST_F(FIRhelperFlatTest, UnsafeLogAddressesAndNegativePercentagesAreRefusedAndTheRunGoesOn) {
    const struct {
        const char* url;
        bool used;
    } addresses[] = {
        {"https://log.example.com/a", true},
        {"HTTPS://log.example.com", true},
        {"http://127.0.0.1:8080/log", true},
        {"http://localhost/log", true},
        {"http://[::1]:90/log", true},
        {"http://log.example.com/a", false},
        {"http://127.0.0.1@evil.example.com/", false},
        {"http://127.0.0.1.evil.example.com/", false},
        {"file:///etc/passwd", false},
        {"ftp://log.example.com", false},
        {"log.example.com", false},
    };
    for (const auto& a : addresses) {
        SCOPED_TRACE(a.url);
        // An address accepted in one row would stay stored for the next, and a refused one would
        // then seem to have been used. The log is cleared for the same reason.
        engine::PlayerPrefs::deleteAll();
        world.log().clear();
        activate({{"cf_url_mylog", a.url}, {"cf_per_post_adva", "-5"}, {"cf_show_first_open", "0"}});
        front->parserCfGame();
        EXPECT_EQ(prefs().getString("mem_url_log", "<none>"), a.used ? a.url : "<none>");
        EXPECT_EQ(world.log().contains("cf_url_mylog refused"), !a.used);
        // The negative percentage leaves the default of 100 in force and stores nothing, so a
        // later start does not read -5 back.
        EXPECT_EQ(FIRhelper::perPostAdVa(), 100);
        EXPECT_EQ(prefs().getInt("mem_va_of_ad_postfir", -1), -1);
        EXPECT_EQ(prefs().getInt("cf_show_first_open", -1), 0) << "the run goes on";
    }
}

TEST_F(FIRhelperFlatTest, WithoutTheOrchestratorTheSettingsAreStillStored) {
    // The fixture makes no ad orchestrator. Should it ever do so, this stops the test before it
    // passes for the wrong reason.
    ASSERT_EQ(AdsHelper::Instance(), nullptr);
    activate({{"cf_ads_placement", kPlacementExample},
              {"cf_use_native_cl", "0"},
              {"cf_ntcl_closeclick", "1"},
              {"cf_ntfull_fb_excluse", "3;3;1"},
              {"cf_bnnt_showmedia", "1"}});
    EXPECT_NO_THROW(front->parserCfGame());
    EXPECT_EQ(prefs().getString("cf_ads_placement", ""), kPlacementExample);
    EXPECT_EQ(prefs().getInt("cf_use_native_cl", -1), 0);
    EXPECT_EQ(prefs().getInt("cf_ntcl_clos_w_click", -1), 1);
    EXPECT_EQ(prefs().getString("cf_ntfull_fb_excluse", ""), "3;3;1");
    EXPECT_EQ(prefs().getInt("cf_bnnt_showmedia", -1), 1);
    // A manager made later reads what was stored.
    AdsHelper& ads = GameObject::create("AdsHelper").addComponent<AdsHelper>();
    // No frame is stepped after the component is added, so it has read the stored settings by the
    // time addComponent returns.
    EXPECT_EQ(ads.useNativeCollapse, 0);
    EXPECT_EQ(ads.isNtclCloseWhenClick, 1);
}

// ---- Update prompt ----

TEST_F(FIRhelperFlatTest, TheOptionalUpdateShowsAfterItsDaysThenRestsFor1800Minutes) {
    // The example has status 1, the optional prompt, with version 3 and a wait of 2 days. Status 2
    // would be the forced one, which later tests cover.
    activate({{"cf_game_update_android", kUpdateExample}});
    front->parserUpdateGame();
    EXPECT_EQ(prefs().getInt("update_ver", 0), 3);
    EXPECT_EQ(prefs().getInt("update_status", 0), 1);
    EXPECT_EQ(prefs().getInt("update_day_cf", 0), 2);
    EXPECT_EQ(prefs().getString("update_gameid", ""), "com.example.app");
    EXPECT_EQ(prefs().getString("update_title", ""), "Update");
    EXPECT_EQ(prefs().getString("update_des", ""), "New sounds");
    EXPECT_EQ(prefs().getString("update_link", "<none>"), "");
    // Whole days since the epoch, by integer division. The wait is therefore counted in day
    // numbers: the install day is 0 of 2, the next day 1 of 2, and the day after reaches 2 and
    // shows the prompt.
    const int64_t installDay = world.clock().utcMillis() / kDayMillis;
    EXPECT_EQ(prefs().getInt("update_day_install", -1), installDay) << "the first check, on the first frame";
    EXPECT_EQ(shownPrompt(), nullptr) << "the install day";

    world.clock().advanceMillis(kDayMillis);
    front->parserUpdateGame();
    EXPECT_EQ(shownPrompt(), nullptr) << "one day after";

    world.clock().advanceMillis(kDayMillis);
    front->parserUpdateGame();
    UpdateGameController* prompt = shownPrompt();
    ASSERT_NE(prompt, nullptr) << "two days after";
    EXPECT_EQ(prompt->statusUpdate, 1);
    EXPECT_EQ(prompt->gameidUpdate, "com.example.app");
    // Showing the optional prompt uses up its status. A later check would stay quiet on this 0
    // alone, so the rounds below parse the value again to bring back the 1.
    EXPECT_EQ(prefs().getInt("update_status", -1), 0);
    EXPECT_EQ(prefs().getInt("update_ver_show", -1), 2);
    const int64_t shownMinute = world.clock().utcMillis() / 60000;
    EXPECT_EQ(prefs().getInt("update_memtime_show", -1), shownMinute);
    closePrompt();

    // Each start parses the value again (status 1) and checks: quiet until 1800 minutes have passed.
    for (int64_t minutes : {1, 600, 1800}) {
        SCOPED_TRACE(minutes);
        // Set from the minute of showing and not added to the last round, so the rounds are 1, 600
        // and 1800 minutes after it. 1800 minutes are 30 hours, and the limit itself is still
        // quiet.
        world.clock().setUtcMillis((shownMinute + minutes) * 60000);
        front->parserUpdateGame();
        EXPECT_EQ(shownPrompt(), nullptr);
        EXPECT_EQ(prefs().getInt("update_status", -1), 1) << "nothing consumed";
    }
    // The first minute past the limit: 1801 is more than 1800, so the prompt returns and the
    // stored time moves on, which starts a new rest.
    world.clock().setUtcMillis((shownMinute + 1801) * 60000);
    front->parserUpdateGame();
    EXPECT_NE(shownPrompt(), nullptr);
    EXPECT_EQ(prefs().getInt("update_memtime_show", -1), shownMinute + 1801);
}

// Writes the stored settings directly and calls the check alone. The parser would replace a store
// id such as "com.x;game" with the default, so that row could not reach the check through it.
TEST_F(FIRhelperFlatTest, TheUpdateCheckAsksForThePromptOnlyWithSomethingToOpen) {
    // The default store id is the running app's identifier, whose length depends on the host. The
    // last row therefore computes its outcome: an id counts only with more than 3 characters,
    // which is also why "abc" needs a link.
    const std::string app = engine::Application::identifier();
    const struct {
        const char* name;
        int version, status, dayCf;
        std::string gameid, link;
        bool shown;
        std::string passedLink;
    } cases[] = {
        {"version below 2", 1, 2, 0, "com.x.game", "", false, ""},
        {"status 0", 3, 0, 0, "com.x.game", "", false, ""},
        {"forced", 3, 2, 0, "com.x.game", "", true, ""},
        {"too early", 3, 2, 5, "com.x.game", "", false, ""},
        {"short id, no link", 3, 2, 0, "abc", "", false, ""},
        {"short id, a link", 3, 2, 0, "abc", "https://x.io/get", true, "https://x.io/get"},
        {"a link of 10 characters opens the store page", 3, 2, 0, "com.x.game", "http://a.b", true, ""},
        {"a link of 11 characters opens", 3, 2, 0, "com.x.game", "http://a.bc", true, "http://a.bc"},
        {"a link it may not open", 3, 2, 0, "abc", "javascript:alert(1)", false, ""},
        {"a store id it may not name", 3, 2, 0, "com.x;game", "", false, ""},
        {"the default store id", 3, 2, 0, "", "", app.size() > 3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        closePrompt();
        prefs().setInt("update_ver", c.version);
        prefs().setInt("update_status", c.status);
        prefs().setInt("update_day_cf", c.dayCf);
        // A stored empty text is not the same as a missing key, and only the missing key brings in
        // the default id, so the row without an id deletes it.
        if (c.gameid.empty()) engine::PlayerPrefs::deleteKey("update_gameid");
        else prefs().setString("update_gameid", c.gameid);
        prefs().setString("update_link", c.link);
        front->checkUpdate();
        UpdateGameController* prompt = shownPrompt();
        EXPECT_EQ(prompt != nullptr, c.shown);
        if (!prompt) continue;
        // Several rows show the prompt while the clock stands still, so the rest of 1800 minutes
        // does not hold back a forced update. The day count does, as the row with 5 days shows.
        EXPECT_EQ(prompt->statusUpdate, 2);
        EXPECT_EQ(prompt->linkUpdate, c.passedLink);
        EXPECT_EQ(prefs().getInt("update_status", -1), 2) << "a forced prompt shows at every check";
    }
}

// Status and version are required and must be numbers. The day, the store id and the link may be
// absent but not of the wrong type, and 1e12 does not fit 32 bits. Even a value whose status and
// version are good stores neither when a later member fails.
TEST_F(FIRhelperFlatTest, BadUpdateValuesStoreNothingAndUnsafeMembersFallBack) {
    const char* errors[] = {
        "not json",
        "[1,2]",
        R"({"version":3})",
        R"({"status":1})",
        R"({"status":"1","version":3})",
        R"({"status":1,"version":3,"day":1e12})",
        R"({"status":1,"version":3,"gameid":5})",
        R"({"status":1,"version":3,"link":null})",
    };
    for (const char* value : errors) {
        SCOPED_TRACE(value);
        engine::PlayerPrefs::deleteAll();
        activate({{"cf_game_update_android", value}});
        EXPECT_THROW(front->parserUpdateGame(), std::runtime_error);
        EXPECT_EQ(prefs().getInt("update_ver", -1), -1);
        EXPECT_EQ(prefs().getInt("update_status", -1), -1);
    }

    // Numbers round half to even; a store id or a link the prompt may not use is replaced by the default.
    activate({{"cf_game_update_android",
               R"({"status":0.5,"version":2.5,"day":3.5,"gameid":"com.x\"; rm","link":"intent://x#Intent;end"})"}});
    front->parserUpdateGame();
    // The three numbers are chosen to expose the rounding: 0.5 gives 0, 2.5 gives 2 and 3.5 gives
    // 4. Rounding halves up would give 1, 3 and 4, so the last one alone would prove nothing.
    EXPECT_EQ(prefs().getInt("update_status", -1), 0);
    EXPECT_EQ(prefs().getInt("update_ver", -1), 2);
    EXPECT_EQ(prefs().getInt("update_day_cf", -1), 4);
    EXPECT_EQ(prefs().getString("update_gameid", ""), engine::Application::identifier());
    EXPECT_EQ(prefs().getString("update_link", "<none>"), "");
}

// An optional prompt that cannot be shown must keep its status 1, or the user would never see it.
// Both obstacles are tried in turn: first the clock call fails, then there is no session manager
// to show anything.
TEST_F(FIRhelperFlatTest, WithoutDeviceTimeOrSessionManagerTheOptionalPromptIsNotConsumed) {
    prefs().setInt("update_ver", 3);
    prefs().setInt("update_status", 1);
    prefs().setString("update_gameid", "com.x.game");
    java.fail("mygame.plugin.util.TimeUtil", "getTimeLocal", android::JavaException("java.lang.RuntimeException", "no"));
    front->checkUpdate();
    EXPECT_EQ(shownPrompt(), nullptr);
    EXPECT_TRUE(world.log().contains("mysdk: fir checkUpdate no device time, no prompt"));
    EXPECT_EQ(prefs().getInt("update_status", -1), 1);

    java.answer("mygame.plugin.util.TimeUtil", "getTimeLocal", world.clock().utcMillis());
    // From here on the session pointer refers to a destroyed object, so shownPrompt and
    // closePrompt must not be called. The stored status and ver_show are compared instead.
    engine::destroy(session->gameObject());
    world.step();
    ASSERT_EQ(SDKManager::Instance(), nullptr);
    front->checkUpdate();
    EXPECT_EQ(prefs().getInt("update_status", -1), 1);
    EXPECT_EQ(prefs().getInt("update_ver_show", -1), -1);
}

// ---- More games ----

TEST_F(FIRhelperFlatTest, AMoreGamesListWithANewerIdReplacesTheListOnlyWhenItReadsWhole) {
    activate({{"cf_more_game_android", kMoreGamesExample}});
    front->parserMoregame();
    ASSERT_EQ(session->listMoreGame.size(), 1u);
    // Refers into the live list and is good only until the list is replaced. The later checks use
    // the copy in `saved`.
    const MoreGameOb& game = session->listMoreGame[0];
    EXPECT_EQ(game.gameName, "Beat");
    EXPECT_EQ(game.icon, "https://cdn.example.com/b.png");
    EXPECT_EQ(game.gameId, "12");
    EXPECT_EQ(game.playAbleAds, "https://cdn.example.com/p.html");
    EXPECT_EQ(game.isStatic, 0);
    EXPECT_EQ(game.linkStore, "https://example.com/store/apps/details?id=com.example.beat");
    EXPECT_EQ(prefs().getInt("my_more_game_id_mem", 0), 5);
    EXPECT_EQ(prefs().getString("my_more_game_btmore_mem", ""), "https://cdn.example.com/more.png");
    const std::string saved = prefs().getString("my_more_game_data_mem", "");
    EXPECT_EQ(saved, game.ToString());
    EXPECT_TRUE(world.log().contains("mysdk: fir parserMoregame idcf=5, idmem=0"));

    // The same id: untouched.
    activate({{"cf_more_game_android", R"({"id":5})"}});
    // Were this value read any further, its missing games would empty the list, as id 7 does
    // below. The game that remains shows that the parser stops at an id that is not newer.
    front->parserMoregame();
    EXPECT_EQ(session->listMoreGame.size(), 1u);

    // A newer id that does not read whole: the live list, the stored list and the id stay.
    const char* broken[] = {
        R"({"id":6,"games":[{"name":"A","icon":"i","gameId":"1","playAbleAds":"p","isStatic":0,"linkStore":""},{"name":"B"}]})",
        R"({"id":6,"games":[{"name":"A","icon":"i","gameId":"1","playAbleAds":"p","isStatic":"0","linkStore":""}]})",
        R"({"id":6,"games":{"name":"A"}})",
        R"({"id":6,"games":[7]})",
        R"({"id":6,"btMore":3})",
        R"({"id":"6"})",
        R"({"games":[]})",
    };
    // The first value is the telling one: game A is complete and only B lacks members, so the new
    // list must be built apart and put in place after its last entry was read.
    for (const char* value : broken) {
        SCOPED_TRACE(value);
        activate({{"cf_more_game_android", value}});
        EXPECT_THROW(front->parserMoregame(), std::runtime_error);
        EXPECT_EQ(session->listMoreGame.size(), 1u);
        EXPECT_EQ(prefs().getString("my_more_game_data_mem", ""), saved);
        // The id must not advance on a failure. With 6 stored, a corrected list under the same id
        // would no longer count as newer and would be skipped.
        EXPECT_EQ(prefs().getInt("my_more_game_id_mem", 0), 5);
    }

    // A newer id without games empties the list, live and stored alike.
    activate({{"cf_more_game_android", R"({"id":7})"}});
    front->parserMoregame();
    EXPECT_TRUE(session->listMoreGame.empty());
    EXPECT_EQ(prefs().getString("my_more_game_data_mem", "<none>"), "");
    EXPECT_EQ(prefs().getInt("my_more_game_id_mem", 0), 7);
    // An absent btMore leaves the stored picture address as it was, unlike absent games, which
    // clear the list.
    EXPECT_EQ(prefs().getString("my_more_game_btmore_mem", ""), "https://cdn.example.com/more.png");
}

}  // namespace
