/*
 * Plays the Java side for native code: it logs what is asked, looks up a scripted responder by
 * class and member, and returns or throws accordingly. ScriptedJava is the handle a test holds; it
 * forwards to Runtime, which implements the interface native code calls. For a method call or
 * field read, begin logs it under a number, then answered works out the value and writes the
 * outcome back to that entry. Proxies seen among the arguments are kept, and fire calls them on
 * new threads, which must be joined before the runtime goes.
 */
#include "tests/support/ScriptedJava.h"

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>

namespace testing_support {

using android::JavaArgs;
using android::JavaException;
using android::JavaInstancePtr;
using android::JavaType;
using android::JavaValue;

const char* toString(JavaCallKind kind) {
    switch (kind) {
        case JavaCallKind::New: return "new";
        case JavaCallKind::Call: return "call";
        case JavaCallKind::Static: return "static";
        case JavaCallKind::Field: return "field";
        case JavaCallKind::Activity: return "activity";
    }
    return "?";
}

// A throw hides the result. New objects and activity reads show `object`, because `result` is not
// filled for them. A non-void call that is still being answered shows the initial `result`.
std::string JavaCall::describe() const {
    std::string out = std::string(toString(kind)) + " " + className;
    if (!member.empty()) out += "." + member;
    if (kind != JavaCallKind::Field && kind != JavaCallKind::Activity) out += android::describe(args);
    if (!thrown.empty()) return out + " threw " + thrown;
    if (kind == JavaCallKind::New || kind == JavaCallKind::Activity) return out + " -> " + (object ? object->describe() : "null");
    if (resultType == JavaType::Void) return out;
    return out + " -> " + android::describe(result);
}

namespace {

// Null passes for void, object and string but not for the other types, which must match exactly,
// without conversion: a string scripted for a boolean method is refused.
bool fitsType(const JavaValue& value, JavaType type) {
    switch (type) {
        case JavaType::Void: return android::isNull(value);
        case JavaType::Object: return android::isNull(value) || std::holds_alternative<JavaInstancePtr>(value);
        case JavaType::String: return android::isNull(value) || std::holds_alternative<std::string>(value);
        default: return !android::isNull(value) && android::typeOf(value) == type;
    }
}

}  // namespace

// mutex_ guards the scripts, the removed names, the log, the proxies and the threads. It is
// released before a responder or a proxy method runs, so both may call Java again; holding it
// there would deadlock.
class ScriptedJava::Runtime final : public android::JavaRuntime {
public:
    Runtime()
        : activity_(std::make_shared<android::JavaInstance>("android.app.Activity",
                                                            std::vector<std::string>{"android.content.Context"})) {}

    ~Runtime() override { joinCallbacks(); }

    // Scripting.
    void script(const std::string& className, const std::string& member, Responder responder) {
        std::lock_guard<std::mutex> lock(mutex_);
        scripts_[{className, member}] = std::move(responder);
    }
    void removeClass(const std::string& className) {
        std::lock_guard<std::mutex> lock(mutex_);
        removed_.insert(className);
    }

    const JavaInstancePtr& activity() const { return activity_; }

    std::vector<JavaCall> calls() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return log_;
    }
    // Numbers keep rising across a clear. After calls 0 to 4, firstSeq_ becomes 5: a late result
    // for call 4 is dropped instead of landing in a newer entry, and the next call, 5, sits at
    // log_[0]. Scripts and proxies are kept.
    void clearCalls() {
        std::lock_guard<std::mutex> lock(mutex_);
        log_.clear();
        firstSeq_ = nextSeq_;
    }
    std::vector<JavaInstancePtr> proxies(const std::string& interfaceName) const {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<JavaInstancePtr> out;
        for (const auto& p : proxies_)
            if (p->isInstanceOf(interfaceName)) out.push_back(p);
        return out;
    }

    // The future is taken before the promise moves into the thread. Whatever the method throws is
    // stored in that future, since an exception leaving a std::thread function would end the
    // process.
    std::future<JavaValue> fire(JavaInstancePtr proxy, std::string method, JavaArgs args) {
        std::promise<JavaValue> promise;
        auto future = promise.get_future();
        std::thread thread([proxy = std::move(proxy), method = std::move(method), args = std::move(args),
                            promise = std::move(promise)]() mutable {
            try {
                promise.set_value(android::invokeProxy(JavaValue(proxy), method, args));
            } catch (...) {
                promise.set_exception(std::current_exception());
            }
        });
        std::lock_guard<std::mutex> lock(mutex_);
        threads_.push_back(std::move(thread));
        return future;
    }

