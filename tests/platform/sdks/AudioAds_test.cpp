// The audio-ad library stand-in: its start-up answers from the simulated network after the network's
// latency (fill or its error), and no show ever succeeds; the Odeeo network's start-up handlers.
#include "platform/sdks/audioads/AudioAdLibrary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/surfaces/OdeeoAd.h"
#include "platform/engine/GameObject.h"
#include "tests/support/TestWorld.h"

namespace {

using vendor::audioads::AudioAdLibrary;

// ASSERT macros return without a value and cannot be used in a function that returns one. The
// check is therefore an EXPECT, followed by a null return that keeps value() from being called on
// a refusal.
std::shared_ptr<const vendor::adsim::AdNetworkSimulation> simulation(const char* json) {
    auto read = vendor::adsim::AdNetworkSimulation::fromJson(json);
    EXPECT_TRUE(read.ok());
    if (!read.ok()) return nullptr;
    return std::make_shared<const vendor::adsim::AdNetworkSimulation>(read.value());
}

// Holds the last answer and how many came. The code starts at -1, so an untouched answer can be
// told from one that was given.
struct Answer {
    int calls = 0;
    bool ok = false;
    int32_t code = -1;
    std::string message;
};

TEST(AudioAdLibraryTest, StartUpAnswersFromTheNetworkAfterItsLatencyAndAShowIsAlwaysRefused) {
    testing_support::TestWorld world;
    world.step();
    // "none*" sets no latency of its own and takes the network's 1.0. The start-up follows each
    // network's default: odeeo fills after 1.0 s and audiomob fails after 0.2 s.
    const auto sim = simulation(
        R"({"odeeo": {"default": {"latency": 1.0}, "units": [{"id": "none*", "fills": false, "error": "No ad."}]},)"
        R"( "audiomob": {"default": {"fills": false, "error": "Offline.", "latency": 0.2}}})");
    AudioAdLibrary odeeo(std::string(vendor::audioads::kOdeeoNetwork), sim);
    AudioAdLibrary audiomob(std::string(vendor::audioads::kAudiomobNetwork), sim);
    // Asked before initialize, the refusal names the missing start-up and not the missing
    // creative.
    EXPECT_EQ(odeeo.show("banner").reason, "odeeo: the library is not initialised");

    Answer a, b;
    // Each callback raises the count while replacing the other fields, so a second answer would
    // show as calls == 2. The answers are captured by reference and must outlive the waiting
    // callbacks.
    odeeo.initialize([&](bool ok, int32_t code, const std::string& message) { a = {a.calls + 1, ok, code, message}; });
    audiomob.initialize([&](bool ok, int32_t code, const std::string& message) { b = {b.calls + 1, ok, code, message}; });
    world.step(0.2);
    EXPECT_EQ(b.calls, 1);
    EXPECT_FALSE(b.ok);
    EXPECT_EQ(b.code, vendor::audioads::kErrorNoFill);
    EXPECT_EQ(b.message, "Offline.");
    EXPECT_FALSE(audiomob.initialized());
    // The clock is now at 0.2 + 0.7999 = 0.9999, just short of the latency of 1.0. The next step
    // of 0.0001 reaches it.
    world.step(0.7999);
    EXPECT_EQ(a.calls, 0);
    world.step(0.0001);
    EXPECT_EQ(a.calls, 1);
    EXPECT_TRUE(a.ok);
    EXPECT_TRUE(odeeo.initialized());
    world.advance(2.0);
    EXPECT_EQ(a.calls, 1);

    // "none_1" fits the rule "none*" and is refused with that rule's own error. "banner" fits no
    // rule and would fill, yet its show is refused for want of a creative.
    const auto unfilled = odeeo.show("none_1");
    EXPECT_FALSE(unfilled.shown);
    EXPECT_EQ(unfilled.reason, "No ad.");
    const auto filled = odeeo.show("banner");
    EXPECT_FALSE(filled.shown);
    EXPECT_EQ(filled.reason, "odeeo: no audio creative to play");
    EXPECT_FALSE(odeeo.hide());

    odeeo.consentDialogShown();
    odeeo.setConsent("CPXxRfAPXxRfAAf");
    EXPECT_TRUE(odeeo.consentDialogWasShown());
    EXPECT_EQ(odeeo.consent(), "CPXxRfAPXxRfAAf");
    // The consent text can be read back from the library but must not turn up in the log.
    EXPECT_FALSE(world.log().contains("CPXxRfAPXxRfAAf"));
}

// No TestWorld is made here, so there is no clock to wait on. The callback comes before initialize
// returns, and with its own error code instead of the no-fill one.
TEST(AudioAdLibraryTest, WithoutARunningEngineTheStartUpFailsAtOnce) {
    AudioAdLibrary library(std::string(vendor::audioads::kAudiomobNetwork));
    Answer answer;
    library.initialize([&](bool ok, int32_t code, const std::string& message) {
        answer = {answer.calls + 1, ok, code, message};
    });
    EXPECT_EQ(answer.calls, 1);
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.code, vendor::audioads::kErrorNoClock);
    EXPECT_EQ(answer.message, "audiomob: the clock is not running");
}

TEST(AudioAdLibraryTest, OdeeoNetworkRecordsTheLibrarysStartUp) {
    testing_support::TestWorld world;
    world.step();
    auto& odeeo = engine::GameObject::create("odeeo").addComponent<mygame::sdk::OdeeoAd>();
    // Passes the library's single answer on to the component's two handlers, then advances one
    // second, enough for the default latency of half a second.
    const auto start = [&](AudioAdLibrary& library) {
        library.initialize([&](bool ok, int32_t code, const std::string& message) {
            if (ok) odeeo.OnInitializationFinished();
            else odeeo.OnInitializationFailed(code, message);
        });
        world.advance(1.0);
    };
    AudioAdLibrary fills("odeeo");
    start(fills);
    EXPECT_TRUE(odeeo.isInit);
    EXPECT_TRUE(world.log().contains("mysdk: adau Odeeo OnInitializationFinished"));

    // The same component hears a failure after its success, so isInit has to go back to false.
    AudioAdLibrary fails("odeeo", simulation(R"({"odeeo": {"default": {"fills": false, "error": "Bad key."}}})"));
    start(fails);
    EXPECT_FALSE(odeeo.isInit);
    EXPECT_TRUE(world.log().contains("mysdk: adau Odeeo OnInitializationFailed=1, msg=Bad key."));
}

}  // namespace
