// The host app's simulated Java side: how it refuses calls that do not fit, and what the device
// utility plugin answers on a desktop.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/android/Java.h"
#include "platform/android/host/HostRuntime.h"
#include "platform/engine/Component.h"
#include "platform/engine/Files.h"
#include "platform/engine/GameObject.h"
#include "sdk/core/GameHelperAndroid.h"
#include "tests/support/TestWorld.h"

namespace {

using android::JavaClass;
using android::JavaException;
using android::JavaObject;
using android::host::HostConfig;
using android::host::HostRuntime;
using mygame::sdk::GameHelperAndroid;

// Runs the Java-facing device calls against a simulated host runtime on top of a test engine
// world, and checks both their answers and the effects the host writes down. Calls go through
// JavaObject, JavaClass or GameHelperAndroid to whichever runtime is installed, and a test then
// reads the host's records, notifications or ad state. Answers from the plugin's own thread take a
// longer path: the test waits for the host to go idle, then steps the world so that the probe
// component receives them. After a test the fixture checks that no Java reference is still held.
constexpr const char* kGameUtil = "mygame.plugin.util.GameUtil";

// The engine with the host runtime installed.
class HostJava : public ::testing::Test {
protected:
    // Tests call this again midway to change the device's configuration or to imitate a restart.
    // From then on `host` is the new runtime, so the checks in TearDown look at that one and not
    // at its predecessor.
    void install(HostConfig config = {}) {
        // Must come first: the right side of the assignment below installs the new runtime before
        // the old handle is replaced, and a second install while one is active throws
        // std::logic_error.
        installation_.uninstall();
        host = HostRuntime::create(std::move(config));
        installation_ = android::JavaRuntime::install(host);
    }
    void SetUp() override { install(); }
    void TearDown() override {
        // Background work has to end before the count is read. If the wait fails, ASSERT leaves
        // TearDown and the count is not checked.
        ASSERT_TRUE(host->waitIdle());
        EXPECT_EQ(host->liveReferenceCount(), 0u);
    }

    testing_support::TestWorld world;
    std::shared_ptr<HostRuntime> host;

private:
    // Declared last so that it is destroyed first, while the host and the world still exist.
    android::JavaRuntime::Installation installation_;
};

// Catches what the device facade's object would receive.
class FacadeProbe final : public engine::Component {
public:
    void awake() override {
        // Both handlers append to one list as name=text, for example "HandleGetCountryCode=US", so
        // a test can check kind, content and order together. The lambda copies the pointer `name`,
        // which is fine after the loop because it points at a string literal.
        for (const char* name : {"HandleGetAdsIdentify", "HandleGetCountryCode"})
            registerMessage(name, [this, name](const std::string& text) { received.push_back(std::string(name) + "=" + text); });
    }
    std::vector<std::string> received;
};

TEST_F(HostJava, CallsThatFitNoClassMethodOrFieldAreRefused) {
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* javaClass;
    };
    // Matching is exact on argument types and on the result type: the int 1 does not pass for a
    // boolean, and asking getFreeMem for a String finds no method instead of converting the
    // number.
    const std::vector<Case> cases = {
        {"unknown class", [] { JavaObject("mygame.plugin.util.NoSuchUtil"); }, "java.lang.ClassNotFoundException"},
        {"unknown static method",
         [] { JavaObject(kGameUtil).callStatic<void>("getBatteryLevel", android::currentActivity()); },
         "java.lang.NoSuchMethodError"},
        {"argument missing",
         [] { JavaObject(kGameUtil).callStatic<std::string>("getCountryCode", android::currentActivity()); },
         "java.lang.NoSuchMethodError"},
        {"int where a boolean is taken",
         [] { JavaObject(kGameUtil).callStatic<std::string>("getCountryCode", android::currentActivity(), 1); },
         "java.lang.NoSuchMethodError"},
        {"activity left out", [] { JavaObject(kGameUtil).callStatic<int32_t>("getFreeMem"); },
         "java.lang.NoSuchMethodError"},
        {"result read as another type",
         [] { JavaObject(kGameUtil).callStatic<std::string>("getFreeMem", android::currentActivity()); },
         "java.lang.NoSuchMethodError"},
        {"constructor arguments", [] { JavaObject(kGameUtil, 5); }, "java.lang.NoSuchMethodError"},
        {"unknown field", [] { JavaClass("android.os.Build$VERSION").getStatic<int32_t>("SDK"); },
         "java.lang.NoSuchFieldError"},
        {"field of another type", [] { JavaClass("android.os.Build$VERSION").getStatic<std::string>("SDK_INT"); },
         "java.lang.NoSuchFieldError"},
        {"null activity", [] { JavaObject(kGameUtil).callStatic<std::string>("getLanguageCode", nullptr); },
         "java.lang.NullPointerException"},
        {"Java-side error: amplitude 0",
         [] { JavaObject(kGameUtil).callStatic<void>("vibrate", android::currentActivity(), 0, 40); },
         "java.lang.IllegalArgumentException"},
        {"Java-side error: negative duration", [] { GameHelperAndroid::Vibrate(70, -1); },
         "java.lang.IllegalArgumentException"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            // Non-fatal, so one row that fails to throw does not hide the results of the rows
            // after it.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const JavaException& e) {
            EXPECT_EQ(e.javaClass(), c.javaClass) << c.what << ": " << e.what();
        }
        // Checked after each row, so a leaked reference is blamed on the call that caused it.
        EXPECT_EQ(host->liveReferenceCount(), 0u) << c.what;
    }
    // The two vibrate rows name an existing method with fitting types and fail on the values
    // alone; they too must be refused before anything is recorded.
    EXPECT_TRUE(host->records().empty()) << "a refused call did something";
}

