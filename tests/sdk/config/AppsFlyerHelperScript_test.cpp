// The attribution front: its start of the service with the key and app id from the settings, the
// conversion data turned into the session's media source, media type and campaign, and the
// purchase-validation relay.
#include "sdk/config/AppsFlyerHelperScript.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ads/orchestration/AdsHelper.h"
#include "platform/engine/Files.h"
#include "platform/engine/GameObject.h"
#include "sdk/config/FIRhelper.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SDKManager.h"
#include "sdk/services/LogEventApi.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VendorWorld.h"

namespace {

using mygame::sdk::AdsHelper;
using mygame::sdk::AppsFlyerHelperScript;
using mygame::sdk::MediaSourceType;
using mygame::sdk::PlayerPrefsBase;
using mygame::sdk::SDKManager;

// Runs the attribution front in a test scene and compares what it leaves behind. Payloads reach it
// by a direct call of its success handler or through the vendor service, which passes them on
// while the world steps frames. Results are read from the session manager, the stored settings,
// the ad orchestrator, the event queues and the log. Rows of a table share one fixture, so state
// that would carry over is set or cleared per row. The key, the app id and the listener flag must
// be set before the first frames, since the service starts during them.
class AttributionFrontTest : public ::testing::Test {
protected:
    AttributionFrontTest() {
        // A start value other than 0 separates "left alone" from "written": a payload without a
        // media source must leave 2, an unrecognized source writes 10, and the Google source
        // writes 0.
        session.mediaType = 2;  // what an earlier session left
    }

    // Copies the names in queue order, so comparing the result with a list checks order and count
    // as well as content.
    std::vector<std::string> queuedEvents() const {
        std::vector<std::string> names;
        for (const auto& e : mygame::sdk::FIRhelper::listWaitLog()) names.push_back(e.nameevent);
        return names;
    }

    // Members are built in declaration order and destroyed in reverse, so the world and the vendor
    // services exist before the components below and outlive the use of these references.
    testing_support::TestWorld world;
    testing_support::VendorWorld vendors;
    SDKManager& session = engine::GameObject::create("SDKManager").addComponent<SDKManager>();
    AdsHelper& ads = engine::GameObject::create("AdsHelper").addComponent<AdsHelper>();
    // The object's name is part of the contract: the service's init record names it as the
    // listener, and the start test compares it with "AppsFlyerObject".
    AppsFlyerHelperScript& front = engine::GameObject::create("AppsFlyerObject").addComponent<AppsFlyerHelperScript>();
    PlayerPrefsBase& prefs = PlayerPrefsBase::Instance();
};

TEST_F(AttributionFrontTest, MediaTypeComesFromTheSourceNameEnding) {
    struct Case {
        const char* source;
        MediaSourceType type;
    };
    const Case cases[] = {
        {"googleadwords_int", MediaSourceType::googleadwords_int},
        {"mintegral_int", MediaSourceType::mintegral_int},
        {"applovin_int", MediaSourceType::applovin_int},
        {"Facebook Ads", MediaSourceType::Facebook_Ads},
        {"af_cross_promotion", MediaSourceType::af_cross_promotion},
        {"ironsource_int", MediaSourceType::ironsource_int},
        {"partner_ironsource_int", MediaSourceType::ironsource_int},  // the ending decides
        {"bytedanceglobal_int", MediaSourceType::bytedanceglobal_int},
        {"restricted", MediaSourceType::googleadwords_int},
        {"Apple Search Ads", MediaSourceType::Apple_Search_Ads},
        {"ironsource_int_old", MediaSourceType::UnKnown},
        {"facebook ads", MediaSourceType::UnKnown},  // the endings are compared as written
        {"", MediaSourceType::UnKnown},
    };
    // The pair "partner_ironsource_int" and "ironsource_int_old" shows which side is compared: the
    // first ends in a known name and is recognized, the second only begins with one and is not.
    // "restricted" has no type of its own and shares Google's.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(front.mediaTypeOf(c.source), c.type);
    }
    // The engine maker's network is tested only once its id is configured.
    EXPECT_EQ(front.mediaTypeOf("maker_int"), MediaSourceType::UnKnown);
    // The same name goes from UnKnown to EngineMakerNetwork with no other step between, so the
    // field is read at each call and may be set after the front is created.
    front.engineMakerMediaSource = "maker_int";
    EXPECT_EQ(front.mediaTypeOf("maker_int"), MediaSourceType::EngineMakerNetwork);
}

