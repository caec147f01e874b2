// The Java bridge surface: how values cross it, how failures surface, and that every reference a call
// takes is given back, whether the call succeeds or fails.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/android/Java.h"
#include "platform/android/host/HostRuntime.h"
#include "tests/support/ScriptedJava.h"

namespace {

using android::JavaClass;
using android::JavaException;
using android::JavaObject;
using android::JavaType;
using android::JavaValue;
using testing_support::JavaCallKind;
using testing_support::ScriptedJava;

// Sends values, objects and failures through JavaObject and JavaClass into test runtimes and
// checks what comes back and how many references stay alive. The fixture tests script answers or
// errors per class and method on ScriptedJava, make the call, then inspect the recorded call or
// the live count. The JavaBridgeRuntime tests manage the installed runtime themselves, because
// they need a badly behaved one, none at all, or a second one.
constexpr const char* kEcho = "test.Echo";

class JavaBridge : public ::testing::Test {
protected:
    JavaBridge() {
        // The echo method answers its first argument, so every type goes to Java and back.
        java.answerWith(kEcho, "echo", [](const testing_support::JavaCall& call) { return call.args.at(0); });
    }

    // Sends `value` through echo and reads the answer as R; checks the Java type the argument had.
    template <typename R, typename A>
    R echo(A&& value, JavaType expectedType) {
        // Released when the helper returns, so a caller that counts references sees only its own
        // objects and the answer.
        JavaObject echo(kEcho);
        R answer = echo.call<R>("echo", std::forward<A>(value));
        const auto last = java.calls().back();
        // The same type is required of the argument sent and of the result asked for, so an
        // int64_t sent as an Int would fail even where the value happened to survive.
        EXPECT_EQ(android::typeOf(last.args.at(0)), expectedType) << last.describe();
        EXPECT_EQ(last.resultType, expectedType) << last.describe();
        return answer;
    }

