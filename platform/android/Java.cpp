/*
 * Calls into a Java runtime and keeps hold of its objects. Calls that take arguments pack them
 * with Marshalled, method and field results pass through checked, and the value goes back in an
 * Answer together with the runtime it came from. JavaObject and JavaClass each own one reference
 * in a runtime, with 0 meaning none, and give it back in reset. Failures found here are raised as
 * JavaException.
 */
#include "platform/android/Java.h"

namespace android {

namespace detail {
namespace {

// The arguments of one call as the runtime takes them. A proxy gets a reference for the call, as the
// Java side needs an object to hold; it is released when the call is over, also when it failed.
class Marshalled {
public:
    Marshalled(const std::shared_ptr<JavaRuntime>& runtime, const ArgList& args, const std::string& what)
        : runtime_(runtime) {
        values_.reserve(args.size());
        // If the constructor throws, the destructor does not run, so references already taken for
        // earlier proxies must be released in the catch.
        try {
            for (const Arg& arg : args) {
                if (arg.proxy) {
                    refs_.push_back(runtime_->addReference(arg.proxy->javaInstance()));
                    values_.emplace_back(arg.proxy->javaInstance());
                } else if (arg.object) {
                    // A null object is passed as a Java null before the runtime test, which is for
                    // objects that exist.
                    if (arg.object->isNull()) {
                        values_.emplace_back(JavaNull{});
                        continue;
                    }
                    if (arg.object->runtime() != runtime_)
                        throw JavaException("an object of another Java runtime was passed to " + what);
                    values_.emplace_back(arg.object->instance());
                } else {
                    values_.push_back(arg.value);
                }
            }
        } catch (...) {
            release();
            throw;
        }
    }
    ~Marshalled() { release(); }
    // A copy would release the same references a second time.
    Marshalled(const Marshalled&) = delete;
    Marshalled& operator=(const Marshalled&) = delete;

    const JavaArgs& values() const { return values_; }

private:
    void release() noexcept {
        for (auto ref : refs_) runtime_->releaseReference(ref);
        refs_.clear();
    }