// Each row sets what was stored and live before, delivers one payload and compares every place the
// front writes. A value makes an event when it has more than 3 characters and differs from the
// stored one: "abcd" equal to the stored "abcd" gives none, and neither does a new "abc".
TEST_F(AttributionFrontTest, ConversionDataSetsTheSessionsMediaAndLogsNewValuesOnce) {
    struct Case {
        const char* name;
        std::string payload;
        const char* storedName;
        const char* storedCampaign;
        int logicIronBefore;
        // expected
        std::string mediaName;
        int mediaType;
        std::string campaign;
        // The switch survives only for an ironsource source. Other rows end at 0 whether they
        // began at 1 or 0, including the row with no source at all.
        int logicIron;
        std::vector<std::string> events;
    };
    // In the event name this becomes "summer_sale_2026_v", 18 characters, while the session and
    // the settings keep all 25. "bytedanceglobal_int" has 19, so its event loses just the last
    // letter.
    const std::string campaign25 = "summer_sale_2026_vietnam1";  // 25 characters
    const Case cases[] = {
        {"new source and campaign", R"({"media_source":"Facebook Ads","campaign":"fb_spring"})", "", "", 1,
         "Facebook Ads", 3, "fb_spring", 0, {"meName_Facebook Ads", "meCam_fb_spring"}},
        {"ironsource keeps the logic switch", R"({"media_source":"ironsource_int","campaign":"iron_c"})", "", "", 1,
         "ironsource_int", 6, "iron_c", 1, {"meName_ironsource_int", "meCam_iron_c"}},
        {"values already stored log nothing", R"({"media_source":"mintegral_int","campaign":"abcd"})",
         "mintegral_int", "abcd", 1, "mintegral_int", 1, "abcd", 0, {}},
        {"long values are cut to 18 characters",
         R"({"media_source":"bytedanceglobal_int","campaign":")" + campaign25 + R"("})", "", "", 0,
         "bytedanceglobal_int", 7, campaign25, 0, {"meName_bytedanceglobal_in", "meCam_summer_sale_2026_v"}},
        {"no media source: unknown name, type kept", R"({"campaign":"xyz_1"})", "", "", 1, "UnKnown", 2, "xyz_1", 0,
         {"meName_UnKnown", "meCam_xyz_1"}},
        {"short values are not logged", R"({"media_source":"abc","campaign":"ab"})", "", "", 1, "abc", 10, "ab", 0, {}},
        {"a null campaign counts as none", R"({"media_source":"restricted","campaign":null})", "", "", 1,
         "restricted", 0, "", 0, {"meName_restricted"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prefs.setString("mem_af_mediaName", c.storedName);
        prefs.setString("mem_af_mediaCampain", c.storedCampaign);
        session.mediaType = 2;
        // Without this the last row could not show that a null campaign gives an empty one,
        // because the row before it leaves "ab" in the session.
        session.mediaCampain.clear();
        ads.statusLogicIron = c.logicIronBefore;
        mygame::sdk::FIRhelper::listWaitLog().clear();  // no front: events wait in the queue, in order

        front.onConversionDataSuccess(c.payload);

        EXPECT_EQ(session.mediaName, c.mediaName);
        EXPECT_EQ(session.mediaType, c.mediaType);
        EXPECT_EQ(session.mediaCampain, c.campaign);
        EXPECT_EQ(ads.statusLogicIron, c.logicIron);
        EXPECT_EQ(queuedEvents(), c.events);
        EXPECT_TRUE(front.isGetData);
        // The loop does not reset mem_mediatype, so a payload without a source may leave the
        // previous row's number in the store. There the session's unchanged 2 is the check.
        if (c.payload.find("media_source") != std::string::npos) {
            EXPECT_EQ(prefs.getInt("mem_mediatype", -1), c.mediaType);
        }
        EXPECT_EQ(prefs.getString("mem_mediacampain", "?"), c.campaign);
        // The placeholder "UnKnown" counts as a name here: it has 7 characters, so it is
        // remembered and logged like a real source.
        if (c.mediaName.size() > 3) {
            EXPECT_EQ(prefs.getString("mem_af_mediaName", ""), c.mediaName);
        }
        // The line is matched letter for letter, "meiaCampain" included, so a corrected spelling
        // in the front's log would have to be changed here too.
        EXPECT_TRUE(world.log().contains("mysdk: AF mediaType=" +
                                         std::string(mygame::sdk::toString(static_cast<MediaSourceType>(c.mediaType))) +
                                         ", meiaCampain=" + c.campaign));
    }
}

// The inputs are broken JSON, an array, a bare string, null and nothing. The array and the string
// contain the text media_source, so a front that merely searched for that word would fail here.
TEST_F(AttributionFrontTest, ConversionDataThatIsNotAnObjectWarnsAndChangesNothing) {
    session.mediaName = "kept";
    for (const char* text : {"{not json", "[{\"media_source\":\"x_int\"}]", "\"media_source\"", "null", ""}) {
        SCOPED_TRACE(text);
        // Cleared per input because the checks below expect exactly one line and one warning.
        // Lines left from the input before would make it two.
        world.log().clear();
        front.onConversionDataSuccess(text);
        EXPECT_EQ(session.mediaName, "kept");
        EXPECT_EQ(session.mediaType, 2);
        EXPECT_FALSE(front.isGetData);
        ASSERT_EQ(world.log().containing("mysdk: AF data conversion unreadable").size(), 1u);
        EXPECT_EQ(world.log().count(engine::LogLevel::Warning), 1u);  // seen at the host's default level
    }

    // Through the service: such data reaches the front as a failed conversion.
    front.devKey = "key";
    front.appID = "app";
    // Handed over before the service has started: no frame has been stepped yet in this test, so
    // the data waits and is dealt with during the three frames below.
    vendors.attribution->deliverConversionData("[1,2]");
    world.stepFrames(3);
    EXPECT_TRUE(vendors.attribution->started());
    EXPECT_FALSE(front.isGetData);
    EXPECT_EQ(session.mediaName, "kept");
    EXPECT_TRUE(world.log().contains("attribution: didReceiveConversionDataWithError: conversion data is not a JSON object"));
}

TEST_F(AttributionFrontTest, IdentifiersInTheConversionLogAreCutToFourCharacters) {
    // Switches on the log line per key. It must be set before the payload arrives and lasts for
    // one payload, as the next test shows.
    front.isLogCon = 1;
    const std::string payload = R"({"media_source":"x_int","campaign":"spring_campaign_2026",)"
                                R"("click_id":"c1d2e3f4g5h6","clickid":"CLK-998877","af_click_id":"afc_123456",)"
                                R"("advertising_id":"38400000-8cf0-11bd-b23e-10b96e40000d","GAID":"ga-777777",)"
                                R"("idfa":"idfa-555555","idfv":"idfv-444444","android_id":"9774d56d682e549c",)"
                                R"("af_id":"1700000000000-123456","appsflyer_id":"1700000000000-654321",)"
                                R"("customer_user_id":"pélayer_42","af_status":"Non-organic","click_time":"2026-01-01"})";
    front.onConversionDataSuccess(payload);

    const std::pair<const char*, const char*> logged[] = {
        {"media_source", "x_int"}, {"campaign", "spring_campaign_2026"}, {"af_status", "Non-organic"},
        {"click_time", "2026-01-01"},  // not an identifier: whole
        {"click_id", "c1d2"},          {"clickid", "CLK-"},      {"af_click_id", "afc_"},
        {"advertising_id", "3840"},    {"GAID", "ga-7"},         {"idfa", "idfa"},
        {"idfv", "idfv"},              {"android_id", "9774"},   {"af_id", "1700"},
        {"appsflyer_id", "1700"},      {"customer_user_id", "p\xC3\xA9la"},  // characters, not bytes
    };
    for (const auto& [key, value] : logged) {
        SCOPED_TRACE(key);
        // Both ends of the search text matter: "key=" keeps click_id from also matching the
        // af_click_id line, and the comma ends the key. Otherwise the count of one would not hold.
        const auto lines = world.log().containing(std::string("mysdk: AF data conversion key=") + key + ", ");
        ASSERT_EQ(lines.size(), 1u);
        // For customer_user_id the expected value is p, é, l, a: four characters but five bytes,
        // since é takes two in UTF-8. A cut at four bytes would stop after the l.
        EXPECT_EQ(lines[0], std::string("mysdk: AF data conversion key=") + key + ", value=" + value);
    }
    // Some entries are only the telling part of a value. "1700000000000" covers both af_id and
    // appsflyer_id, and "layer_42" is the user id after its é. None of them fits into a
    // four-character cut.
    for (const char* whole : {"c1d2e3f4g5h6", "CLK-998877", "afc_123456", "38400000-8cf0", "ga-777777", "idfa-555555",
                              "idfv-444444", "9774d56d682e549c", "1700000000000", "layer_42"}) {
        SCOPED_TRACE(whole);
        for (const auto& line : world.log().lines()) EXPECT_EQ(line.text.find(whole), std::string::npos) << line.text;
    }
    EXPECT_EQ(session.mediaCampain, "spring_campaign_2026");  // only the log line is cut
}

TEST_F(AttributionFrontTest, OnlyTheFirstPayloadsGoToTheBackendLog) {
    front.isLogCon = 1;
    front.onConversionDataSuccess(R"({"media_source":"x_int","campaign":"c\"1"})");
    front.onConversionDataSuccess(R"({"media_source":"x_int"})");
    EXPECT_EQ(front.isLogCon, 0);
    const auto& queued = mygame::sdk::LogEventApi::Instance().queue().entries();
    ASSERT_EQ(queued.size(), 1u);  // no backend client in this scene: it waits in the queue
    EXPECT_NE(queued[0].url.find("/AdsMaxConversionData?"), std::string::npos);
    // The first payload has two keys and gives two lines. Had the second been logged as well, its
    // one key would make three.
    EXPECT_EQ(world.log().containing("mysdk: AF data conversion key=").size(), 2u);  // of the first payload only
    EXPECT_TRUE(world.log().contains("mysdk: AF data conversion key=campaign, value=c\"1"));
    // The body is JSON that reads back, whatever the payload holds.
    auto map = vendor::attribution::Attribution::conversionDataToMap(R"({"a":"q\"x\\y","n":null,"b":true})");
    ASSERT_TRUE(map.ok());
    // Null stays a JSON null, while true becomes the text "true". The quote and the backslash are
    // escaped again, so the body equals the input except for the quoted boolean.
    EXPECT_EQ(AppsFlyerHelperScript::conversionLogBody(*map), R"({"a":"q\"x\\y","n":null,"b":"true"})");
}

