// The MAX controller bridge: registration, the commands with the controller's Java types, the routing of
// the listener's callbacks by format code, and what is dropped.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/ads/bridge/AdsMaxMyBridgeTestSupport.h"

namespace {

using namespace max_testing;
using android::JavaArgs;
using android::JavaValue;

// These helpers fix the Java type of an argument, so that a comparison tells I(1) from B(true).
JavaValue S(std::string text) { return JavaValue(std::move(text)); }
JavaValue I(int32_t v) { return JavaValue(v); }
JavaValue B(bool v) { return JavaValue(v); }
JavaValue D(double v) { return JavaValue(v); }

// Only the first bridge becomes Instance and builds a controller; a second one stays alive but has
// a null adsMaxIF.
TEST(AdsMaxMyBridge, TheFirstBridgeRegistersAndMakesTheControllerADuplicateStaysUnused) {
    MaxWorld w;
    auto& first = w.add("first");
    auto& second = w.add("second");
    EXPECT_EQ(AdsMaxMyBridge::Instance(), &first);
    // Registering renames the game object, whatever name it was created with; the duplicate keeps
    // its own.
    EXPECT_EQ(first.gameObject().name(), "AdsMaxMyBridge");
    EXPECT_EQ(second.gameObject().name(), "second");
    EXPECT_NE(first.adsMaxIF, nullptr);
    EXPECT_EQ(second.adsMaxIF, nullptr);
    const auto made = w.made();
    // Two bridges but one construction, with the activity first and the listener proxy second.
    ASSERT_EQ(made.size(), 1u);
    ASSERT_EQ(made[0].args.size(), 2u);
    EXPECT_EQ(std::get<android::JavaInstancePtr>(made[0].args[0]), w.java.activity());
    ASSERT_EQ(w.java.proxies(kListener).size(), 1u);
    EXPECT_EQ(std::get<android::JavaInstancePtr>(made[0].args[1]), w.java.proxies(kListener)[0]);
    EXPECT_EQ(w.java.liveReferences(), 1u);  // the controller only; the activity was let go of

    // The duplicate's commands reach nothing.
    w.java.clearCalls();
    // With a null adsMaxIF each command must return early, and a show must answer false.
    second.Initialize();
    second.loadOpenAd("openad_default", "u1");
    EXPECT_FALSE(second.showOpenAd("openad_default"));
    EXPECT_TRUE(w.java.calls().empty());
}

// Table test: each row runs one command and compares the Java method name and the exact argument
// list.
TEST(AdsMaxMyBridge, EveryCommandSendsOneCallWithTheControllersJavaTypes) {
    MaxWorld w;
    auto& bridge = w.add("bridge");
    // Scripted as true so that the check on the answer shows that Java's reply is handed back to
    // the caller.
    w.java.answer(kController, "showOpenAd", B(true));
    w.java.answer(kController, "showNativeFull", B(true));
    // setLog is called on the Android proxy, not on the bridge, hence the downcast. It is valid
    // because the bridge made an AdsMaxMyAndroid.
    auto* proxy = static_cast<AdsMaxMyAndroid*>(bridge.adsMaxIF);
    struct Row {
        const char* name;
        std::function<std::optional<bool>()> run;  // a show's answer
        const char* method;
        JavaArgs args;
    };
    // Wraps a command without a result; nullopt tells the loop there is no answer to check.
    auto v = [](std::function<void()> f) {
        return [f]() -> std::optional<bool> {
            f();
            return std::nullopt;
        };
    };
    // The last number of setCfNtFull is sent as a boolean that is true only above zero: 1 and 7
    // give true, 0 and -1 give false. The last argument of loadNativeFull and of showNativeFull is
    // not sent. setLog goes out under the name Initialize and differs from the plain call by its
    // boolean argument.
    const Row rows[] = {
        {"Initialize", v([&] { bridge.Initialize(); }), "Initialize", {}},
        {"setLog", v([&] { proxy->setLog(true); }), "Initialize", {B(true)}},
        {"setTestDevices", v([&] { bridge.setTestDevices("dev1,dev2"); }), "setTestDevices", {S("dev1,dev2")}},
        {"loadOpenAd", v([&] { bridge.loadOpenAd("openad_default", "u1"); }), "loadOpenAd", {S("openad_default"), S("u1")}},
        {"showOpenAd", [&] { return std::optional<bool>(bridge.showOpenAd("openad_default")); }, "showOpenAd",
         {S("openad_default")}},
        {"setCfNtFull 1", v([&] { bridge.setCfNtFull(30, 105, 70, 2, 10, 1); }), "setCfNtFull",
         {I(30), I(105), I(70), I(2), I(10), B(true)}},
        {"setCfNtFull 7", v([&] { bridge.setCfNtFull(1, 2, 3, 4, 5, 7); }), "setCfNtFull",
         {I(1), I(2), I(3), I(4), I(5), B(true)}},
        {"setCfNtFull 0", v([&] { bridge.setCfNtFull(1, 2, 3, 4, 5, 0); }), "setCfNtFull",
         {I(1), I(2), I(3), I(4), I(5), B(false)}},
        {"setCfNtFull -1", v([&] { bridge.setCfNtFull(1, 2, 3, 4, 5, -1); }), "setCfNtFull",
         {I(1), I(2), I(3), I(4), I(5), B(false)}},
        {"loadNativeFull", v([&] { bridge.loadNativeFull("full_default", "u2", 1); }), "loadNativeFull",
         {S("full_default"), S("u2")}},
        {"showNativeFull", [&] { return std::optional<bool>(bridge.showNativeFull("full_default", 5, 2, true)); },
         "showNativeFull", {S("full_default"), I(5), I(2)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Without this the calls of earlier rows, and of the bridge's own setup, would be counted
        // again.
        w.java.clearCalls();
        const std::optional<bool> answer = row.run();
        const auto calls = w.controllerCalls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].member, row.method);
        EXPECT_EQ(calls[0].args, row.args) << calls[0].describe();
        if (answer) {
            EXPECT_TRUE(*answer);  // what Java answered
        }
    }
    // Still just the controller: the commands leave no Java references behind.
    EXPECT_EQ(w.java.liveReferences(), 1u);
}

// Format code 7 leads to the open-ad events and 3 to the native-full events; the same Java method
// serves both.
TEST(AdsMaxMyBridge, CallbacksAreRoutedByFormatCode) {
    MaxWorld w;
    w.add("bridge");
    Recorder recorder;
    auto subs = subscribeAll(recorder);
    struct Row {
        const char* method;
        int typeAds;
        JavaArgs rest;  // the arguments after typeAds
        std::vector<Received> expected;
    };
    // The three argument shapes that follow typeAds: plain, with one text, and the paid event with
    // its four texts and a value.
    const JavaArgs ad = {S("pl"), S("id")};
    const JavaArgs text = {S("pl"), S("id"), S("txt")};
    const JavaArgs paid = {S("pl"), S("id"), S("net"), S("fmt"), S("adPl"), S("netPl"), D(0.25)};
    // Must match the text the paid hook builds, here "net|fmt|adPl|netPl|0.250000".
    const std::string paidExtra = "net|fmt|adPl|netPl|" + std::to_string(0.25);
    // Builds the expected list for a row that raises a single event; extra stays empty for events
    // that carry no text.
    auto one = [](const char* event, std::string extra = {}) {
        return std::vector<Received>{{event, "pl", "id", std::move(extra), {}}};
    };
    // Each callback appears once per format code. onRewarded and onDesTroyAd are accepted without
    // an error but raise nothing, so their expected lists are empty.
    const std::vector<Row> rows = {
        {"onLoaded", 7, text, one("onOpenAdLoaded", "txt")},
        {"onLoaded", 3, text, one("onNativeFullLoaded", "txt")},
        {"onLoadFail", 7, text, one("onOpenAdLoadFail", "txt")},
        {"onLoadFail", 3, text, one("onNativeFullLoadFail", "txt")},
        {"onShowFail", 7, text, one("onOpenAdFailedToShow", "txt")},
        {"onShowFail", 3, text, one("onNativeFullFailedToShow", "txt")},
        {"onShowed", 7, ad, one("onOpenAdShowed")},
        {"onShowed", 3, ad, one("onNativeFullShowed")},
        {"onImpresstion", 7, ad, one("onOpenAdImpresstion")},
        {"onImpresstion", 3, ad, one("onNativeFullImpresstion")},
        {"onClick", 7, ad, one("onOpenAdClick")},
        {"onClick", 3, ad, one("onNativeFullClick")},
        {"onDismissed", 7, ad, one("onOpenAdDismissed")},
        {"onDismissed", 3, ad, one("onNativeFullDismissed")},
        {"onPaidEvent", 7, paid, one("onOpenAdPaid", paidExtra)},
        {"onPaidEvent", 3, paid, one("onNativeFullPaid", paidExtra)},
        {"onRewarded", 7, ad, {}},
        {"onRewarded", 3, ad, {}},
        {"onDesTroyAd", 7, ad, {}},
        {"onDesTroyAd", 3, ad, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.method) + " " + std::to_string(row.typeAds));
        // The format code goes in front of the shared arguments, so the first row fires (7, "pl",
        // "id", "txt").
        JavaArgs args = {I(row.typeAds)};
        args.insert(args.end(), row.rest.begin(), row.rest.end());
        // The listener answers Java with null. Calling get() also makes sure the callback has
        // finished before the world is stepped.
        EXPECT_TRUE(android::isNull(w.java.fire(kListener, row.method, args).get()));
        // Apart from clicks, events wait in the queue until the main thread runs it.
        w.world.step();
        // take() also empties the recorder, so each row starts clean.
        EXPECT_EQ(recorder.take(), row.expected);
    }
    // Other format codes are ignored, whatever the callback.
    for (int code : {0, 1, 2, 4, 5, 6, 8, 10, -1}) {
        SCOPED_TRACE(code);
        // Arguments are well formed here, so the code alone is the reason for dropping the call.
        for (const char* method : {"onLoaded", "onLoadFail", "onShowFail"})
            w.java.fire(kListener, method, {I(code), S("pl"), S("id"), S("x")}).get();
        for (const char* method : {"onShowed", "onImpresstion", "onClick", "onDismissed"})
            w.java.fire(kListener, method, {I(code), S("pl"), S("id")}).get();
        w.java.fire(kListener, "onPaidEvent", {I(code), S("pl"), S("id"), S("n"), S("f"), S("a"), S("b"), D(1.0)}).get();
        // Step before checking, or an event queued by mistake would go unnoticed.
        w.world.step();
        EXPECT_TRUE(recorder.take().empty());
    }
}

