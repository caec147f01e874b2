/*
 * Gives Java objects their identity, and inspects, reads and prints the variant that carries Java
 * values. typeOf() and describe() of a value choose by the variant's index, while readString() and
 * readLong() test for the held type and report a mismatch by returning false. Null comes in two
 * forms, JavaNull and an empty object pointer, which isNull() and describe() treat alike.
 */
#include "platform/android/JavaValue.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace android {

namespace {
// Relaxed order is enough: identities need only be distinct, and no other data is published
// through the counter.
std::atomic<uint64_t> nextIdentity{1};
}

JavaInstance::JavaInstance(std::string className, std::vector<std::string> superTypes)
    : className_(std::move(className)),
      superTypes_(std::move(superTypes)),
      identity_(nextIdentity.fetch_add(1, std::memory_order_relaxed)) {}

bool JavaInstance::isInstanceOf(std::string_view type) const {
    if (type == className_ || type == "java.lang.Object") return true;
    // The supertypes are compared as one flat list of exact names, so an indirect supertype counts
    // only if it was passed to the constructor.
    return std::find(superTypes_.begin(), superTypes_.end(), type) != superTypes_.end();
}

std::string JavaInstance::describe() const { return className_ + "@" + std::to_string(identity_); }

const char* javaTypeName(JavaType type) {
    switch (type) {
        case JavaType::Void: return "void";
        case JavaType::Boolean: return "boolean";
        case JavaType::Int: return "int";
        case JavaType::Long: return "long";
        case JavaType::Float: return "float";
        case JavaType::Double: return "double";
        case JavaType::String: return "String";
        case JavaType::Object: return "Object";
    }
    return "?";
}

JavaType typeOf(const JavaValue& value) {
    // The case numbers are positions in JavaValue's list of alternatives, as in describe(); a
    // change of that order must be carried into both switches.
    switch (value.index()) {
        case 1: return JavaType::Boolean;
        case 2: return JavaType::Int;
        case 3: return JavaType::Long;
        case 4: return JavaType::Float;
        case 5: return JavaType::Double;
        case 6: return JavaType::String;
        default: return JavaType::Object;  // null and objects
    }
}

bool isNull(const JavaValue& value) {
    if (std::holds_alternative<JavaNull>(value)) return true;
    if (auto* object = std::get_if<JavaInstancePtr>(&value)) return *object == nullptr;
    return false;
}

bool readString(const JavaValue& value, std::string& out) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        out = *text;
        return true;
    }
    // Null counts as text and clears `out`; a value of another type answers false and leaves `out`
    // as it was.
    if (isNull(value)) {
        out.clear();
        return true;
    }
    return false;
}

// Accepts an int as well and widens it without loss; null, text and floating values answer false
// and leave `out` untouched.
bool readLong(const JavaValue& value, int64_t& out) {
    if (const auto* wide = std::get_if<int64_t>(&value)) {
        out = *wide;
        return true;
    }
    if (const auto* small = std::get_if<int32_t>(&value)) {
        out = *small;
        return true;
    }
    return false;
}

namespace {
std::string formatFloating(double v, const char* suffix) {
    char buffer[64];
    // %g keeps six significant digits, so 1234567.0 prints as 1.23457e+06: fit for messages, not
    // for reading the number back.
    std::snprintf(buffer, sizeof buffer, "%g%s", v, suffix);
    return buffer;
}
}  // namespace

std::string describe(const JavaValue& value) {
    switch (value.index()) {
        case 1: return std::get<bool>(value) ? "true" : "false";
        case 2: return std::to_string(std::get<int32_t>(value));
        case 3: return std::to_string(std::get<int64_t>(value)) + "L";
        case 4: return formatFloating(std::get<float>(value), "f");
        case 5: return formatFloating(std::get<double>(value), "");
        case 6: return "\"" + std::get<std::string>(value) + "\"";
        case 7: {
            const auto& object = std::get<JavaInstancePtr>(value);
            return object ? object->describe() : "null";
        }
        default: return "null";
    }
}

std::string describe(const JavaArgs& args) {
    std::string out = "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) out += ", ";
        out += describe(args[i]);
    }
    return out + ")";
}

JavaValue defaultValue(JavaType type) {
    switch (type) {
        case JavaType::Boolean: return false;
        case JavaType::Int: return int32_t{0};
        case JavaType::Long: return int64_t{0};
        case JavaType::Float: return 0.0f;
        case JavaType::Double: return 0.0;
        case JavaType::String: return std::string();
        case JavaType::Void:
        case JavaType::Object: break;
    }
    return JavaNull{};
}

}  // namespace android