TEST_F(AttributionFrontTest, StartsTheServiceWithTheStoredKeyAndDeliveryReachesTheFront) {
    front.devKey = "scene-key";
    front.appID = "scene.app";
    prefs.setString(AppsFlyerHelperScript::kDevKeySetting, "stored-secret-key");
    const auto file = world.dataDir() / "attribution.jsonl";
    // Set before the first frame so that the records of the start itself, the init among them, go
    // to the file searched below.
    vendors.attribution->writeTo(file);
    vendors.attribution->deliverConversionData(R"({"media_source":"googleadwords_int","campaign":"g_camp"})");

    world.stepFrames(3);
    EXPECT_TRUE(vendors.attribution->started());
    const auto init = vendors.attribution->records("init");
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].name, "scene.app");  // no stored app id: the scene's value
    EXPECT_EQ(init[0].field("listener"), "AppsFlyerObject");
    EXPECT_EQ(vendors.attribution->records("set_host")[0].field("host"), vendor::attribution::kStandardHostName);
    EXPECT_TRUE(front.isGetData);
    // Type 0 belongs to the Google source and differs from the fixture's 2, so it can only come
    // from the delivered payload.
    EXPECT_EQ(session.mediaType, 0);
    EXPECT_EQ(session.mediaCampain, "g_camp");

    const auto text = engine::Files::readText(file);
    ASSERT_TRUE(text.ok());
    // The two keys differ, so the search covers the stored one and the scene's one alike, in the
    // service's file and in every log line.
    for (const char* key : {"stored-secret-key", "scene-key"}) {
        EXPECT_EQ(text->find(key), std::string::npos);
        for (const auto& line : world.log().lines()) EXPECT_EQ(line.text.find(key), std::string::npos);
    }
}