// Malformed arguments and failing handlers must not surface in Java as exceptions; a method the
// listener does not have must.
TEST(AdsMaxMyBridge, OddCallbacksAreIgnoredAndNothingIsThrownBackToJavaButAnUnknownMethod) {
    MaxWorld w;
    w.add("bridge");
    Recorder recorder;
    auto subs = subscribeAll(recorder);
    // Each entry breaks one expectation of onLoaded, which takes an integer and three strings.
    const JavaArgs odd[] = {
        {},                                       // no typeAds
        {S("7"), S("pl"), S("id"), S("net")},     // typeAds not an integer
        {I(7), I(1), S("id"), S("net")},          // placement not a String
        {I(7), S("pl"), S("id")},                 // too few
    };
    // get() hands over whatever the listener threw, so EXPECT_NO_THROW really covers the callback
    // and not just the act of firing it.
    for (const JavaArgs& args : odd) EXPECT_NO_THROW(w.java.fire(kListener, "onLoaded", args).get());
    EXPECT_NO_THROW(w.java.fire(kListener, "onPaidEvent", {I(3), S("pl"), S("id"), S("n"), S("f"), S("a"), S("b"), S("x")}).get());
    // A null String reads as "".
    w.java.fire(kListener, "onLoaded", {I(7), S("pl"), android::JavaNull{}, S("net")}).get();
    w.world.step();
    // One event only: the malformed calls raised nothing, and the null id arrived as an empty
    // string.
    EXPECT_EQ(recorder.take(), (std::vector<Received>{{"onOpenAdLoaded", "pl", "", "net", {}}}));
    // Four malformed onLoaded calls leave two such lines, so not every dropped call is logged with
    // this message.
    EXPECT_EQ(w.world.log().containing("AdsMaxMyAndroid onLoaded ignored: unexpected arguments").size(), 2u);
    EXPECT_EQ(w.world.log().containing("AdsMaxMyAndroid onPaidEvent ignored: unexpected arguments").size(), 1u);

    // The bridge has an onNativeFullFinishShow event, but the listener has no onFinishShow method,
    // so Java gets a no-such-method error even with valid arguments.
    try {
        w.java.fire(kListener, "onFinishShow", {I(7), S("pl"), S("id")}).get();
        ADD_FAILURE() << "an unknown method must raise";
    } catch (const android::JavaException& e) {
        EXPECT_NE(std::string(e.what()).find(android::java_errors::kNoSuchMethod), std::string::npos) << e.what();
    }

    // A handler that throws stays on the native side.
    auto boom = AdsMaxMyBridge::onOpenAdClick().subscribe(
        [](const std::string&, const std::string&) { throw std::runtime_error("handler broke"); });
    // Clicks skip the queue, so the handler throws inside the Java call itself. The listener has
    // to catch it there, and the log line appears without a step.
    EXPECT_NO_THROW(w.java.fire(kListener, "onClick", {I(7), S("pl"), S("id")}).get());
    EXPECT_TRUE(w.world.log().contains("AdsMaxMyAndroid onClick failed: handler broke"));
}

