#pragma once
// Values that cross the Java bridge, as the Java side sees them: null, the primitive types, strings and
// objects. Objects are Java-side instances (JavaInstance); native code holds them through the reference
// table of the runtime (see JavaObject), never directly.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace android {

// An object living on the Java side. Runtimes derive their own objects from it and always make them
// shared (std::make_shared), so that a method may answer its own object.
class JavaInstance : public std::enable_shared_from_this<JavaInstance> {
public:
    // `superTypes` lists the classes and interfaces the object also is (java.lang.Object always is).
    explicit JavaInstance(std::string className, std::vector<std::string> superTypes = {});
    virtual ~JavaInstance() = default;
    JavaInstance(const JavaInstance&) = delete;
    JavaInstance& operator=(const JavaInstance&) = delete;

    const std::string& className() const { return className_; }
    // True for its own class, its super types and java.lang.Object.
    bool isInstanceOf(std::string_view type) const;
    // A number unique to this object within the process, for descriptions.
    uint64_t identity() const { return identity_; }
    // "class@identity", the way a log shows an object.
    std::string describe() const;

private:
    std::string className_;
    std::vector<std::string> superTypes_;
    uint64_t identity_;
};

using JavaInstancePtr = std::shared_ptr<JavaInstance>;
using JavaNull = std::monostate;

// The alternatives in this order: null, boolean, int, long, float, double, String, object.
using JavaValue = std::variant<JavaNull, bool, int32_t, int64_t, float, double, std::string, JavaInstancePtr>;
using JavaArgs = std::vector<JavaValue>;

// The Java types of parameters, fields and results.
enum class JavaType { Void, Boolean, Int, Long, Float, Double, String, Object };

// "void", "boolean", "int", "long", "float", "double", "String", "Object".
const char* javaTypeName(JavaType type);

// The type a value carries; null is an Object.
JavaType typeOf(const JavaValue& value);
bool isNull(const JavaValue& value);

// What a listener callback's argument reads as, the way Java hands it over: a String (null reads as
// ""), a long (an int widens to it). False for a value of another type; `out` is then unchanged.
bool readString(const JavaValue& value, std::string& out);
bool readLong(const JavaValue& value, int64_t& out);

// How a value reads in a log: null, true, 42, 42L, 1.5f, 1.5, "text", android.content.Intent@3.
std::string describe(const JavaValue& value);
// "(a, b, c)" with each argument described.
std::string describe(const JavaArgs& args);

// The value a call of `type` answers when nothing else is said: null, false, 0 or the empty string.
JavaValue defaultValue(JavaType type);

}  // namespace android