    // The list is swapped out first and joined without the lock, because a running callback may
    // need mutex_ to finish. Threads started after the swap are left for the next join. Must not
    // be called from a callback thread, which cannot join itself.
    void joinCallbacks() {
        std::vector<std::thread> threads;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            threads.swap(threads_);
        }
        for (auto& t : threads)
            if (t.joinable()) t.join();
    }

    // JavaRuntime.
    JavaInstancePtr findClass(const std::string& name) override {
        requireClass(name);
        return std::make_shared<android::ClassInstance>(name);
    }

    // Logged before the checks, so a failed construction appears too, with `thrown` set. A
    // responder for "<init>" sees a null `object`, as the instance is made only after it returns.
    JavaInstancePtr newObject(const std::string& className, const JavaArgs& args) override {
        const uint64_t seq = begin(JavaCallKind::New, className, "<init>", args, JavaType::Object, nullptr);
        try {
            requireClass(className);
            if (auto responder = find(className, "<init>")) (*responder)(entry(seq));  // only its exception counts
            auto made = std::make_shared<android::JavaInstance>(className);
            update(seq, [&](JavaCall& c) { c.object = made; });
            return made;
        } catch (const JavaException& e) {
            failed(seq, e);
            throw;
        }
    }

    JavaValue callMethod(const JavaInstancePtr& self, const std::string& method, const JavaArgs& args,
                         JavaType result) override {
        // Scripts are found by the object's own class name, so one registered under a base class
        // or interface is not used. `self` must not be null.
        return answered(begin(JavaCallKind::Call, self->className(), method, args, result, self));
    }

    JavaValue callStatic(const std::string& className, const std::string& method, const JavaArgs& args,
                         JavaType result) override {
        return answered(begin(JavaCallKind::Static, className, method, args, result, nullptr));
    }

    JavaValue getStaticField(const std::string& className, const std::string& field, JavaType type) override {
        // Fields share the script table with methods: one script serves both when class and name
        // are the same.
        return answered(begin(JavaCallKind::Field, className, field, {}, type, nullptr));
    }

    JavaInstancePtr currentActivity() override {
        // Logged only: neither scripts nor removeClass affect an activity read.
        begin(JavaCallKind::Activity, activity_->className(), "", {}, JavaType::Object, activity_);
        return activity_;
    }

private:
    using Key = std::pair<std::string, std::string>;

    void requireClass(const std::string& className) const {
        std::lock_guard<std::mutex> lock(mutex_);
        if (removed_.count(className)) throw JavaException(android::java_errors::kClassNotFound, className);
    }

    // Answers a copy, so a responder can run unlocked and even replace its own script.
    std::optional<Responder> find(const std::string& className, const std::string& member) const {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = scripts_.find({className, member});
        if (it == scripts_.end()) return std::nullopt;
        return it->second;
    }

    // Logs a call as it begins, so that calls made while answering it come after it. Answers its number.
    uint64_t begin(JavaCallKind kind, std::string className, std::string member, const JavaArgs& args,
                   JavaType resultType, JavaInstancePtr object) {
        JavaCall call;
        call.kind = kind;
        call.className = std::move(className);
        call.member = std::move(member);
        call.args = args;
        call.object = std::move(object);
        call.resultType = resultType;
        call.thread = std::this_thread::get_id();
        // Appending and numbering happen under one lock, which keeps call `seq` at log_[seq -
        // firstSeq_] when several threads call at once.
        std::lock_guard<std::mutex> lock(mutex_);
        // Proxies are kept before the call is answered, so a responder can already find them and a
        // call that throws still leaves them.
        for (const auto& arg : args) {
            const auto* passed = std::get_if<JavaInstancePtr>(&arg);
            if (passed && android::isProxy(*passed)) proxies_.push_back(*passed);
        }
        log_.push_back(std::move(call));
        return nextSeq_++;
    }

    // A copy of the logged call `seq`.
    JavaCall entry(uint64_t seq) const {
        std::lock_guard<std::mutex> lock(mutex_);
        return seq >= firstSeq_ && seq - firstSeq_ < log_.size() ? log_[seq - firstSeq_] : JavaCall{};
    }

    // `fn` runs with mutex_ held, so it must only touch the entry and not call back into the
    // runtime.
    template <typename Fn>
    void update(uint64_t seq, Fn&& fn) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (seq >= firstSeq_ && seq - firstSeq_ < log_.size()) fn(log_[seq - firstSeq_]);  // not cleared since
    }

    void failed(uint64_t seq, const JavaException& e) {
        update(seq, [&](JavaCall& c) { c.thrown = e.what(); });
    }

    // The scripted answer of call `seq`, or the default of its type.
    JavaValue answered(uint64_t seq) {
        // The responder gets this snapshot, not the live entry. A removed class fails even with a
        // scripted answer, because that check comes first. A wrong type throws inside the try, so
        // it is logged like a scripted failure.
        const JavaCall call = entry(seq);
        try {
            requireClass(call.className);
            JavaValue value = android::defaultValue(call.resultType);
            if (auto responder = find(call.className, call.member)) {
                value = (*responder)(call);
                if (!fitsType(value, call.resultType))
                    throw JavaException(android::java_errors::kNoSuchMethod,
                                        call.className + "." + call.member + " answers " + android::describe(value) +
                                            ", the call asks for " + android::javaTypeName(call.resultType));
            }
            update(seq, [&](JavaCall& c) { c.result = value; });
            return value;
        } catch (const JavaException& e) {
            failed(seq, e);
            throw;
        }
    }

    const JavaInstancePtr activity_;
    mutable std::mutex mutex_;
    std::map<Key, Responder> scripts_;
    std::set<std::string> removed_;
    std::vector<JavaCall> log_;
    uint64_t firstSeq_ = 0;  // the number of log_[0]
    uint64_t nextSeq_ = 0;
    std::vector<JavaInstancePtr> proxies_;
    std::vector<std::thread> threads_;
};

