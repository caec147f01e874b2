#pragma once
// Simulated Java classes: a class is a name with constructors, instance methods, static methods and
// static fields, each method with its parameter list and result type. Calls are matched the way the
// VM matches them: by name, argument types and result type; a call that fits none raises
// java.lang.NoSuchMethodError, and whatever a method body throws reaches the caller as a JavaException.
#include <functional>
#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/android/JavaException.h"
#include "platform/android/JavaValue.h"

namespace android::host {

// A parameter: its type and, for an object, the class or interface the argument must be.
// Null fits a String or an object parameter.
struct Param {
    JavaType type = JavaType::Object;
    std::string className = "java.lang.Object";
};
inline const Param kBoolean{JavaType::Boolean, {}};
inline const Param kInt{JavaType::Int, {}};
inline const Param kLong{JavaType::Long, {}};
inline const Param kFloat{JavaType::Float, {}};
inline const Param kDouble{JavaType::Double, {}};
inline const Param kString{JavaType::String, {}};
inline Param object(std::string className) { return Param{JavaType::Object, std::move(className)}; }

using Signature = std::vector<Param>;

// "(android.app.Activity, boolean)"
std::string describe(const Signature& signature);
// "(android.app.Activity, int)" for the arguments of a call.
std::string describeTypes(const JavaArgs& args);
bool fits(const Signature& signature, const JavaArgs& args);

// Readers of a method's arguments, once the signature has matched.
bool boolArg(const JavaArgs& args, size_t i);
int32_t intArg(const JavaArgs& args, size_t i);
int64_t longArg(const JavaArgs& args, size_t i);
std::string stringArg(const JavaArgs& args, size_t i);  // null reads as ""
JavaInstancePtr objectArg(const JavaArgs& args, size_t i);  // null for null
// The object argument i, or java.lang.NullPointerException naming `what` when it is null.
JavaInstancePtr requireObject(const JavaArgs& args, size_t i, const std::string& what);

class SimulatedClass {
public:
    using Constructor = std::function<JavaInstancePtr(const JavaArgs&)>;
    using Method = std::function<JavaValue(JavaInstance& self, const JavaArgs&)>;
    using StaticMethod = std::function<JavaValue(const JavaArgs&)>;

    explicit SimulatedClass(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    // A class given no constructor has the public no-argument constructor, making a plain object.
    SimulatedClass& constructor(Signature signature, Constructor make);
    SimulatedClass& method(std::string name, Signature signature, JavaType result, Method body);
    // An instance method whose object is of the native type Self.
    template <typename Self, typename Fn>
    SimulatedClass& methodOf(std::string name, Signature signature, JavaType result, Fn body) {
        const std::string owner = name_;
        return method(std::move(name), std::move(signature), result,
                      [owner, body = std::move(body)](JavaInstance& self, const JavaArgs& args) -> JavaValue {
                          auto* typed = dynamic_cast<Self*>(&self);
                          if (!typed)
                              throw JavaException(java_errors::kClassCast, self.describe() + " is no " + owner);
                          return body(*typed, args);
                      });
    }
    SimulatedClass& staticMethod(std::string name, Signature signature, JavaType result, StaticMethod body);
    SimulatedClass& staticField(std::string name, JavaValue value);

    // Dispatch, used by the runtime.
    JavaInstancePtr construct(const JavaArgs& args) const;
    JavaValue call(JavaInstance& self, const std::string& method, const JavaArgs& args, JavaType result) const;
    JavaValue callStatic(const std::string& method, const JavaArgs& args, JavaType result) const;
    JavaValue field(const std::string& field, JavaType type) const;

private:
    template <typename Body>
    struct Overload {
        Signature signature;
        JavaType result;
        Body body;
    };
    template <typename Body>
    using Overloads = std::map<std::string, std::vector<Overload<Body>>>;

    template <typename Body>
    const Body& resolve(const Overloads<Body>& table, const std::string& method, const JavaArgs& args,
                        JavaType result, const char* kind) const;

    std::string name_;
    std::vector<std::pair<Signature, Constructor>> constructors_;
    Overloads<Method> methods_;
    Overloads<StaticMethod> statics_;
    std::map<std::string, JavaValue> fields_;
};

// The classes a host runtime knows, by name. Safe to read from any thread while classes are added.
class ClassRegistry {
public:
    // Throws std::logic_error when a class of that name is already registered.
    void add(SimulatedClass simulated);
    // Null when no class has the name.
    std::shared_ptr<const SimulatedClass> find(const std::string& name) const;
    // The class of that name; java.lang.ClassNotFoundException when there is none.
    std::shared_ptr<const SimulatedClass> require(const std::string& name) const;

private:
    mutable std::shared_mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<const SimulatedClass>> classes_;
};

}  // namespace android::host