// Subscribers matter twice: when the callback arrives, to decide whether to queue it, and when the
// queue runs, to decide who is called.
TEST(AdsMaxMyBridge, NothingIsQueuedWithoutSubscribersAndARemovedSubscriberIsNotCalled) {
    MaxWorld w;
    w.add("bridge");
    w.java.fire(kListener, "onLoaded", {I(7), S("pl"), S("id"), S("net")}).get();
    w.java.fire(kListener, "onShowed", {I(3), S("pl"), S("id")}).get();
    // The queue object exists in this world, so zero means the callbacks were dropped for lack of
    // subscribers.
    EXPECT_EQ(mygame::sdk::AdsProcessCB::pendingCount(), 0u);

    Recorder recorder;
    // Kept in an optional so that reset() can end the subscription in the middle of the test.
    auto sub = std::make_optional(AdsMaxMyBridge::onOpenAdLoaded().subscribe(
        [&](const std::string& p, const std::string& id, const std::string& n) { recorder.add("loaded", p, id, n); }));
    w.java.fire(kListener, "onLoaded", {I(7), S("pl"), S("id"), S("net")}).get();
    EXPECT_EQ(mygame::sdk::AdsProcessCB::pendingCount(), 1u);
    EXPECT_TRUE(recorder.take().empty());  // not on the Java thread
    // Removed after the event was queued but before it is delivered; the pending entry must then
    // find nobody to call.
    sub.reset();
    w.world.step();
    EXPECT_TRUE(recorder.take().empty());
}

