#pragma once
// A scripted Java runtime for tests. It installs itself while it lives, accepts every class and method,
// keeps an ordered log of what native code asked of Java (objects made, instance and static calls,
// static fields, activity reads) with the typed arguments and the result, answers what it is told to
// (or the type's default: void, false, 0, "" or null) and throws what it is told to. Proxies native
// code passes to Java are kept, and their interface methods can be called from a real std::thread.
//
//   testing_support::ScriptedJava java;
//   java.answer("mygame.plugin.util.GameUtil", "getLanguageCode", std::string("vi"));
//   ... code under test ...
//   EXPECT_EQ(java.calls().back().method, "getLanguageCode");
//   EXPECT_EQ(java.liveReferences(), 0u);
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/android/Java.h"

namespace testing_support {

enum class JavaCallKind { New, Call, Static, Field, Activity };
// "new", "call", "static", "field", "activity".
const char* toString(JavaCallKind kind);

struct JavaCall {
    JavaCallKind kind = JavaCallKind::Call;
    std::string className;  // the class made, called or read; for a call, the object's class
    std::string member;     // the method or field; "<init>" for new; empty for an activity read
    android::JavaArgs args;
    android::JavaInstancePtr object;  // new: the object made; call: the object called; activity: the activity
    android::JavaType resultType = android::JavaType::Void;
    android::JavaValue result;  // what Java answered
    std::string thrown;         // the what() of the JavaException Java threw; empty when it answered
    std::thread::id thread;

    // e.g. static mygame.plugin.util.GameUtil.pushNoti(android.app.Activity@3, "t", "m", 3600) -> 7
    std::string describe() const;
};

class ScriptedJava {
public:
    using Responder = std::function<android::JavaValue(const JavaCall&)>;

    // Installs the runtime; throws std::logic_error when another runtime is installed.
    ScriptedJava();
    // Joins the callback threads, then uninstalls.
    ~ScriptedJava();
    ScriptedJava(const ScriptedJava&) = delete;
    ScriptedJava& operator=(const ScriptedJava&) = delete;

    // Scripting, by class and member ("<init>" for the constructors). The latest word for a member wins.
    // An answer must have the type the call asks for, or the call fails with java.lang.NoSuchMethodError.
    void answer(const std::string& className, const std::string& member, android::JavaValue value);
    void answerWith(const std::string& className, const std::string& member, Responder responder);
    void fail(const std::string& className, const std::string& member, android::JavaException error);
    // Every use of the class raises java.lang.ClassNotFoundException.
    void removeClass(const std::string& className);

    // The activity every activity read answers.
    android::JavaInstancePtr activity() const;
    // A new object of `className`, to answer with.
    android::JavaInstancePtr makeObject(const std::string& className) const;

    std::vector<JavaCall> calls() const;
    void clearCalls();
    // Live entries of the reference table.
    size_t liveReferences() const;
    const std::shared_ptr<android::JavaRuntime>& runtime() const;

    // The Java-side objects of the proxies passed to Java for `interfaceName`, oldest first.
    std::vector<android::JavaInstancePtr> proxies(const std::string& interfaceName) const;
    // Calls `method` of the last proxy passed for `interfaceName` (or of `proxy`) on a new std::thread.
    // The future holds what invoke() answered or the JavaException it raised.
    std::future<android::JavaValue> fire(const std::string& interfaceName, const std::string& method,
                                         android::JavaArgs args);
    std::future<android::JavaValue> fire(android::JavaInstancePtr proxy, const std::string& method,
                                         android::JavaArgs args);
    // Joins every callback thread started so far.
    void joinCallbacks();

private:
    class Runtime;
    std::shared_ptr<Runtime> runtime_;
    std::shared_ptr<android::JavaRuntime> base_;
    android::JavaRuntime::Installation installation_;
};

}  // namespace testing_support