    // Shared ownership keeps the runtime alive until the references are released.
    std::shared_ptr<JavaRuntime> runtime_;
    JavaArgs values_;
    std::vector<JavaRuntime::Ref> refs_;
};

// Checks that the runtime answered the type that was asked.
JavaValue checked(JavaValue value, JavaType expected, const std::string& what) {
    bool fits = false;
    switch (expected) {
        // A void call drops whatever the runtime answered.
        case JavaType::Void: return JavaNull{};
        case JavaType::Object: fits = isNull(value) || std::holds_alternative<JavaInstancePtr>(value); break;
        case JavaType::String: fits = isNull(value) || std::holds_alternative<std::string>(value); break;
        // The remaining types cannot be null and must match exactly; a null answer to such a
        // request throws the class cast error below.
        default: fits = !isNull(value) && typeOf(value) == expected; break;
    }
    if (!fits)
        throw JavaException(java_errors::kClassCast, what + " answered " + describe(value) + " where " +
                                                         javaTypeName(expected) + " was asked");
    return value;
}

}  // namespace

Answer construct(const std::string& className, const ArgList& args, JavaRuntime::Ref& refOut) {
    auto runtime = JavaRuntime::require();
    const std::string what = "new " + className;
    Marshalled marshalled(runtime, args, what);
    auto object = runtime->newObject(className, marshalled.values());
    if (!object) throw JavaException(java_errors::kNullPointer, what + " made no object");
    // refOut is written last, so a failed construction leaves the caller's value alone.
    refOut = runtime->addReference(std::move(object));
    // The local runtime can be moved away because Marshalled holds its own share, with which it
    // releases its references after the Answer is built.
    return Answer{JavaNull{}, std::move(runtime)};
}

Answer callMethod(const JavaObject& self, const std::string& method, const ArgList& args, JavaType result) {
    if (self.isNull()) throw JavaException(java_errors::kNullPointer, "call of " + method + " on a null object");
    const auto& runtime = self.runtime();
    auto object = self.instance();
    const std::string what = object->className() + "." + method;
    Marshalled marshalled(runtime, args, what);
    auto value = runtime->callMethod(object, method, marshalled.values(), result);
    return Answer{checked(std::move(value), result, what), runtime};
}

Answer callStatic(const std::shared_ptr<JavaRuntime>& runtime, const std::string& className,
                  const std::string& method, const ArgList& args, JavaType result) {
    const std::string what = className + "." + method;
    Marshalled marshalled(runtime, args, what);
    auto value = runtime->callStatic(className, method, marshalled.values(), result);
    return Answer{checked(std::move(value), result, what), runtime};
}

Answer getStatic(const std::shared_ptr<JavaRuntime>& runtime, const std::string& className, const std::string& field,
                 JavaType type) {
    const std::string what = className + "." + field;
    // Refused up front, because checked accepts anything for void and would hide the mistake as a
    // null.
    if (type == JavaType::Void) throw JavaException("a field cannot be read as void: " + what);
    auto value = runtime->getStaticField(className, field, type);
    return Answer{checked(std::move(value), type, what), runtime};
}

}  // namespace detail

JavaObject JavaObject::fromInstance(std::shared_ptr<JavaRuntime> runtime, JavaInstancePtr object) {
    JavaObject out;
    // Tested before the runtime, so a null instance gives a null object even without a runtime.
    if (!object) return out;
    if (!runtime) throw JavaException("no Java runtime");
    out.ref_ = runtime->addReference(std::move(object));
    out.runtime_ = std::move(runtime);
    return out;
}

JavaObject& JavaObject::operator=(JavaObject&& other) noexcept {
    if (this != &other) {
        // The held reference goes back first or it would leak. The other object ends with
        // reference 0 and releases nothing. Without the self test, a move onto itself would
        // release its own reference.
        reset();
        runtime_ = std::move(other.runtime_);
        ref_ = std::exchange(other.ref_, 0);
    }
    return *this;
}

std::string JavaObject::className() const {
    auto object = instance();
    return object ? object->className() : std::string();
}

JavaInstancePtr JavaObject::instance() const { return ref_ ? runtime_->resolve(ref_) : nullptr; }

void JavaObject::reset() {
    // The release needs runtime_, so the pointer is dropped last. A second reset finds 0 and
    // releases nothing.
    if (ref_) runtime_->releaseReference(ref_);
    ref_ = 0;
    runtime_.reset();
}

const std::shared_ptr<JavaRuntime>& JavaObject::requireRuntime(const std::string& method) const {
    if (isNull()) throw JavaException(java_errors::kNullPointer, "static call of " + method + " through a null object");
    return runtime_;
}

JavaClass::JavaClass(std::string name) : name_(std::move(name)) {
    auto runtime = JavaRuntime::require();
    // Looked up at construction, so a wrong name fails here and not at the first static call.
    auto object = runtime->findClass(name_);
    if (!object) throw JavaException(java_errors::kClassNotFound, name_);
    ref_ = runtime->addReference(std::move(object));
    runtime_ = std::move(runtime);
}

JavaClass& JavaClass::operator=(JavaClass&& other) noexcept {
    if (this != &other) {
        reset();
        name_ = std::move(other.name_);
        runtime_ = std::move(other.runtime_);
        ref_ = std::exchange(other.ref_, 0);
    }
    return *this;
}

void JavaClass::reset() {
    if (ref_) runtime_->releaseReference(ref_);
    ref_ = 0;
    runtime_.reset();
}

// A handle that was reset or moved from has no runtime, which this turns into an exception instead
// of a null pointer.
const std::shared_ptr<JavaRuntime>& JavaClass::requireRuntime() const {
    if (!runtime_) throw JavaException("the class handle of " + name_ + " was released");
    return runtime_;
}

// Asks the runtime on every call and caches nothing; the returned object owns its own reference.
JavaObject currentActivity() {
    auto runtime = JavaRuntime::require();
    auto activity = runtime->currentActivity();
    if (!activity) throw JavaException(java_errors::kIllegalState, "the host app has no current activity");
    return JavaObject::fromInstance(std::move(runtime), std::move(activity));
}

}  // namespace android
