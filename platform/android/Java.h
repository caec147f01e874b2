#pragma once
// The Java bridge as native code uses it:
//
//   android::JavaObject intent("android.content.Intent");
//   intent.call<android::JavaObject>("setAction", action);
//   int sdk = android::JavaClass("android.os.Build$VERSION").getStatic<int>("SDK_INT");
//   android::JavaObject activity = android::currentActivity();
//
// Every call goes to the installed JavaRuntime. Arguments are converted to Java types by their C++
// type: bool → boolean, 32-bit int → int, 64-bit int → long, float, double, text → String, nullptr →
// null, JavaObject → its object, JavaProxy → its Java-side object. Results are read as void, bool,
// int32_t, int64_t, float, double, std::string (a null String reads as "") or JavaObject (null allowed).
// Failures throw JavaException; the references a call takes (proxy arguments) are released before it
// returns or throws, and a result object is owned by the JavaObject that answers it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/android/JavaException.h"
#include "platform/android/JavaProxy.h"
#include "platform/android/JavaRuntime.h"
#include "platform/android/JavaValue.h"

namespace android {

class JavaObject;

namespace detail {

template <typename>
inline constexpr bool kUnsupported = false;

// One argument as the caller gave it: a value, an object held by a JavaObject, or a proxy.
struct Arg {
    JavaValue value;
    const JavaObject* object = nullptr;
    const JavaProxy* proxy = nullptr;
};
using ArgList = std::vector<Arg>;

template <typename T>
Arg toArg(T&& v) {
    using D = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<D, JavaValue>) {
        return Arg{std::forward<T>(v)};
    } else if constexpr (std::is_same_v<D, bool>) {
        return Arg{JavaValue(v)};
    } else if constexpr (std::is_same_v<D, std::nullptr_t>) {
        return Arg{JavaValue(JavaNull{})};
    } else if constexpr (std::is_integral_v<D> && std::is_signed_v<D> && sizeof(D) == 4) {
        return Arg{JavaValue(static_cast<int32_t>(v))};
    } else if constexpr (std::is_integral_v<D> && std::is_signed_v<D> && sizeof(D) == 8) {
        return Arg{JavaValue(static_cast<int64_t>(v))};
    } else if constexpr (std::is_same_v<D, float>) {
        return Arg{JavaValue(v)};
    } else if constexpr (std::is_same_v<D, double>) {
        return Arg{JavaValue(v)};
    } else if constexpr (std::is_convertible_v<T, std::string_view>) {
        return Arg{JavaValue(std::string(std::string_view(v)))};
    } else if constexpr (std::is_same_v<D, JavaObject>) {
        return Arg{JavaValue(), &v};
    } else if constexpr (std::is_base_of_v<JavaProxy, D>) {
        return Arg{JavaValue(), nullptr, &v};
    } else {
        static_assert(kUnsupported<D>, "no Java type for this argument: use bool, int32_t, int64_t, float, "
                                       "double, text, nullptr, JavaObject or a JavaProxy");
    }
}

template <typename R>
constexpr JavaType typeFor() {
    if constexpr (std::is_void_v<R>) return JavaType::Void;
    else if constexpr (std::is_same_v<R, bool>) return JavaType::Boolean;
    else if constexpr (std::is_same_v<R, int32_t>) return JavaType::Int;
    else if constexpr (std::is_same_v<R, int64_t>) return JavaType::Long;
    else if constexpr (std::is_same_v<R, float>) return JavaType::Float;
    else if constexpr (std::is_same_v<R, double>) return JavaType::Double;
    else if constexpr (std::is_same_v<R, std::string>) return JavaType::String;
    else if constexpr (std::is_same_v<R, JavaObject>) return JavaType::Object;
    else static_assert(kUnsupported<R>, "no Java type for this result: use void, bool, int32_t, int64_t, float, "
                                        "double, std::string or JavaObject");
}

// A checked answer and the runtime it came from.
struct Answer {
    JavaValue value;
    std::shared_ptr<JavaRuntime> runtime;
};

Answer construct(const std::string& className, const ArgList& args, JavaRuntime::Ref& refOut);
Answer callMethod(const JavaObject& self, const std::string& method, const ArgList& args, JavaType result);
Answer callStatic(const std::shared_ptr<JavaRuntime>& runtime, const std::string& className,
                  const std::string& method, const ArgList& args, JavaType result);
Answer getStatic(const std::shared_ptr<JavaRuntime>& runtime, const std::string& className, const std::string& field,
                 JavaType type);

template <typename R>
R convert(Answer&& answer);

}  // namespace detail

