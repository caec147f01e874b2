// The device utility bridge against a scripted Java side: which class and method each operation
// calls, with which typed arguments in which order, how the answer is converted, and that failures
// reach the caller with every reference released.
#include "sdk/core/GameHelperAndroid.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/android/Java.h"
#include "sdk/core/DeviceUtilClient.h"
#include "tests/support/ScriptedJava.h"
#include "tests/support/TestWorld.h"

namespace {

using android::JavaArgs;
using android::JavaException;
using android::JavaType;
using android::JavaValue;
using mygame::sdk::DeviceUtilClient;
using mygame::sdk::GameHelperAndroid;
using testing_support::JavaCall;
using testing_support::JavaCallKind;
using testing_support::ScriptedJava;

constexpr const char* kGameUtil = "mygame.plugin.util.GameUtil";
constexpr const char* kTimeUtil = "mygame.plugin.util.TimeUtil";

// One row of the table that drives the tests below: how to run an operation, the Java call it has
// to make and the answer it has to give back.
struct Operation {
    const char* name;
    std::function<JavaValue()> run;  // the operation; its converted answer (null for void)
    const char* javaClass;
    const char* javaMethod;
    // When true, the activity is fetched first and passed as the first Java argument, ahead of
    // args.
    bool takesActivity;
    JavaArgs args;         // the Java arguments after the activity
    JavaType resultType;   // as the Java method returns it
    JavaValue javaAnswer;  // what Java answers
    JavaValue expected;    // what the operation answers
};

// Wraps an operation without an answer so that it fits Operation::run. The empty JavaValue it
// returns equals the {} given as expected in the void rows.
template <typename Fn>
std::function<JavaValue()> voidOp(Fn fn) {
    return [fn] {
        fn();
        return JavaValue{};
    };
}

const std::vector<Operation>& operations() {
    using S = std::string;
    // Numbers are written as int32_t or int64_t because a JavaValue compares its held type as well
    // as its value: 1536 as an int32_t does not equal 1536 as an int64_t. A changed width
    // therefore fails the test even if the number is right.
    static const std::vector<Operation> table = {
        {"getCountryCode", [] { return JavaValue(GameHelperAndroid::getCountryCode(true)); }, kGameUtil,
         "getCountryCode", true, {true}, JavaType::String, S("VN"), S("VN")},
        {"getDetectedCountryCode", [] { return JavaValue(GameHelperAndroid::getDetectedCountryCode()); }, kGameUtil,
         "getDetectedCountryCode", true, {}, JavaType::String, S("DE"), S("DE")},
        {"getLanguageCode", [] { return JavaValue(GameHelperAndroid::getLanguageCode()); }, kGameUtil,
         "getLanguageCode", true, {}, JavaType::String, S("vi"), S("vi")},
        {"getAdsIdentify", voidOp([] { GameHelperAndroid::getAdsIdentify(); }), kGameUtil, "getAdsIdentify", true, {},
         JavaType::Void, {}, {}},
        {"Vibrate", voidOp([] { GameHelperAndroid::Vibrate(70, 40); }), kGameUtil, "vibrate", true,
         {int32_t{70}, int32_t{40}}, JavaType::Void, {}, {}},
        {"setRemoveAds4OpenAds", voidOp([] { GameHelperAndroid::setRemoveAds4OpenAds(3); }), kGameUtil,
         "setRemoveAds4OpenAds", true, {int32_t{3}}, JavaType::Void, {}, {}},
        {"configAppOpenAd", voidOp([] { GameHelperAndroid::configAppOpenAd(1, 2, 3, 45, "ca-open"); }), kGameUtil,
         "configAppOpenAd", true, {int32_t{1}, int32_t{2}, int32_t{3}, int32_t{45}, S("ca-open")}, JavaType::Void,
         {}, {}},
        {"showAppOpenAd", voidOp([] { GameHelperAndroid::showAppOpenAd(true); }), kGameUtil, "showAppOpenAd", false,
         {true}, JavaType::Void, {}, {}},
        {"isOpenAdLoaded", [] { return JavaValue(GameHelperAndroid::isOpenAdLoaded()); }, kGameUtil, "isOpenAdLoaded",
         false, {}, JavaType::Boolean, true, true},
        {"setAllowShowOpen", voidOp([] { GameHelperAndroid::setAllowShowOpen(false); }), kGameUtil,
         "setAllowShowOpen", false, {false}, JavaType::Void, {}, {}},
        {"appReview", voidOp([] { GameHelperAndroid::appReview(); }), kGameUtil, "appReview", true, {},
         JavaType::Void, {}, {}},
        {"showCMP", voidOp([] { GameHelperAndroid::showCMP(true); }), kGameUtil, "ShowconsentCMP", true, {true},
         JavaType::Void, {}, {}},
        {"fixbugBanner", voidOp([] { GameHelperAndroid::fixbugBanner(); }), kGameUtil, "fixBannerBug", false, {},
         JavaType::Void, {}, {}},
        {"getFreeMem", [] { return JavaValue(GameHelperAndroid::getFreeMem()); }, kGameUtil, "getFreeMem", true, {},
         JavaType::Int, int32_t{1536}, int32_t{1536}},
        {"setupEnviromentNotify", voidOp([] { GameHelperAndroid::setupEnviromentNotify("host.Activity", "app_icon"); }),
         kGameUtil, "setupEnviromentNotify", true, {S("host.Activity"), S("app_icon")}, JavaType::Void, {}, {}},
        {"setupLocalNotifyNotify", voidOp([] { GameHelperAndroid::setupLocalNotifyNotify("[{\"id\":1}]"); }),
         kGameUtil, "setupPushNotify", true, {S("[{\"id\":1}]")}, JavaType::Void, {}, {}},
        // The delay goes last, after the texts.
        {"pushNotify", [] { return JavaValue(GameHelperAndroid::pushNotify(3600, "title", "msg")); }, kGameUtil,
         "pushNoti", true, {S("title"), S("msg"), int32_t{3600}}, JavaType::Int, int32_t{17}, int32_t{17}},
        {"cancelNoti", voidOp([] { GameHelperAndroid::cancelNoti("3,4"); }), kGameUtil, "cancelNoti", true,
         {S("3,4")}, JavaType::Void, {}, {}},
        {"switchFlash", voidOp([] { GameHelperAndroid::switchFlash(true); }), kGameUtil, "switchFlash", true, {true},
         JavaType::Void, {}, {}},
        {"ScreenInfo", voidOp([] { GameHelperAndroid::ScreenInfo(); }), kGameUtil, "ScreenInfo", true, {},
         JavaType::Void, {}, {}},
        {"CurrentTimeMilisReal", [] { return JavaValue(GameHelperAndroid::CurrentTimeMilisReal()); }, kTimeUtil,
         "getTimeLocal", true, {}, JavaType::Long, int64_t{1767225600123}, int64_t{1767225600123}},
    };
    // The table is built on the first call and shared by later ones, so the reference stays valid
    // and the rows must not be changed.
    return table;
}

// Runs every row and compares the whole recorded call list, so an extra Java call fails the test
// just as a wrong one does.
TEST(GameHelperAndroid, EachOperationIsOneStaticCallOnAFreshUtilityObject) {
    for (const auto& op : operations()) {
        SCOPED_TRACE(op.name);
        // A new Java side for each row starts with no recorded calls and no references, so the
        // indices and counts below belong to this operation alone.
        ScriptedJava java;
        if (op.resultType != JavaType::Void) java.answer(op.javaClass, op.javaMethod, op.javaAnswer);

        EXPECT_EQ(op.run(), op.expected);

        const auto calls = java.calls();
        std::vector<std::string> seen;
        for (const auto& c : calls) seen.push_back(c.describe());
        // Index of the object creation. getCountryCode records activity, new and static, so first
        // is 1 and three calls are expected; showAppOpenAd records only new and static, so first
        // is 0 and two are expected.
        const size_t first = op.takesActivity ? 1 : 0;
        // This has to be an ASSERT because the code below indexes calls up to first + 1. The
        // message lists the calls that were really made.
        ASSERT_EQ(calls.size(), first + 2) << ::testing::PrintToString(seen);
        if (op.takesActivity) {
            EXPECT_EQ(calls[0].kind, JavaCallKind::Activity);
        }
        const JavaCall& made = calls[first];
        EXPECT_EQ(made.kind, JavaCallKind::New);
        EXPECT_EQ(made.className, op.javaClass);
        // The utility object is made without arguments; the activity goes to the static method
        // instead.
        EXPECT_TRUE(made.args.empty()) << made.describe();
        const JavaCall& call = calls[first + 1];
        EXPECT_EQ(call.kind, JavaCallKind::Static);
        EXPECT_EQ(call.className, op.javaClass);
        EXPECT_EQ(call.member, op.javaMethod);
        JavaArgs expectedArgs;
        // Vibrate(70, 40), for example, has to arrive as the activity, 70, 40.
        if (op.takesActivity) expectedArgs.push_back(java.activity());
        expectedArgs.insert(expectedArgs.end(), op.args.begin(), op.args.end());
        EXPECT_EQ(call.args, expectedArgs) << call.describe();  // values and their Java types
        EXPECT_EQ(call.resultType, op.resultType) << call.describe();
        // The utility object made for the call must already have been given back when the
        // operation returns.
        EXPECT_EQ(java.liveReferences(), 0u);
    }
}

// Uses the same rows, but lets the Java method throw. The failure comes after the activity and the
// utility object have been obtained, which is the case where a reference could be left behind.
TEST(GameHelperAndroid, AJavaFailureReachesTheCallerAfterTheReferencesAreReleased) {
    for (const auto& op : operations()) {
        SCOPED_TRACE(op.name);
        ScriptedJava java;
        java.fail(op.javaClass, op.javaMethod, JavaException("java.lang.SecurityException", "denied"));
        try {
            op.run();
            // Reached only if the operation swallowed the exception. ADD_FAILURE does not leave
            // the test, so the remaining rows are still tried.
            ADD_FAILURE() << "no failure";
        } catch (const JavaException& e) {
            EXPECT_EQ(e.javaClass(), "java.lang.SecurityException");
            EXPECT_EQ(e.message(), "denied");
        }
        // Checked after the catch block, when unwinding has released what the operation held.
        EXPECT_EQ(java.liveReferences(), 0u);
    }
    // And a plugin that is not there at all.
    ScriptedJava java;
    // Here the class itself is missing, so the call fails without any method having been scripted
    // to throw.
    java.removeClass(kGameUtil);
    EXPECT_THROW(GameHelperAndroid::getLanguageCode(), JavaException);
    EXPECT_EQ(java.liveReferences(), 0u);
}

TEST(GameHelperAndroid, CheckPackageAppIsPresentAnswersFalseWithoutTouchingJava) {
    // No Java runtime exists yet, so the first answer has to come without one. The second is asked
    // with a scripted runtime in place, and the empty call list shows that it is not used then
    // either.
    ASSERT_EQ(android::JavaRuntime::current(), nullptr);
    EXPECT_FALSE(GameHelperAndroid::checkPackageAppIsPresent("com.facebook.katana"));
    ScriptedJava java;
    EXPECT_FALSE(GameHelperAndroid::checkPackageAppIsPresent("com.facebook.katana"));
    EXPECT_TRUE(java.calls().empty());
}

// A call as a line, objects by their class: static android.net.Uri.parse("u").
std::string shape(const JavaCall& call) {
    std::string out = std::string(testing_support::toString(call.kind)) + " " + call.className;
    if (!call.member.empty()) out += "." + call.member;
    // Reading a field or fetching the activity has no argument list, so the line ends without
    // brackets.
    if (call.kind == JavaCallKind::Field || call.kind == JavaCallKind::Activity) return out;
    out += "(";
    for (size_t i = 0; i < call.args.size(); ++i) {
        // Objects are printed by class name because two objects of one class have no other
        // readable difference. A null object pointer falls through to describe(), like the plain
        // values.
        const auto* object = std::get_if<android::JavaInstancePtr>(&call.args[i]);
        out += (i ? ", " : "") + (object && *object ? (*object)->className() : android::describe(call.args[i]));
    }
    return out + ")";
}

// Compares the full sequence of Java calls in order, then checks the identity of the started
// object separately, since the printed lines cannot show it.
TEST(GameHelperAndroid, ShareBuildsASendIntentAndStartsIt) {
    struct Case {
        const char* name;
        std::string url;
        bool chooser;
        std::vector<std::string> calls;
        std::vector<std::string> logLines;
    };
    // Both cases begin with these eight calls. The constants are read from Java first, and what
    // Java answers is passed on: the answer for ACTION_SEND is the argument of setAction.
    const std::vector<std::string> common = {
        "new android.content.Intent.<init>()",
        "field android.content.Intent.ACTION_SEND",
        "call android.content.Intent.setAction(\"android.intent.action.SEND\")",
        "call android.content.Intent.setType(\"text/plain\")",
        "field android.content.Intent.EXTRA_SUBJECT",
        "call android.content.Intent.putExtra(\"android.intent.extra.SUBJECT\", \"My mix\")",
        "field android.content.Intent.EXTRA_TEXT",
        "call android.content.Intent.putExtra(\"android.intent.extra.TEXT\", \"Listen\")",
    };
    // Appends to a copy, so common stays the same for the next case.
    auto with = [&](std::vector<std::string> tail) {
        auto all = common;
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    // The url adds the parse and EXTRA_STREAM calls, and the chooser adds createChooser. The
    // numbers are the progress lines in the order logged; 31 comes twice in the first case, so
    // repeats count as well.
    const std::vector<Case> cases = {
        {"url and chooser", "https://example.org/m/1", true,
         with({"static android.net.Uri.parse(\"https://example.org/m/1\")",
               "field android.content.Intent.EXTRA_STREAM",
               "call android.content.Intent.putExtra(\"android.intent.extra.STREAM\", android.net.Uri)",
               "activity android.app.Activity",
               "static android.content.Intent.createChooser(android.content.Intent, \"Share with\")",
               "call android.app.Activity.startActivity(android.content.Intent)"}),
         {"1", "2", "23", "24", "25", "3", "31", "4", "31"}},
        {"no url, no chooser", "", false,
         with({"activity android.app.Activity", "call android.app.Activity.startActivity(android.content.Intent)"}),
         {"1", "2", "23", "24", "25", "3", "4", "32"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::LogCapture log;
        ScriptedJava java;
        const std::pair<const char*, const char*> fields[] = {{"ACTION_SEND", "android.intent.action.SEND"},
                                                              {"EXTRA_SUBJECT", "android.intent.extra.SUBJECT"},
                                                              {"EXTRA_TEXT", "android.intent.extra.TEXT"},
                                                              {"EXTRA_STREAM", "android.intent.extra.STREAM"}};
        // These answers are the texts that appear in the expected putExtra and setAction lines.
        for (const auto& [field, value] : fields) java.answer("android.content.Intent", field, std::string(value));
        java.answer("android.net.Uri", "parse", java.makeObject("android.net.Uri"));
        // A separate object of the same class as the built intent. Both print as
        // android.content.Intent, so only comparing the objects tells which one was started.
        const auto picker = java.makeObject("android.content.Intent");
        java.answer("android.content.Intent", "createChooser", picker);

        // The path in the file list turns up in none of the expected calls, in either case.
        GameHelperAndroid::Share("Listen", "My mix", c.url, {"/unused/file.png"}, "text/plain", c.chooser,
                                 "Share with");

        const auto calls = java.calls();
        std::vector<std::string> shapes;
        for (const auto& call : calls) shapes.push_back(shape(call));
        EXPECT_EQ(shapes, c.calls);

        // The activity starts the chooser, or else the very intent that was built.
        ASSERT_FALSE(calls.empty());
        // The ASSERT above protects back() and front(), because a failed comparison of the shapes
        // does not stop the test.
        const JavaCall& start = calls.back();
        EXPECT_EQ(start.object, java.activity());
        // The first recorded call is the creation of the intent, so its object is the intent that
        // Share built.
        const JavaValue expectedTarget = c.chooser ? JavaValue(picker) : JavaValue(calls.front().object);
        EXPECT_EQ(start.args, JavaArgs{expectedTarget});

        std::vector<std::string> lines;
        for (const auto& line : log.containing("mysdk ShareAndroid ")) {
            // Cuts by length, which relies on the prefix standing at the start of the logged line.
            lines.push_back(line.substr(std::string("mysdk ShareAndroid ").size()));
        }
        EXPECT_EQ(lines, c.logLines);
        // The picker is still held by the test at this point, but only references taken by Share
        // count here.
        EXPECT_EQ(java.liveReferences(), 0u);
    }
}

// Follows one client through its life: what its constructor asks of Java, how later calls use the
// object it keeps, and what its destructor gives back.
TEST(DeviceUtilClient, MakesTheJavaClientWithTheActivityAndItselfAsListener) {
    testing_support::LogCapture log;
    ScriptedJava java;
    java.answer(DeviceUtilClient::DeviceUtilName, "getCountryCode", std::string("VN"));
    java.answer(DeviceUtilClient::DeviceUtilName, "getLanguageCode", std::string("vi"));
    {
        DeviceUtilClient client;
        auto calls = java.calls();
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].kind, JavaCallKind::Activity);
        EXPECT_EQ(calls[1].kind, JavaCallKind::New);
        EXPECT_EQ(calls[1].className, "mygame.plugin.util.DeviceUtil");
        // The order matters to the Java constructor: first the activity, then the client's own
        // Java-side object, through which the country code is pushed back.
        EXPECT_EQ(calls[1].args, (JavaArgs{java.activity(), client.javaInstance()}));
        EXPECT_TRUE(client.javaInstance()->isInstanceOf("mygame.plugin.util.IFGetCountry"));
        // The object made by the constructor is the one kept in deviceUtil, which the calls
        // further down are sent to.
        EXPECT_EQ(client.deviceUtil.instance(), calls[1].object);
        EXPECT_EQ(log.containing("mysdk: DeviceUtilClient "),
                  (std::vector<std::string>{"mysdk: DeviceUtilClient 1", "mysdk: DeviceUtilClient 2"}));

        // Drops the two construction calls, so index 0 below is the first method call.
        java.clearCalls();
        EXPECT_EQ(client.getCountryCode(true), "VN");
        EXPECT_EQ(client.getLanguageCode(), "vi");
        client.getAdsIdentify();
        calls = java.calls();
        ASSERT_EQ(calls.size(), 3u);
        for (const auto& call : calls) {
            EXPECT_EQ(call.kind, JavaCallKind::Call) << call.describe();
            // Unlike GameHelperAndroid, the client makes instance calls on its one kept object,
            // with no new object and no activity for each call.
            EXPECT_EQ(call.object, client.deviceUtil.instance()) << call.describe();
        }
        // Only the flag is passed, because the activity was already given to the constructor.
        EXPECT_EQ(calls[0].args, JavaArgs{true});
        EXPECT_EQ(calls[0].resultType, JavaType::String);
        EXPECT_EQ(calls[1].member, "getLanguageCode");
        EXPECT_EQ(calls[2].member, "getAdsIdentify");
        EXPECT_EQ(calls[2].resultType, JavaType::Void);
        EXPECT_EQ(java.liveReferences(), 1u);  // the DeviceUtil object
    }
    // The one reference held during the client's life is released by its destructor at the end of
    // the block.
    EXPECT_EQ(java.liveReferences(), 0u);
}

TEST(DeviceUtilClient, AConstructionFailureReachesTheCaller) {
    testing_support::LogCapture log;
    ScriptedJava java;
    // A constructor is scripted under the name <init>, so making the Java object fails, after the
    // activity has been fetched.
    java.fail(DeviceUtilClient::DeviceUtilName, "<init>", JavaException("java.lang.RuntimeException", "no SIM"));
    EXPECT_THROW(DeviceUtilClient client, JavaException);
    EXPECT_TRUE(log.contains("mysdk: DeviceUtilClient 1"));
    EXPECT_FALSE(log.contains("mysdk: DeviceUtilClient 2"));
    // A C++ object whose constructor throws never has its own destructor run, so zero here means
    // that unwinding alone released what had been taken.
    EXPECT_EQ(java.liveReferences(), 0u);
}

}  // namespace
