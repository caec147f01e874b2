#pragma once
// The Java virtual machine behind the bridge. A runtime answers the bridge's operations on Java-side
// objects and keeps the reference table: every object native code holds (JavaObject, JavaClass, the
// activity, a proxy passed for a call) is an entry of the table until it is released, so a leak shows
// as a live-reference count above zero.
//
// One runtime is installed at a time: the host installs its simulated classes, tests a scripted one.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/android/JavaValue.h"

namespace android {

// The object a class lookup answers (a java.lang.Class).
class ClassInstance final : public JavaInstance {
public:
    explicit ClassInstance(std::string name) : JavaInstance("java.lang.Class"), name_(std::move(name)) {}
    // The class it stands for.
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

class JavaRuntime {
public:
    using Ref = uint64_t;  // 0 is no reference

    JavaRuntime() = default;
    virtual ~JavaRuntime() = default;
    JavaRuntime(const JavaRuntime&) = delete;
    JavaRuntime& operator=(const JavaRuntime&) = delete;

    // The VM's operations, callable from any thread. Each throws JavaException for what Java would throw:
    // java.lang.ClassNotFoundException for a missing class, java.lang.NoSuchMethodError or
    // java.lang.NoSuchFieldError for a missing member or one whose parameters or type do not fit,
    // and whatever the Java code throws.
    virtual JavaInstancePtr findClass(const std::string& name) = 0;
    virtual JavaInstancePtr newObject(const std::string& className, const JavaArgs& args) = 0;
    // `result` is the type the caller reads the answer as; the method must answer that type.
    virtual JavaValue callMethod(const JavaInstancePtr& self, const std::string& method, const JavaArgs& args,
                                 JavaType result) = 0;
    virtual JavaValue callStatic(const std::string& className, const std::string& method, const JavaArgs& args,
                                 JavaType result) = 0;
    virtual JavaValue getStaticField(const std::string& className, const std::string& field, JavaType type) = 0;
    // The host app's activity that is in front.
    virtual JavaInstancePtr currentActivity() = 0;

    // The reference table. A null object gets no entry (reference 0).
    Ref addReference(JavaInstancePtr object);
    // The object of a live reference; throws JavaException for one already released.
    JavaInstancePtr resolve(Ref ref) const;
    // Releasing 0 or a reference already released does nothing.
    void releaseReference(Ref ref);
    size_t liveReferenceCount() const;

    // Keeps a runtime installed while it lives.
    class Installation {
    public:
        Installation() = default;
        Installation(Installation&& other) noexcept : runtime_(std::move(other.runtime_)) {}
        Installation& operator=(Installation&& other) noexcept;
        Installation(const Installation&) = delete;
        Installation& operator=(const Installation&) = delete;
        ~Installation() { uninstall(); }
        // Uninstalls now (when this runtime is still the installed one).
        void uninstall();

    private:
        friend class JavaRuntime;
        explicit Installation(std::shared_ptr<JavaRuntime> runtime) : runtime_(std::move(runtime)) {}
        std::shared_ptr<JavaRuntime> runtime_;
    };

    // Installs `runtime` until the answer is destroyed. Throws std::logic_error when another runtime is
    // installed, and std::invalid_argument for a null one.
    [[nodiscard]] static Installation install(std::shared_ptr<JavaRuntime> runtime);
    // The installed runtime, or null.
    static std::shared_ptr<JavaRuntime> current();
    // The installed runtime; throws JavaException("no Java runtime") when there is none.
    static std::shared_ptr<JavaRuntime> require();

private:
    mutable std::mutex tableMutex_;
    std::unordered_map<Ref, JavaInstancePtr> table_;
    Ref nextRef_ = 1;
};

}  // namespace android