// Java may hold a listener longer than its bridge lives, so a proxy must not deliver once its
// bridge is gone, even if another bridge has registered since.
TEST(AdsMaxMyBridge, AProxyDeliversOnlyForTheBridgeThatMadeIt) {
    MaxWorld w;
    auto& first = w.add("first");
    // Taken before the bridge goes, so that the test can still call the old proxy afterwards.
    const auto oldProxy = w.java.proxies(kListener).at(0);
    Recorder recorder;
    auto subs = subscribeAll(recorder);

    engine::destroy(first.gameObject());
    // The destruction is completed by the step; Instance is checked after it.
    w.world.step();
    EXPECT_EQ(AdsMaxMyBridge::Instance(), nullptr);
    // onClick would run at once and onShowed would go through the queue, so both delivery routes
    // are tried on the dead proxy.
    android::invokeProxy(JavaValue(oldProxy), "onClick", {I(7), S("gone"), S("id")});
    android::invokeProxy(JavaValue(oldProxy), "onShowed", {I(3), S("gone"), S("id")});
    w.world.step();
    EXPECT_TRUE(recorder.take().empty());

    // A new bridge makes its own controller and proxy; the old proxy still reaches nothing.
    auto& next = w.add("next");
    EXPECT_EQ(AdsMaxMyBridge::Instance(), &next);
    EXPECT_EQ(w.made().size(), 2u);
    // The newest proxy is the last in the list.
    const auto newProxy = w.java.proxies(kListener).back();
    ASSERT_NE(newProxy, oldProxy);
    android::invokeProxy(JavaValue(oldProxy), "onLoaded", {I(7), S("old"), S("id"), S("net")});
    android::invokeProxy(JavaValue(newProxy), "onLoaded", {I(7), S("new"), S("id"), S("net")});
    w.world.step();
    // Both proxies sent the same event; only the placement "new" arrives.
    EXPECT_EQ(recorder.take(), (std::vector<Received>{{"onOpenAdLoaded", "new", "id", "net", {}}}));
}