TEST_F(AttributionFrontTest, WithoutConversionListenerOrKeyNoDataArrives) {
    // With the flag off the service still starts, but its init record carries an empty listener,
    // so the payload delivered below has no front to go to.
    front.getConversionData = false;
    front.devKey = "key";
    front.appID = "app";
    vendors.attribution->deliverConversionData(R"({"media_source":"x"})");
    world.stepFrames(3);
    EXPECT_TRUE(vendors.attribution->started());
    EXPECT_FALSE(front.isGetData);
    EXPECT_EQ(vendors.attribution->records("init")[0].field("listener"), "");
}

TEST_F(AttributionFrontTest, PurchaseValidationPassesOnlyOnASuccessOfTrue) {
    struct Case {
        const char* info;
        bool passed;
    };
    const Case cases[] = {
        {R"({"Success":"TRUE"})", true},
        {R"({"success":"true","other":1})", true},
        {R"({"success":true})", true},
        {R"({"success":"false"})", false},
        {R"({"result":"true"})", false},
        {"not json", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.info);
        std::vector<bool> answers;
        // The callback writes to a vector that lives for one iteration, so every row installs its
        // own before the call, and the last one is replaced by nullptr before the front is called
        // again.
        front.setIapConnectorCB([&](bool ok) { answers.push_back(ok); });
        front.didReceivePurchaseRevenueValidationInfo(c.info);
        // Comparing with a one-element list also proves that the callback ran exactly once. Text
        // that is not JSON still answers, with false, so the caller is not left waiting.
        EXPECT_EQ(answers, std::vector<bool>{c.passed});
    }
    world.log().clear();
    front.setIapConnectorCB(nullptr);
    front.didReceivePurchaseRevenueValidationInfo(R"({"success":"true"})");
    EXPECT_TRUE(world.log().contains("mysdk: AF didReceivePurchaseRevenueValidationInfo {"));
    // The colon tells the lines apart: the raw text is logged after a space, as matched above, and
    // the decoded form after a colon. Without a callback only the raw one may appear.
    EXPECT_FALSE(world.log().contains("didReceivePurchaseRevenueValidationInfo:"));  // nothing decoded
}

TEST_F(AttributionFrontTest, PurchaseAndEventsReachTheService) {
    AppsFlyerHelperScript::logPurchase("sku.gold", "0.99", "USD");
    // The explicit map type passes values that happen to be empty, which the service must keep
    // apart from no values at all: this event has a value set, the "retention" event has none.
    AppsFlyerHelperScript::logEvent("show_ads_total_010", std::map<std::string, std::string>{});
    AppsFlyerHelperScript::logEvent("retention");
    const auto events = vendors.attribution->records("event");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].name, "af_purchase");
    EXPECT_EQ(events[0].values, (vendor::attribution::Values{
                                    {"af_content_id", "sku.gold"}, {"af_currency", "USD"}, {"af_revenue", "0.99"}}));
    EXPECT_TRUE(events[1].values.has_value());
    EXPECT_FALSE(events[2].values.has_value());
    EXPECT_TRUE(world.log().contains("mysdk: AF logPurchase=sku.gold-va=0.99"));
}

}  // namespace
