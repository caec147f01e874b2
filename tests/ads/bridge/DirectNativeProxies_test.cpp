// The inactive direct native-ad proxies: what they send, what their listeners raise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/bridge/DirectAdsAdmobMy.h"
#include "ads/bridge/MyAdsFb.h"
#include "tests/support/ScriptedJava.h"
#include "tests/support/TestWorld.h"

namespace {

using android::JavaValue;
using mygame::plugin::Android::AdsAdmobMy;
using mygame::plugin::Android::MyAdsFb;
using mygame::plugin::Android::NativeEventArgs;

// The listener calls both proxies share, and the event each raises (none: "").
struct ListenerRow {
    const char* method;
    android::JavaArgs args;
    const char* raised;
};
// The null argument in the last row checks that a load failure without a message is still reported
// as a failure.
const std::vector<ListenerRow> kListenerRows = {
    {"onNativeLoaded", {}, "loaded"},
    {"onNativeLoadFail", {JavaValue(std::string("no fill"))}, "failed"},
    {"onNativeLoadFail", {JavaValue()}, "failed"},
};

// Java reaches a proxy through its Java-side object, on the calling thread.
template <typename Proxy>
void checkListener(Proxy& proxy) {
    // The rows run twice, first without handlers and then with them, so a listener call is shown
    // to work in either case and to return null.
    std::vector<std::string> raised;
    for (const auto& row : kListenerRows)  // no handler: nothing happens
        EXPECT_EQ(android::invokeProxy(JavaValue(proxy.javaInstance()), row.method, row.args), JavaValue());
    // The subscription must stay in a named variable, since it ends when it is destroyed. The
    // handler also checks that the sender is this very proxy object.
    auto a = proxy.HandleOnNativeLoaded.subscribe([&](Proxy& sender, const NativeEventArgs&) {
        EXPECT_EQ(&sender, &proxy);
        raised.push_back("loaded");
    });
    auto b = proxy.HandleOnNativeLoadFail.subscribe([&](Proxy& sender, const NativeEventArgs&) {
        EXPECT_EQ(&sender, &proxy);
        raised.push_back("failed");
    });
    for (const auto& row : kListenerRows) {
        SCOPED_TRACE(row.method);
        // Cleared per row, so that the comparison finds exactly one event and not those of earlier
        // rows.
        raised.clear();
        EXPECT_EQ(android::invokeProxy(JavaValue(proxy.javaInstance()), row.method, row.args), JavaValue());
        EXPECT_EQ(raised, std::vector<std::string>{row.raised});
    }
    // A method outside the listener's set throws instead of being ignored.
    EXPECT_THROW(android::invokeProxy(JavaValue(proxy.javaInstance()), "onNativeShown", {}), android::JavaException);
}

// This proxy's commands stop on the native side, yet its listener works like that of the other
// proxy.
TEST(DirectNativeProxies, TheAdmobProxySendsNothingAndRaisesItsEvents) {
    testing_support::LogCapture log;
    testing_support::ScriptedJava java;
    AdsAdmobMy proxy;
    proxy.showNative("nt_default", 1.0f, 2.0f, 300.0f, 250.0f);
    proxy.hideNative();
    // The calls were never cleared, so this covers the constructor as well as both commands.
    EXPECT_TRUE(java.calls().empty());
    checkListener(proxy);
    EXPECT_EQ(proxy.interfaceName(), "mygame.plugin.util.IFAdsAdmobMy");
}

TEST(DirectNativeProxies, TheFbProxyMakesItsObjectAndForwardsItsCommands) {
    testing_support::LogCapture log;
    testing_support::ScriptedJava java;
    {
        // The inner scope destroys the proxy before the reference count is checked at the end.
        MyAdsFb proxy;
        const auto calls = java.calls();
        // Fetching the activity comes before the construction, so the New call is looked for at
        // the back of the list.
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls.back().kind, testing_support::JavaCallKind::New);
        EXPECT_EQ(calls.back().className, MyAdsFb::MyAdsFbName);
        ASSERT_EQ(calls.back().args.size(), 2u);
        EXPECT_EQ(std::get<android::JavaInstancePtr>(calls.back().args[0]), java.activity());
        EXPECT_EQ(std::get<android::JavaInstancePtr>(calls.back().args[1]), java.proxies(MyAdsFb::IFMyAdsFbName).back());
        // One numbered line is logged before the Java object is made and one after it.
        EXPECT_EQ(log.containing("mysdk: MyAdsFb ").size(), 2u);

        // Drops the construction calls, so that the two commands are the only entries.
        java.clearCalls();
        proxy.showNative("nt_default", 1.0f, 2.0f, 300.0f, 250.0f);
        proxy.hideNative();
        const auto sent = java.calls();
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0].member, "showNative");
        // The four numbers travel as Java floats in the order they were given.
        EXPECT_EQ(sent[0].args, (android::JavaArgs{JavaValue(std::string("nt_default")), JavaValue(1.0f), JavaValue(2.0f),
                                                  JavaValue(300.0f), JavaValue(250.0f)}));
        EXPECT_EQ(sent[1].member, "hideNative");
        EXPECT_TRUE(sent[1].args.empty());

        checkListener(proxy);

        // A Java error in a command goes on to the caller.
        java.fail(MyAdsFb::MyAdsFbName, "hideNative", android::JavaException(android::java_errors::kRuntime, "gone"));
        // Unlike the MAX bridge, this proxy does not catch the error, so callers have to handle
        // it.
        EXPECT_THROW(proxy.hideNative(), android::JavaException);
    }
    EXPECT_EQ(java.liveReferences(), 0u);
}

TEST(DirectNativeProxies, TheFbProxysConstructionErrorGoesOnAfterTheFirstLine) {
    testing_support::LogCapture log;
    testing_support::ScriptedJava java;
    // With the class gone, the construction in Java fails and the constructor throws.
    java.removeClass(MyAdsFb::MyAdsFbName);
    EXPECT_THROW(MyAdsFb{}, android::JavaException);
    // The first line without the second places the failure between the two log calls.
    EXPECT_TRUE(log.contains("mysdk: MyAdsFb 1"));
    EXPECT_FALSE(log.contains("mysdk: MyAdsFb 2"));
    // A constructor that throws must still give back the references it had taken up to then.
    EXPECT_EQ(java.liveReferences(), 0u);
}

}  // namespace