TEST(AdsMaxMyBridge, WithoutAControllerTheCommandsDoNothing) {
    MaxWorld w;
    // Must come before the bridge is added, because the controller is constructed at that point.
    w.java.removeClass(kController);
    auto& bridge = w.add("bridge");
    // The bridge registers even though the construction failed; only adsMaxIF stays null.
    EXPECT_EQ(AdsMaxMyBridge::Instance(), &bridge);
    EXPECT_EQ(bridge.adsMaxIF, nullptr);
    Recorder recorder;
    auto subs = subscribeAll(recorder);
    bridge.Initialize();
    bridge.setCfNtFull(1, 2, 3, 4, 5, 6);
    bridge.loadOpenAd("openad_default", "u1");
    bridge.loadNativeFull("full_default", "u2", 0);
    EXPECT_FALSE(bridge.showOpenAd("openad_default"));
    EXPECT_FALSE(bridge.showNativeFull("full_default", 5, 0, false));
    w.world.step();
    EXPECT_TRUE(w.controllerCalls().empty());
    // A load without a controller raises no load-fail event, unlike a load whose Java call throws.
    EXPECT_TRUE(recorder.take().empty());
    EXPECT_EQ(w.world.log().containing("AdsMaxMyBridge: the MAX controller could not be created").size(), 1u);
    // The activity reference taken for the failed construction is released as well.
    EXPECT_EQ(w.java.liveReferences(), 0u);
}

// How a Java error is reported depends on the command: a show returns false, a load raises its
// load-fail event, and Initialize only logs.
TEST(AdsMaxMyBridge, AJavaErrorInACommandIsLoggedAndAnsweredAsAFailure) {
    MaxWorld w;
    auto& bridge = w.add("bridge");
    // The same exception is scripted for five commands, so its text can be looked for in both the
    // events and the log.
    const android::JavaException boom(android::java_errors::kRuntime, "boom");
    for (const char* m : {"Initialize", "showOpenAd", "showNativeFull", "loadOpenAd", "loadNativeFull"})
        w.java.fail(kController, m, boom);
    Recorder recorder;
    auto subs = subscribeAll(recorder);
    EXPECT_NO_THROW(bridge.Initialize());
    EXPECT_FALSE(bridge.showOpenAd("openad_default"));
    EXPECT_FALSE(bridge.showNativeFull("full_default", 5, 0, false));
    bridge.loadOpenAd("openad_default", "u1");
    bridge.loadNativeFull("full_default", "u2", 0);
    EXPECT_TRUE(recorder.take().empty());  // through the queue
    w.world.step();
    const std::string err = boom.what();
    // The load-fail events keep the order of the load calls and carry the exception's text as the
    // third argument. The failed shows add no event of their own.
    EXPECT_EQ(recorder.take(), (std::vector<Received>{{"onOpenAdLoadFail", "openad_default", "u1", err, {}},
                                                      {"onNativeFullLoadFail", "full_default", "u2", err, {}}}));
    for (const char* command : {"Initialize", "showOpenAd", "showNativeFull", "loadOpenAd", "loadNativeFull"})
        EXPECT_TRUE(w.world.log().contains(std::string("AdsMaxMyBridge ") + command + " failed: " + err)) << command;
}

// Shows which route depends on AdsProcessCB: onLoaded needs it, onClick does not.
TEST(AdsMaxMyBridge, WithoutTheQueueACallbackIsLoggedAndDroppedButAClickStillRuns) {
    MaxWorld w(/*withQueue=*/false);
    w.add("bridge");
    Recorder recorder;
    auto subs = subscribeAll(recorder);
    // The loss is logged on the native side; Java sees a normal return.
    EXPECT_NO_THROW(w.java.fire(kListener, "onLoaded", {I(7), S("pl"), S("id"), S("net")}).get());
    EXPECT_NO_THROW(w.java.fire(kListener, "onClick", {I(3), S("pl"), S("id")}).get());
    w.world.step();
    const auto got = recorder.take();
    // Just the click was delivered, and the single log line below accounts for the lost onLoaded.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].event, "onNativeFullClick");
    EXPECT_EQ(w.world.log().containing("AdsMaxMyBridge: a callback is lost: ").size(), 1u);
}

}  // namespace
