/*
 * Drives the attribution service through its order of calls: initSDK names the key, the app and
 * the listening object, startSDK opens the way, and conversion data then reaches that object as a
 * message a frame later. Data given before the start waits for it. The tests also cover refused
 * starts, payloads that are not JSON objects, and the records kept in memory and on file. The
 * fixture shares one world, one installed service and one listener among them.
 */
#include "platform/sdks/attribution/Attribution.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Files.h"
#include "platform/engine/GameObject.h"
#include "tests/support/TestWorld.h"

namespace {

using vendor::attribution::Attribution;
using vendor::attribution::ConversionMap;

// A scene object that records the service's callbacks.
struct Listener : engine::Component {
    std::vector<std::string> got;
    // The messages are told apart by the prefix put before their text, so one list shows both the
    // kind and the order of the callbacks.
    void awake() override {
        registerMessage("onConversionDataSuccess", [this](const std::string& t) { got.push_back("ok " + t); });
        registerMessage("onConversionDataFail", [this](const std::string& t) { got.push_back("fail " + t); });
    }
};

// Members are built from top to bottom and destroyed in reverse. The world therefore exists before
// the service is installed and the listener created, and goes away after the service and its
// installation.
class VendorAttributionTest : public ::testing::Test {
protected:
    testing_support::TestWorld world;
    std::shared_ptr<Attribution> service = std::make_shared<Attribution>();
    Attribution::Installation installed = Attribution::install(service);
    // The object's name is the address: initSDK must be given the same text for callbacks to
    // arrive here.
    Listener& listener = engine::GameObject::create("AppsFlyerObject").addComponent<Listener>();
};

TEST_F(VendorAttributionTest, ConversionDataGoesToTheListenerOnlyAfterAStartWithOne) {
    service->deliverConversionData(R"({"media_source":"x"})");
    service->initSDK("secret-dev-key", "app.id", "AppsFlyerObject");
    // Three frames go by so that data sent too early would have time to arrive.
    world.stepFrames(3);
    EXPECT_TRUE(listener.got.empty());  // not started yet
    service->startSDK();
    EXPECT_TRUE(service->started());
    EXPECT_TRUE(listener.got.empty());  // a native message: the next frame
    world.step();
    EXPECT_EQ(listener.got, (std::vector<std::string>{R"(ok {"media_source":"x"})"}));

    service->deliverConversionFailure("timeout");  // started: sent at once
    world.step();
    EXPECT_EQ(listener.got.back(), "fail timeout");
    // More frames without new data: the count stays at 2, one success and one failure, so neither
    // is repeated.
    world.stepFrames(3);
    EXPECT_EQ(listener.got.size(), 2u);  // each given callback goes out once
}

TEST_F(VendorAttributionTest, StartIsRefusedWithoutAKeyAnAppIdOrInitialisation) {
    struct Case {
        bool init;
        const char* key;
        const char* app;
        const char* reason;
    };
    // The first row never calls initSDK, so its empty key and app id go unused. Each other row
    // leaves out just one of the two, which pins the reason to it.
    const Case cases[] = {
        {false, "", "", "not initialised"},
        {true, "", "app.id", "no developer key"},
        {true, "key", "", "no app id"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        auto fresh = std::make_shared<Attribution>();
        // The old service is uninstalled before the new one comes in. With the assignment alone,
        // install would run while the old installation was still held.
        installed.uninstall();
        installed = Attribution::install(fresh);
        // Gives the service something to send, so that the empty listener below proves the start
        // was refused and not merely that there was no data.
        fresh->deliverConversionData("{}");
        if (c.init) fresh->initSDK(c.key, c.app, "AppsFlyerObject");
        fresh->startSDK();
        EXPECT_FALSE(fresh->started());
        ASSERT_EQ(fresh->records("start_refused").size(), 1u);
        EXPECT_EQ(fresh->records("start_refused")[0].field("reason"), c.reason);
        world.stepFrames(2);
        EXPECT_TRUE(listener.got.empty());
    }
}

TEST_F(VendorAttributionTest, ConversionDataThatIsNotAnObjectArrivesAsAFailureWithAWarning) {
    service->initSDK("key", "app.id", "AppsFlyerObject");
    service->startSDK();
    // Covers no text, other JSON types, an object that is not closed, and "{} {}", where a whole
    // object is followed by more text.
    for (const char* payload : {"", "[1]", "\"text\"", "null", "{\"media_source\":\"x\"", "{} {}"}) {
        SCOPED_TRACE(payload);
        // The listener and the log are emptied for each payload, so the counts of one below belong
        // to this payload alone.
        listener.got.clear();
        world.log().clear();
        service->deliverConversionData(payload);
        world.step();
        ASSERT_EQ(listener.got.size(), 1u);
        EXPECT_TRUE(listener.got[0].starts_with("fail conversion data is not a JSON object: ")) << listener.got[0];
        const auto warned = world.log().containing("attribution: conversion data is not a JSON object");
        ASSERT_EQ(warned.size(), 1u);
        EXPECT_EQ(world.log().count(engine::LogLevel::Warning), 1u);
    }
    EXPECT_EQ(service->records("conversion").size(), 0u);
    // One failure for each of the six payloads. The records, unlike the listener and the log, pile
    // up over the loop.
    EXPECT_EQ(service->records("conversion_failure").size(), 6u);
}

TEST_F(VendorAttributionTest, NoListenerNoCallbacks) {
    service->deliverConversionData("{}");
    // An empty object name means that no one listens. The data given above is then neither sent
    // nor recorded as a conversion.
    service->initSDK("key", "app.id", "");
    service->startSDK();
    world.stepFrames(3);
    EXPECT_TRUE(listener.got.empty());
    EXPECT_TRUE(service->records("conversion").empty());
}

TEST_F(VendorAttributionTest, RecordsEverythingSentButNeverTheDeveloperKey) {
    const auto file = world.dataDir() / "attribution.jsonl";
    service->writeTo(file);
    service->setHost("", vendor::attribution::kStandardHostName);
    service->initSDK("secret-dev-key", "app.id", "AppsFlyerObject");
    service->startSDK();
    service->sendEvent("af_purchase", vendor::attribution::Values{{"af_revenue", "0.99"}});
    // An event without values is kept apart from one with an empty map: its record has no map at
    // all.
    service->sendEvent("retention", std::nullopt);
    service->logAdRevenue("googleadmob", "mediation", 0.25, "USD", {{"ad_type", "full"}});
    service->attributeAndOpenStore("com.example.other", "cross_promo_campaign", {{"af_promo_appid", "me"}}, "AppsFlyerObject");
    service->recordCrossPromoteImpression("com.example.other", "cross_promo_campaign", {});

    std::vector<std::string> types;
    for (const auto& r : service->records()) types.push_back(r.type);
    EXPECT_EQ(types, (std::vector<std::string>{"set_host", "init", "start", "event", "event", "ad_revenue", "open_store",
                                               "cross_promo_impression"}));
    // The record says only that a key was given. The checks at the end look for the key's text in
    // the file and in each log line.
    EXPECT_EQ(service->records("init")[0].field("dev_key"), "given");
    EXPECT_FALSE(service->records("event")[1].values.has_value());
    EXPECT_EQ(service->records("ad_revenue")[0].revenue, 0.25);

    const auto text = engine::Files::readText(file);
    ASSERT_TRUE(text.ok());
    EXPECT_NE(text->find(R"("type":"event","name":"af_purchase","values":{"af_revenue":"0.99"})"), std::string::npos);
    EXPECT_NE(text->find(R"("revenue":0.25)"), std::string::npos);
    EXPECT_EQ(text->find("secret-dev-key"), std::string::npos);
    for (const auto& line : world.log().lines()) EXPECT_EQ(line.text.find("secret-dev-key"), std::string::npos);
}

TEST(VendorAttributionMapTest, CallbackTextBecomesAMapInItsOrder) {
    auto map = Attribution::conversionDataToMap(
        R"({"media_source":"ironsource_int","campaign":null,"is_first_launch":true,"cost":0.5,"nested":{"a":"b"}})");
    ASSERT_TRUE(map.ok());
    // Values become text: true gives "true", 0.5 gives "0.5", and a nested object gives its own
    // JSON. A null becomes an entry without a value, so the key is still there.
    EXPECT_EQ(*map, (ConversionMap{{"media_source", "ironsource_int"},
                                   {"campaign", std::nullopt},
                                   {"is_first_launch", "true"},
                                   {"cost", "0.5"},
                                   {"nested", R"({"a":"b"})"}}));
    EXPECT_FALSE(Attribution::conversionDataToMap("not json").ok());
    EXPECT_FALSE(Attribution::conversionDataToMap("[1]").ok());
}

}  // namespace