// A native reference to a Java object. Move-only; releases its reference when destroyed.
class JavaObject {
public:
    // The null object.
    JavaObject() = default;
    // A new object of `className`, made by the constructor that fits the arguments.
    template <typename... A>
    explicit JavaObject(const std::string& className, A&&... args) {
        const detail::ArgList list{detail::toArg(std::forward<A>(args))...};
        runtime_ = detail::construct(className, list, ref_).runtime;
    }
    // A new reference of `runtime` to `object` (the null object when `object` is null).
    static JavaObject fromInstance(std::shared_ptr<JavaRuntime> runtime, JavaInstancePtr object);

    JavaObject(JavaObject&& other) noexcept
        : runtime_(std::move(other.runtime_)), ref_(std::exchange(other.ref_, 0)) {}
    JavaObject& operator=(JavaObject&& other) noexcept;
    JavaObject(const JavaObject&) = delete;
    JavaObject& operator=(const JavaObject&) = delete;
    ~JavaObject() { reset(); }

    bool isNull() const { return ref_ == 0; }
    explicit operator bool() const { return !isNull(); }
    // The object's class name; empty for the null object.
    std::string className() const;
    // The Java-side object (null for the null object).
    JavaInstancePtr instance() const;
    const std::shared_ptr<JavaRuntime>& runtime() const { return runtime_; }
    // Releases the reference now; the object becomes null.
    void reset();

    // Calls the instance method `method`; see the file comment for the types.
    template <typename R = void, typename... A>
    R call(const std::string& method, A&&... args) const {
        const detail::ArgList list{detail::toArg(std::forward<A>(args))...};
        return detail::convert<R>(detail::callMethod(*this, method, list, detail::typeFor<R>()));
    }

    // Calls the static method `method` of the object's class.
    template <typename R = void, typename... A>
    R callStatic(const std::string& method, A&&... args) const {
        const detail::ArgList list{detail::toArg(std::forward<A>(args))...};
        return detail::convert<R>(
            detail::callStatic(requireRuntime(method), className(), method, list, detail::typeFor<R>()));
    }

private:
    const std::shared_ptr<JavaRuntime>& requireRuntime(const std::string& method) const;

    std::shared_ptr<JavaRuntime> runtime_;
    JavaRuntime::Ref ref_ = 0;
};

// A native reference to a Java class, for its static methods and fields. Move-only; releases the class
// handle when destroyed.
class JavaClass {
public:
    // Looks the class up; throws JavaException (java.lang.ClassNotFoundException) when it does not exist.
    explicit JavaClass(std::string name);
    JavaClass(JavaClass&& other) noexcept
        : name_(std::move(other.name_)), runtime_(std::move(other.runtime_)), ref_(std::exchange(other.ref_, 0)) {}
    JavaClass& operator=(JavaClass&& other) noexcept;
    JavaClass(const JavaClass&) = delete;
    JavaClass& operator=(const JavaClass&) = delete;
    ~JavaClass() { reset(); }

    const std::string& name() const { return name_; }
    void reset();

    template <typename R = void, typename... A>
    R callStatic(const std::string& method, A&&... args) const {
        const detail::ArgList list{detail::toArg(std::forward<A>(args))...};
        return detail::convert<R>(detail::callStatic(requireRuntime(), name_, method, list, detail::typeFor<R>()));
    }

    // Reads the static field `field` as T (int32_t, std::string, bool, int64_t, float, double, JavaObject).
    template <typename T>
    T getStatic(const std::string& field) const {
        return detail::convert<T>(detail::getStatic(requireRuntime(), name_, field, detail::typeFor<T>()));
    }

private:
    const std::shared_ptr<JavaRuntime>& requireRuntime() const;

    std::string name_;
    std::shared_ptr<JavaRuntime> runtime_;
    JavaRuntime::Ref ref_ = 0;
};

// The host app's current activity, as a new reference.
JavaObject currentActivity();

namespace detail {
template <typename R>
R convert(Answer&& answer) {
    if constexpr (std::is_void_v<R>) {
        return;
    } else if constexpr (std::is_same_v<R, JavaObject>) {
        auto* object = std::get_if<JavaInstancePtr>(&answer.value);
        return JavaObject::fromInstance(std::move(answer.runtime), object ? std::move(*object) : nullptr);
    } else if constexpr (std::is_same_v<R, std::string>) {
        auto* text = std::get_if<std::string>(&answer.value);
        return text ? std::move(*text) : std::string();
    } else {
        return std::get<R>(answer.value);
    }
}
}  // namespace detail

}  // namespace android