    // Constructing it installs its runtime, so it is ready when the fixture's constructor body
    // scripts the echo method.
    ScriptedJava java;
};

TEST_F(JavaBridge, ValuesKeepTheirJavaTypeBothWays) {
    EXPECT_TRUE(echo<bool>(true, JavaType::Boolean));
    EXPECT_EQ(echo<int32_t>(std::numeric_limits<int32_t>::min(), JavaType::Int), std::numeric_limits<int32_t>::min());
    // 1 << 40 does not fit in 32 bits, so a narrowing anywhere on the way would change the value.
    EXPECT_EQ(echo<int64_t>(int64_t{1} << 40, JavaType::Long), int64_t{1} << 40);
    EXPECT_EQ(echo<float>(1.5f, JavaType::Float), 1.5f);
    EXPECT_EQ(echo<double>(-2.25, JavaType::Double), -2.25);
    // Ends in a four-byte UTF-8 sequence. Java's modified UTF-8 writes such characters, and the
    // NUL of the next case, differently from standard UTF-8, so a missing conversion would show.
    EXPECT_EQ(echo<std::string>("ünïcode \xF0\x9F\x8E\xB5", JavaType::String), "ünïcode \xF0\x9F\x8E\xB5");
    // The length is explicit (4 + 1 + 3 = 8) because a std::string built from the literal alone
    // would stop at the NUL.
    EXPECT_EQ(echo<std::string>(std::string("with\0nul", 8), JavaType::String), std::string("with\0nul", 8));

    // An object comes back as the same Java object, under a reference of its own.
    JavaObject original("test.Thing");
    JavaObject back = echo<JavaObject>(original, JavaType::Object);
    EXPECT_EQ(back.instance(), original.instance());
    // One for `original` and one for `back`; the copy passed as an argument leaves none behind.
    EXPECT_EQ(java.liveReferences(), 2u);

    // Null: a null object stays null; a null String reads as the empty text.
    EXPECT_TRUE(echo<JavaObject>(nullptr, JavaType::Object).isNull());
    // An empty JavaValue is accepted as the answer to a String call, so null is not treated as a
    // type mismatch.
    java.answer(kEcho, "nothing", JavaValue{});
    EXPECT_EQ(JavaObject(kEcho).call<std::string>("nothing"), "");
}

// ScriptedJava accepts class and method names it was never told about and answers zero, false,
// empty text or a null object. A misspelled name in a test therefore gives a default and not an
// error.
TEST_F(JavaBridge, UnscriptedCallsAnswerTheDefaultOfTheirType) {
    JavaObject plain("test.Plain");
    EXPECT_FALSE(plain.call<bool>("flag"));
    EXPECT_EQ(plain.call<int32_t>("count"), 0);
    EXPECT_EQ(plain.call<int64_t>("time"), 0);
    EXPECT_EQ(plain.call<std::string>("name"), "");
    EXPECT_TRUE(plain.call<JavaObject>("child").isNull());
    EXPECT_EQ(JavaClass("test.Plain").getStatic<int32_t>("LIMIT"), 0);
}

TEST_F(JavaBridge, AnAnswerOfAnotherTypeThanAskedIsAnError) {
    java.answer(kEcho, "text", std::string("seven"));
    JavaObject echo(kEcho);
    try {
        echo.call<int32_t>("text");
        FAIL() << "an int call took a String answer";
    } catch (const JavaException& e) {
        // The same error class as the host runtime gives when a result is asked for as another
        // type.
        EXPECT_EQ(e.javaClass(), "java.lang.NoSuchMethodError") << e.what();
    }
}

TEST_F(JavaBridge, ReferencesTakenForACallAreReleasedWhetherItSucceedsOrFails) {
    struct Listener final : android::JavaProxy {
        Listener() : JavaProxy("test.Listener") {}
        JavaValue invoke(const std::string&, const android::JavaArgs&) override { return {}; }
    } listener;

    size_t liveDuringCall = 0;
    // The count is taken inside the handler because the proxy's reference exists only while the
    // call runs; afterwards it could no longer be seen.
    java.answerWith("test.Service", "register", [&](const testing_support::JavaCall&) {
        liveDuringCall = java.liveReferences();
        return JavaValue{};
    });
    // A scripted failure stays in place: the three `broken` calls below all throw from this one
    // line.
    java.fail("test.Service", "broken", JavaException("java.lang.RuntimeException", "boom"));
    {
        JavaObject activity = android::currentActivity();
        JavaObject service("test.Service");
        service.call<void>("register", activity, listener);
        // activity + service + the proxy's reference for the call
        EXPECT_EQ(liveDuringCall, 3u);
        EXPECT_EQ(java.liveReferences(), 2u);

        // The proxy again needs a reference for the call, and this time it must be given back
        // while the exception unwinds.
        EXPECT_THROW(service.call<void>("broken", activity, listener), JavaException);
        EXPECT_EQ(java.liveReferences(), 2u);
        // Calls that expect a number or an object must clean up in the same way when no result
        // arrives.
        EXPECT_THROW(service.call<int32_t>("broken"), JavaException);
        EXPECT_THROW(service.call<JavaObject>("broken"), JavaException);
        EXPECT_EQ(java.liveReferences(), 2u);
    }
    EXPECT_EQ(java.liveReferences(), 0u);

    // A result object is held by the JavaObject that answers it, and only while it lives.
    java.answer("test.Service", "make", java.makeObject("test.Product"));
    JavaObject service("test.Service");
    JavaObject product = service.call<JavaObject>("make");
    EXPECT_EQ(product.className(), "test.Product");
    EXPECT_EQ(java.liveReferences(), 2u);
    service.call<JavaObject>("make");  // a result nobody keeps
    EXPECT_EQ(java.liveReferences(), 2u);
    // Both objects would otherwise live to the end of the test and keep the count at 2 in the
    // check below.
    product.reset();
    service.reset();
    EXPECT_EQ(java.liveReferences(), 0u);
}

TEST_F(JavaBridge, AConstructorOrClassThatFailsLeavesNoReference) {
    // "<init>" is the JVM's name for a constructor, so this makes creating the object fail while
    // the class itself still exists.
    java.fail("test.Broken", "<init>", JavaException("java.lang.IllegalStateException", "not now"));
    // Needed because unknown names are otherwise accepted; once removed, the class fails for
    // object creation and for static access alike.
    java.removeClass("test.Gone");
    EXPECT_THROW(JavaObject("test.Broken"), JavaException);
    EXPECT_THROW(JavaObject("test.Gone"), JavaException);
    EXPECT_THROW(JavaClass("test.Gone"), JavaException);
    EXPECT_EQ(java.liveReferences(), 0u);
}

// A runtime that answers a String to everything, whatever the call asks for.
class SloppyRuntime final : public android::JavaRuntime {
public:
    android::JavaInstancePtr findClass(const std::string& name) override {
        return std::make_shared<android::ClassInstance>(name);
    }
    android::JavaInstancePtr newObject(const std::string& className, const android::JavaArgs&) override {
        return std::make_shared<android::JavaInstance>(className);
    }
    // The requested type is ignored, so noticing the mismatch is left entirely to the bridge.
    JavaValue callMethod(const android::JavaInstancePtr&, const std::string&, const android::JavaArgs&,
                         JavaType) override {
        return std::string("sloppy");
    }
    JavaValue callStatic(const std::string&, const std::string&, const android::JavaArgs&, JavaType) override {
        return std::string("sloppy");
    }
    JavaValue getStaticField(const std::string&, const std::string&, JavaType) override { return std::string("sloppy"); }
    android::JavaInstancePtr currentActivity() override { return std::make_shared<android::JavaInstance>("a.Activity"); }
};

// The runtime here never throws, so the ClassCastException must come from the bridge's own check
// of the answer. With ScriptedJava a mismatch is reported as NoSuchMethodError instead.
TEST(JavaBridgeRuntime, ARuntimeAnsweringAnotherTypeThanAskedIsCaught) {
    auto sloppy = std::make_shared<SloppyRuntime>();
    auto installed = android::JavaRuntime::install(sloppy);
    auto expectCast = [](auto&& fn) {
        try {
            fn();
            ADD_FAILURE() << "a String answer was taken for another type";
        } catch (const JavaException& e) {
            EXPECT_EQ(e.javaClass(), "java.lang.ClassCastException") << e.what();
        }
    };
    {
        // Creation succeeds because newObject returns a proper instance; only the calls made on it
        // answer the wrong type.
        JavaObject object("test.Any");
        expectCast([&] { object.call<int32_t>("count"); });
        expectCast([&] { object.call<JavaObject>("child"); });
        expectCast([&] { JavaClass("test.Any").getStatic<bool>("FLAG"); });
        EXPECT_EQ(object.call<std::string>("name"), "sloppy");
        object.call<void>("run");  // a void call ignores what comes back
    }
    // Asked after the block has released `object`, so what remains could only have leaked from the
    // failed casts.
    EXPECT_EQ(sloppy->liveReferenceCount(), 0u);
}

TEST(JavaBridgeRuntime, WithNoRuntimeInstalledEveryEntryFails) {
    // An ASSERT, since with a runtime left over from another test the calls below would reach it
    // and prove nothing.
    ASSERT_EQ(android::JavaRuntime::current(), nullptr);
    auto expectNoRuntime = [](auto&& fn) {
        try {
            fn();
            ADD_FAILURE() << "no error without a runtime";
        } catch (const JavaException& e) {
            EXPECT_STREQ(e.what(), "no Java runtime");
            EXPECT_EQ(e.javaClass(), "");
        }
    };
    expectNoRuntime([] { JavaObject("mygame.plugin.util.GameUtil"); });
    expectNoRuntime([] { JavaClass("android.os.Build$VERSION"); });
    expectNoRuntime([] { android::currentActivity(); });
}

TEST(JavaBridgeRuntime, OneRuntimeAtATime) {
    ScriptedJava java;
    // Creating a runtime beside the installed one is allowed; only installing it is refused.
    auto second = android::host::HostRuntime::create();
    EXPECT_THROW((void)android::JavaRuntime::install(second), std::logic_error);
    // The refused install must leave the first runtime in place, not replace or remove it.
    EXPECT_EQ(android::JavaRuntime::current(), java.runtime());
}

}  // namespace