TEST_F(HostJava, ObjectResultsAreOwnedByTheirJavaObject) {
    {
        JavaObject activity = android::currentActivity();
        JavaObject window = activity.call<JavaObject>("getWindow");
        window.call<void>("addFlags", 0x80);  // keep the screen on
        // Fetches the window a second time and sees the flag set through the first reference, so
        // both lead to the same Java window. The temporaries here and on the next line give their
        // references back when the statement ends.
        EXPECT_EQ(activity.call<JavaObject>("getWindow").call<int32_t>("getFlags"), 0x80);
        EXPECT_EQ(activity.call<JavaObject>("getClass").call<std::string>("getName"), android::host::kActivityClass);
        EXPECT_EQ(host->liveReferenceCount(), 2u);  // the activity and the window kept
    }
    EXPECT_EQ(host->liveReferenceCount(), 0u);
}

TEST_F(HostJava, BuildVersionIsReadFromTheStaticField) {
    EXPECT_EQ(JavaClass("android.os.Build$VERSION").getStatic<int32_t>("SDK_INT"), 34);
    EXPECT_EQ(GameHelperAndroid::readBuildVersion(), 34);
    // A new host with another level shows that the value is read from the current runtime and not
    // remembered from the first call.
    install(HostConfig{.sdkInt = 28});
    EXPECT_EQ(GameHelperAndroid::readBuildVersion(), 28);
}

TEST_F(HostJava, CountryAndLanguageComeFromTheHostConfiguration) {
    auto& probe = engine::GameObject::create("GameHelper").addComponent<FacadeProbe>();
    EXPECT_EQ(GameHelperAndroid::getDetectedCountryCode(), "US");
    EXPECT_EQ(GameHelperAndroid::getLanguageCode(), "en");

    // The world and the probe outlive this change of host, so the report caused by the first host
    // is still expected below, ahead of the second one.
    install(HostConfig{.countryCode = "VN", .languageCode = "vi"});
    EXPECT_EQ(GameHelperAndroid::getCountryCode(true), "VN");
    EXPECT_EQ(GameHelperAndroid::getLanguageCode(), "vi");

    // The plugin also reports the country to the device facade, from its own thread.
    ASSERT_TRUE(host->waitIdle());
    // Reports reach the probe only when the world steps; the wait above makes sure they are queued
    // by then.
    world.step();
    EXPECT_EQ(probe.received, (std::vector<std::string>{"HandleGetCountryCode=US", "HandleGetCountryCode=VN"}));
}

TEST_F(HostJava, TheAdvertisingIdIsMadeOnceAndKeptAcrossRestarts) {
    FacadeProbe* probe = &engine::GameObject::create("GameHelper").addComponent<FacadeProbe>();
    // Captures by reference on purpose: after the restart it uses the reassigned probe and the new
    // host. It returns a value, so it can only use EXPECT checks, and it answers an empty text if
    // no message came instead of reading the front of an empty list.
    auto idAfterAsking = [&] {
        probe->received.clear();
        GameHelperAndroid::getAdsIdentify();
        EXPECT_TRUE(probe->received.empty()) << "the id arrives as a native message, not during the call";
        EXPECT_TRUE(host->waitIdle());
        world.step();
        EXPECT_EQ(probe->received.size(), 1u);
        return probe->received.empty() ? std::string() : probe->received.front();
    };
    const std::string first = idAfterAsking();
    // With start position 0, rfind only tests whether the text begins with the prefix. It is an
    // ASSERT because the substr below counts on that prefix.
    ASSERT_EQ(first.rfind("HandleGetAdsIdentify=", 0), 0u) << first;
    const std::string id = first.substr(std::string("HandleGetAdsIdentify=").size());
    EXPECT_EQ(id.size(), 36u) << id;
    EXPECT_EQ(idAfterAsking(), first) << "asked again";

    // A restart of the app: a new engine and a new Java side on the same data folder.
    world.restart();
    install();
    // The old probe belonged to the engine before the restart, so the pointer is renewed before
    // the lambda uses it again.
    probe = &engine::GameObject::create("GameHelper").addComponent<FacadeProbe>();
    EXPECT_EQ(idAfterAsking(), first) << "after a restart";
    EXPECT_TRUE(engine::Files::exists(world.dataDir() / "android" / "advertising_id"));

    // The id is an identifier: debug lines only.
    for (const auto& line : world.log().lines()) {
        if (line.text.find(id) != std::string::npos) {
            EXPECT_EQ(line.level, engine::LogLevel::Debug) << line.text;
        }
    }
}