ScriptedJava::ScriptedJava() : runtime_(std::make_shared<Runtime>()), base_(runtime_) {
    installation_ = android::JavaRuntime::install(base_);
}

ScriptedJava::~ScriptedJava() {
    // Joined while still installed, because callbacks may reach Java through the installed
    // runtime.
    runtime_->joinCallbacks();
    installation_.uninstall();
}

// The same value is returned each time, so an object answer is one shared instance. Its type is
// checked when a call asks, not here.
void ScriptedJava::answer(const std::string& className, const std::string& member, JavaValue value) {
    runtime_->script(className, member, [value = std::move(value)](const JavaCall&) { return value; });
}

void ScriptedJava::answerWith(const std::string& className, const std::string& member, Responder responder) {
    runtime_->script(className, member, std::move(responder));
}

// The lambda needs its return type spelled out: it only throws, so it would otherwise deduce void
// and not fit Responder.
void ScriptedJava::fail(const std::string& className, const std::string& member, JavaException error) {
    runtime_->script(className, member, [error = std::move(error)](const JavaCall&) -> JavaValue { throw error; });
}

void ScriptedJava::removeClass(const std::string& className) { runtime_->removeClass(className); }

JavaInstancePtr ScriptedJava::activity() const { return runtime_->activity(); }

// Made directly, so it leaves no log entry and ignores removeClass.
JavaInstancePtr ScriptedJava::makeObject(const std::string& className) const {
    return std::make_shared<android::JavaInstance>(className);
}

std::vector<JavaCall> ScriptedJava::calls() const { return runtime_->calls(); }
void ScriptedJava::clearCalls() { runtime_->clearCalls(); }
size_t ScriptedJava::liveReferences() const { return runtime_->liveReferenceCount(); }
const std::shared_ptr<android::JavaRuntime>& ScriptedJava::runtime() const { return base_; }

std::vector<JavaInstancePtr> ScriptedJava::proxies(const std::string& interfaceName) const {
    return runtime_->proxies(interfaceName);
}

// When no matching proxy was passed, this throws on the caller's thread, not through the future.
std::future<JavaValue> ScriptedJava::fire(const std::string& interfaceName, const std::string& method, JavaArgs args) {
    auto seen = runtime_->proxies(interfaceName);
    if (seen.empty()) throw std::logic_error("no proxy of " + interfaceName + " was passed to Java");
    return runtime_->fire(seen.back(), method, std::move(args));
}

std::future<JavaValue> ScriptedJava::fire(JavaInstancePtr proxy, const std::string& method, JavaArgs args) {
    return runtime_->fire(std::move(proxy), method, std::move(args));
}

void ScriptedJava::joinCallbacks() { runtime_->joinCallbacks(); }

}  // namespace testing_support
