// Actions handed to the Android UI thread run there, once, on the Java side's own thread; a refusal of
// the Java side is logged and answered false.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "sdk/core/CanvasPropertyOverrider.h"
#include "tests/support/ScriptedJava.h"
#include "tests/support/TestWorld.h"

namespace {

using mygame::sdk::CanvasPropertyOverrider;

TEST(CanvasPropertyOverriderThreads, AnActionRunsOnceOnTheThreadJavaRunsItOn) {
    testing_support::TestWorld world;
    testing_support::ScriptedJava java;
    // Both values are atomic because the action writes them on another thread while the test reads
    // them here.
    std::atomic<int> runs{0};
    std::atomic<std::thread::id> ranOn{};
    ASSERT_TRUE(CanvasPropertyOverrider::RunOnAndroidUiThread([&] {
        ranOn = std::this_thread::get_id();
        ++runs;
    }));
    const auto calls = java.calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().member, "runOnUiThread");
    EXPECT_EQ(runs.load(), 0) << "nothing runs before Java runs it";

    // Waiting with get() makes sure that the action has finished before its effects are checked.
    java.fire("java.lang.Runnable", "run", {}).get();
    EXPECT_EQ(runs.load(), 1);
    // A default thread id would also differ from this one. The count of 1 just above is what shows
    // that the action really stored its thread.
    EXPECT_NE(ranOn.load(), std::this_thread::get_id());
    // Running the same Runnable again raises no error; it just leaves the count alone.
    java.fire("java.lang.Runnable", "run", {}).get();
    EXPECT_EQ(runs.load(), 1) << "a runnable runs once";
}

TEST(CanvasPropertyOverriderThreads, ARefusalIsLoggedAndAnsweredFalse) {
    testing_support::TestWorld world;
    testing_support::ScriptedJava java;
    java.fail("android.app.Activity", "runOnUiThread", android::JavaException("java.lang.IllegalStateException", "no"));
    bool ran = false;
    // The Java exception is turned into the false answer and a log line, so it does not reach the
    // caller.
    EXPECT_FALSE(CanvasPropertyOverrider::RunOnAndroidUiThread([&] { ran = true; }));
    // An empty action is also answered false, but logs its own message, which tells the two cases
    // apart.
    EXPECT_FALSE(CanvasPropertyOverrider::RunOnAndroidUiThread({}));
    EXPECT_FALSE(ran);
    EXPECT_TRUE(world.log().contains("runOnUiThread failed"));
    EXPECT_TRUE(world.log().contains("runOnUiThread refused: no action"));
}

}  // namespace