TEST_F(HostJava, TheDeviceClockIsTheEngineClockInLocalTime) {
    world.clock().setUtcOffsetMinutes(420);
    const int64_t utc = world.clock().utcMillis();
    // The offset is in minutes and the clock in milliseconds: 420 * 60'000 puts local time
    // 25,200,000 ms ahead of UTC.
    EXPECT_EQ(GameHelperAndroid::CurrentTimeMilisReal(), utc + 420 * 60'000);
    world.clock().advanceMillis(1'500);
    world.clock().setUtcOffsetMinutes(-300);
    // Both changes must show at once, so neither time nor offset may be cached: 1,500 - 18,000,000
    // gives utc - 17,998,500.
    EXPECT_EQ(GameHelperAndroid::CurrentTimeMilisReal(), utc + 1'500 - 300 * 60'000);
}

TEST_F(HostJava, DeviceActionsAreRecorded) {
    world.clock().setUtcOffsetMinutes(60);
    const int64_t now = world.clock().utcMillis() + 60 * 60'000;

    // The amplitude comes first. -1 is accepted here, while 0 is refused in the test of misfitting
    // calls.
    GameHelperAndroid::Vibrate(-1, 70);
    EXPECT_EQ(GameHelperAndroid::pushNotify(3600, "Come back", "Your mix is waiting"), 1);
    EXPECT_EQ(GameHelperAndroid::pushNotify(60, "Again", "Still waiting"), 2);
    // The id is passed as text; "1" is the number the first pushNotify returned.
    GameHelperAndroid::cancelNoti("1");
    GameHelperAndroid::appReview();
    GameHelperAndroid::Share("Listen to this", "My mix", "https://example.org/mix/42", {}, "text/plain", true,
                             "Share with");

    const auto notes = host->notifications();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].title, "Come back");
    EXPECT_EQ(notes[0].message, "Your mix is waiting");
    // The delay is given in seconds and added to local time, not UTC: 3600 s becomes 3'600'000 ms
    // after `now`.
    EXPECT_EQ(notes[0].fireAtMillis, now + 3'600'000);
    // Cancelling marks the entry and leaves it in the list, which is why two notifications are
    // still counted.
    EXPECT_TRUE(notes[0].cancelled);
    EXPECT_FALSE(notes[1].cancelled);

    const auto started = host->startedActivities();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].action, "android.intent.action.SEND");
    EXPECT_EQ(started[0].type, "text/plain");
    EXPECT_TRUE(started[0].viaChooser);
    EXPECT_EQ(started[0].chooserTitle, "Share with");
    using Extras = std::vector<std::pair<std::string, std::string>>;
    // Compared as an ordered list. The first Share argument ends up as TEXT and the second as
    // SUBJECT, so swapping them would fail here.
    EXPECT_EQ(started[0].extras, (Extras{{"android.intent.extra.SUBJECT", "My mix"},
                                         {"android.intent.extra.TEXT", "Listen to this"},
                                         {"android.intent.extra.STREAM", "https://example.org/mix/42"}}));

    std::vector<std::string> kinds;
    for (const auto& r : host->records()) kinds.push_back(r.kind);
    // One list holds all kinds in call order. Cancelling adds a record of its own, and the review
    // is recorded here although it is not among the started activities.
    EXPECT_EQ(kinds, (std::vector<std::string>{"vibrate", "notification", "notification", "cancel notification",
                                               "review", "share"}));
    EXPECT_TRUE(world.log().contains("android host: vibrate amplitude=-1 duration=70ms"));
    EXPECT_TRUE(world.log().contains("android host: share action=android.intent.action.SEND"));
}

TEST_F(HostJava, TheOpenAdControlIsKeptAndNoAdIsEverLoaded) {
    GameHelperAndroid::configAppOpenAd(1, 2, 1, 30, "ca-app-pub-test/open");
    GameHelperAndroid::setRemoveAds4OpenAds(3);
    GameHelperAndroid::setAllowShowOpen(false);
    GameHelperAndroid::showAppOpenAd(true);
    // Read after all four calls, so each of them must have left alone the fields set by the
    // others.
    const auto state = host->openAdState();
    EXPECT_EQ(state.typeShow, 1);
    EXPECT_EQ(state.showAtOpen, 2);
    EXPECT_EQ(state.isShowFirst, 1);
    EXPECT_EQ(state.deltaTimeShow, 30);
    EXPECT_EQ(state.adUnitId, "ca-app-pub-test/open");
    EXPECT_EQ(state.removeAds, 3);
    EXPECT_FALSE(state.allowShow);
    // The request is counted even though showing was disallowed just before.
    EXPECT_EQ(state.showRequests, 1);
    EXPECT_FALSE(GameHelperAndroid::isOpenAdLoaded());
}

}  // namespace
