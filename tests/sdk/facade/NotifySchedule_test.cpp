// The session manager's hand-over of the shipped notification schedule: 10 s after the first frame the
// device plugin is prepared and, for a schedule newer than the stored version, gets the entries. The
// version is stored only once the plugin took them, so a failed hand-over is tried at the next start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "sdk/core/NotifyObject.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SDKManager.h"
#include "tests/support/ScriptedJava.h"
#include "tests/support/TestWorld.h"

namespace {

using mygame::sdk::NotifyObject;
using mygame::sdk::PlayerPrefsBase;
using mygame::sdk::SDKManager;

// The Java class whose calls pluginCalls keeps; calls to other classes are ignored.
constexpr const char* kGameUtil = "mygame.plugin.util.GameUtil";
// Kept as text because the tests both register it as the shipped resource and parse it to work out
// the expected hand-over. Its "ver" of 1 is what gets compared with the stored version.
constexpr const char* kThreeEntries = R"({"ver": 1, "data": [
    {"id": 1, "hour": 8, "minus": 5, "repeat": "day", "titleNoti": "a", "msgNoti": "x"},
    {"id": 2, "hour": 8, "minus": 5, "repeat": "day", "titleNoti": "b", "msgNoti": "y"},
    {"id": 3, "hour": 20, "minus": 0, "repeat": "day", "titleNoti": "c", "msgNoti": "z"}]})";

// The scripted Java side stands beside the world, not in it, so it outlives world.restart() and
// one test can follow two starts of the app.
struct NotifyWorld {
    testing_support::TestWorld world;
    testing_support::ScriptedJava java;

    // A session with no splash; `schedule` is the shipped resource (none when null).
    void start(const char* schedule) {
        // Drops the calls of an earlier start, so that pluginCalls speaks of this start alone.
        java.clearCalls();
        if (schedule) world.engine().resources().registerText(NotifyObject::kResourcePath, schedule);
        engine::GameObject& object = engine::GameObject::create("SDKManager");
        // The object is inactive while the manager is added, so the splash flag is already set
        // when activation gets the manager going.
        object.setActive(false);
        object.addComponent<SDKManager>().flagShowSplashLoading = 0;
        object.setActive(true);
    }

    // The notification calls the plugin got, as "method(text arguments)".
    std::vector<std::string> pluginCalls() const {
        std::vector<std::string> out;
        for (const auto& call : java.calls()) {
            if (call.className != kGameUtil) continue;
            if (call.member != "setupEnviromentNotify" && call.member != "setupPushNotify") continue;
            std::string line = call.member + "(";
            // Argument 0 is left out of the line. The others must be text: std::get throws if one
            // of them holds another type.
            for (size_t i = 1; i < call.args.size(); ++i) {
                if (i > 1) line += ", ";
                line += std::get<std::string>(call.args[i]);
            }
            out.push_back(line + ")");
        }
        return out;
    }

    // Nothing stored reads as version 0, so the schedule with "ver" 1 counts as newer on a fresh
    // install.
    int32_t storedVersion() const { return PlayerPrefsBase::Instance().getInt(SDKManager::kNotifyVersionKey, 0); }
};

TEST(NotifySchedule, ANewScheduleGoesToThePluginOnceTenSecondsInAndNotAgainAtTheNextStart) {
    NotifyWorld w;
    w.start(kThreeEntries);
    // 9.9 and then 0.2 seconds put the two checks on either side of the 10-second mark.
    w.world.advance(9.9);
    EXPECT_TRUE(w.pluginCalls().empty()) << "not before 10 s";
    w.world.advance(0.2);
    const std::string activity = w.java.activity()->className();
    // The expected text is made with NotifyObject's own data2String, so this test checks that the
    // entries arrive in that form, not the form itself.
    NotifyObject expected = *NotifyObject::parse(kThreeEntries);
    EXPECT_EQ(w.pluginCalls(), (std::vector<std::string>{"setupEnviromentNotify(" + activity + ", app_icon)",
                                                         "setupPushNotify(" + expected.data2String() + ")"}));
    EXPECT_EQ(w.storedVersion(), 1);

    // The stored version 1 survives the restart, and the same schedule is then no longer newer.
    w.world.restart();
    w.start(kThreeEntries);
    w.world.advance(10.1);
    EXPECT_EQ(w.pluginCalls(), (std::vector<std::string>{"setupEnviromentNotify(" + activity + ", app_icon)"}))
        << "prepared on every start, the same version not passed again";
}

TEST(NotifySchedule, WhatIsStoredAndHandedOverForEachKindOfSchedule) {
    // Only a "ver" greater than the stored version counts: 1 against 0 is handed over, 1 against 1
    // or 5 is not. An empty list still moves the version from 1 to 2 without a call for entries. A
    // schedule that cannot be read changes nothing, even though its "ver" of 4 would be newer.
    const struct {
        const char* name;
        const char* schedule;  // null: no resource
        int32_t storedBefore;
        bool handedOver;
        int32_t storedAfter;
    } cases[] = {
        {"newer, with entries", kThreeEntries, 0, true, 1},
        {"newer, empty: the version still rises", R"({"ver": 2, "data": []})", 1, false, 2},
        {"not newer", kThreeEntries, 1, false, 1},
        {"older", kThreeEntries, 5, false, 5},
        {"no resource", nullptr, 0, false, 0},
        {"does not parse: nothing stored or passed", R"({"ver": 4, "data": [)", 1, false, 1},
        {"an entry of the wrong type", R"({"ver": 4, "data": [{"id": "one"}]})", 1, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NotifyWorld w;
        // Stored before the start, so that the manager finds it when it compares versions.
        PlayerPrefsBase::Instance().setInt(SDKManager::kNotifyVersionKey, c.storedBefore);
        w.start(c.schedule);
        w.world.advance(10.1);
        const auto calls = w.pluginCalls();
        // Fatal, because front() on an empty list would be undefined. It also holds each case,
        // even one without a resource, to preparing the plugin.
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front().rfind("setupEnviromentNotify(", 0), 0u);
        EXPECT_EQ(calls.size(), c.handedOver ? 2u : 1u);
        EXPECT_EQ(w.storedVersion(), c.storedAfter);
    }
}

TEST(NotifySchedule, AFailedHandOverKeepsTheOldVersionAndIsTriedAgainAtTheNextStart) {
    NotifyWorld w;
    // Only the call that passes the entries throws; the preparing call before it is not scripted
    // to fail.
    w.java.fail(kGameUtil, "setupPushNotify", android::JavaException("java.lang.IllegalStateException", "no channel"));
    w.start(kThreeEntries);
    w.world.advance(10.1);
    EXPECT_EQ(w.storedVersion(), 0);
    EXPECT_TRUE(w.world.log().contains("mysdk: sdkmanager notification schedule not handed over ex="));

    w.world.restart();
    // Replaces the scripted failure, so that the second start can succeed.
    w.java.answer(kGameUtil, "setupPushNotify", android::JavaNull{});
    w.start(kThreeEntries);
    w.world.advance(10.1);
    // Preparing plus the entries makes two calls: the version had stayed at 0, so schedule 1 was
    // still newer at this start.
    EXPECT_EQ(w.pluginCalls().size(), 2u);
    EXPECT_EQ(w.storedVersion(), 1);
}

}  // namespace
