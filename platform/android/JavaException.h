#pragma once
// The error of a Java call: a class or method that does not exist, an argument list that fits no
// method, or an exception thrown on the Java side. Carries the Java exception's class name and message.
#include <exception>
#include <string>

namespace android {

// Java exception classes the bridge and the simulated classes raise.
namespace java_errors {
inline constexpr const char* kClassNotFound = "java.lang.ClassNotFoundException";
inline constexpr const char* kNoSuchMethod = "java.lang.NoSuchMethodError";
inline constexpr const char* kNoSuchField = "java.lang.NoSuchFieldError";
inline constexpr const char* kIllegalArgument = "java.lang.IllegalArgumentException";
inline constexpr const char* kIllegalState = "java.lang.IllegalStateException";
inline constexpr const char* kNullPointer = "java.lang.NullPointerException";
inline constexpr const char* kClassCast = "java.lang.ClassCastException";
inline constexpr const char* kRuntime = "java.lang.RuntimeException";
}  // namespace java_errors

class JavaException : public std::exception {
public:
    // An error of the bridge itself, with no Java exception behind it (e.g. "no Java runtime").
    explicit JavaException(std::string message);
    // An exception of the Java class `javaClass`.
    JavaException(std::string javaClass, std::string message);

    // Empty for an error of the bridge itself.
    const std::string& javaClass() const noexcept { return javaClass_; }
    const std::string& message() const noexcept { return message_; }
    // "javaClass: message", or the message alone for an error of the bridge.
    const char* what() const noexcept override { return what_.c_str(); }

private:
    std::string javaClass_;
    std::string message_;
    std::string what_;
};

}  // namespace android
