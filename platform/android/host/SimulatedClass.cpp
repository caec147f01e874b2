/*
 * Matches calls on simulated Java classes to registered C++ bodies and turns failures into Java
 * exceptions. A class is filled through the chaining registration methods, then moved into the
 * registry, which hands it out as const. A call builds its argument list, finds the first overload
 * of that name whose signature fits, checks the declared result type and runs the body inside a
 * guard. Errors that derive from std::exception leave that guard as a java.lang.RuntimeException,
 * while Java exceptions pass unchanged. The registry alone takes a lock; dispatch reads tables
 * that no longer change once the class is registered.
 */
#include "platform/android/host/SimulatedClass.h"

#include <mutex>
#include <stdexcept>

namespace android::host {

namespace {

// An object parameter shows its class name, since the bare type name would not tell two object
// parameters apart in an error message.
std::string typeText(const Param& param) {
    return param.type == JavaType::Object ? param.className : javaTypeName(param.type);
}

// Primitive types must match exactly, with no widening: an int argument does not fit a long
// parameter. Null is tested first because it has no type of its own to compare and the object
// branch dereferences the pointer.
bool fitsParam(const Param& param, const JavaValue& value) {
    if (isNull(value)) return param.type == JavaType::Object || param.type == JavaType::String;
    if (param.type == JavaType::Object) {
        const auto* object = std::get_if<JavaInstancePtr>(&value);
        // The argument may be of a subclass or an implementation of the parameter's type, as
        // isInstanceOf decides.
        return object && (*object)->isInstanceOf(param.className);
    }
    return typeOf(value) == param.type;
}

// Runs a simulated body; an error that is not Java's own becomes a java.lang.RuntimeException.
template <typename Fn>
auto guarded(const std::string& what, Fn&& fn) -> decltype(fn()) {
    try {
        return fn();
    } catch (const JavaException&) {
        // This handler comes first so that a Java exception keeps its class: a
        // NullPointerException from requireObject reaches the caller as that, not wrapped in a
        // RuntimeException.
        throw;
    } catch (const std::exception& e) {
        throw JavaException(java_errors::kRuntime, what + ": " + e.what());
    }
}

}  // namespace

std::string describe(const Signature& signature) {
    std::string out = "(";
    for (size_t i = 0; i < signature.size(); ++i) {
        if (i) out += ", ";
        out += typeText(signature[i]);
    }
    return out + ")";
}

// Objects are named by their own class, not by the interface a parameter asks for, so a mismatch
// message shows what was really passed.
std::string describeTypes(const JavaArgs& args) {
    std::string out = "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) out += ", ";
        if (isNull(args[i])) {
            out += "null";
        } else if (const auto* object = std::get_if<JavaInstancePtr>(&args[i])) {
            out += (*object)->className();
        } else {
            out += javaTypeName(typeOf(args[i]));
        }
    }
    return out + ")";
}

// The counts must be equal before the pairs are compared, which also keeps the index within both
// lists. An empty signature fits only an empty argument list.
bool fits(const Signature& signature, const JavaArgs& args) {
    if (signature.size() != args.size()) return false;
    for (size_t i = 0; i < args.size(); ++i)
        if (!fitsParam(signature[i], args[i])) return false;
    return true;
}

// These three throw standard exceptions on a missing index or another type; inside a body the
// guard turns those into a RuntimeException naming the method.
bool boolArg(const JavaArgs& args, size_t i) { return std::get<bool>(args.at(i)); }
int32_t intArg(const JavaArgs& args, size_t i) { return std::get<int32_t>(args.at(i)); }
int64_t longArg(const JavaArgs& args, size_t i) { return std::get<int64_t>(args.at(i)); }

// A value of any type other than String also reads as the empty string, so a caller cannot tell
// null from "" here; only an index out of range throws.
std::string stringArg(const JavaArgs& args, size_t i) {
    const auto* text = std::get_if<std::string>(&args.at(i));
    return text ? *text : std::string();
}

JavaInstancePtr objectArg(const JavaArgs& args, size_t i) {
    const auto* object = std::get_if<JavaInstancePtr>(&args.at(i));
    return object ? *object : nullptr;
}

JavaInstancePtr requireObject(const JavaArgs& args, size_t i, const std::string& what) {
    auto object = objectArg(args, i);
    if (!object) throw JavaException(java_errors::kNullPointer, what + " is null");
    return object;
}

SimulatedClass& SimulatedClass::constructor(Signature signature, Constructor make) {
    constructors_.emplace_back(std::move(signature), std::move(make));
    return *this;
}

// Overloads of one name are kept in the order they are added, and that order decides ties. With
// f(String) added before f(object), a null argument fits both and runs the String one.
SimulatedClass& SimulatedClass::method(std::string name, Signature signature, JavaType result, Method body) {
    methods_[std::move(name)].push_back({std::move(signature), result, std::move(body)});
    return *this;
}

SimulatedClass& SimulatedClass::staticMethod(std::string name, Signature signature, JavaType result,
                                             StaticMethod body) {
    statics_[std::move(name)].push_back({std::move(signature), result, std::move(body)});
    return *this;
}

// A second value under the same name replaces the first, unlike methods, which gather as
// overloads.
SimulatedClass& SimulatedClass::staticField(std::string name, JavaValue value) {
    fields_[std::move(name)] = std::move(value);
    return *this;
}

// Returns a reference into the class's own table, so the class must outlive the use of the body.
// Overloads that do not fit are collected on the way, so that the final error can list every
// signature that was available under the name.
template <typename Body>
const Body& SimulatedClass::resolve(const Overloads<Body>& table, const std::string& method, const JavaArgs& args,
                                    JavaType result, const char* kind) const {
    const std::string call = name_ + "." + method + describeTypes(args);
    auto it = table.find(method);
    if (it == table.end()) throw JavaException(java_errors::kNoSuchMethod, std::string("no ") + kind + " " + call);
    std::string known;
    for (const auto& overload : it->second) {
        if (!fits(overload.signature, args)) {
            known += (known.empty() ? "" : ", ") + method + describe(overload.signature);
            continue;
        }
        // The first overload whose arguments fit settles the call: a different result type raises
        // NoSuchMethodError at once, and later overloads are not tried.
        if (overload.result != result)
            throw JavaException(java_errors::kNoSuchMethod, call + " answers " + javaTypeName(overload.result) +
                                                                ", not " + javaTypeName(result));
        return overload.body;
    }
    throw JavaException(java_errors::kNoSuchMethod, "no " + std::string(kind) + " " + call + "; there is " + known);
}

JavaInstancePtr SimulatedClass::construct(const JavaArgs& args) const {
    if (constructors_.empty()) {
        if (!args.empty())
            throw JavaException(java_errors::kNoSuchMethod, "no constructor " + name_ + describeTypes(args) +
                                                                "; there is " + name_ + "()");
        return std::make_shared<JavaInstance>(name_);
    }
    std::string known;
    // As with methods, the first signature that fits wins.
    for (const auto& [signature, make] : constructors_) {
        if (fits(signature, args)) {
            // Lambdas capturing structured bindings are C++20 that clang before 16 lacks: name the
            // constructor through a plain reference.
            const Constructor& build = make;
            auto object = guarded("new " + name_, [&] { return build(args); });
            // A constructor body that returns null is reported as an error here, so callers of
            // construct never receive a null object.
            if (!object) throw JavaException(java_errors::kNullPointer, "new " + name_ + " made no object");
            return object;
        }
        known += (known.empty() ? "" : ", ") + name_ + describe(signature);
    }
    throw JavaException(java_errors::kNoSuchMethod,
                        "no constructor " + name_ + describeTypes(args) + "; there is " + known);
}

JavaValue SimulatedClass::call(JavaInstance& self, const std::string& method, const JavaArgs& args,
                               JavaType result) const {
    const auto& body = resolve(methods_, method, args, result, "method");
    // Only the declared result type has been checked against the caller's; the value the body
    // returns is passed on as it is, so each body must return what it was registered with.
    return guarded(name_ + "." + method, [&] { return body(self, args); });
}

JavaValue SimulatedClass::callStatic(const std::string& method, const JavaArgs& args, JavaType result) const {
    const auto& body = resolve(statics_, method, args, result, "static method");
    return guarded(name_ + "." + method, [&] { return body(args); });
}

JavaValue SimulatedClass::field(const std::string& field, JavaType type) const {
    auto it = fields_.find(field);
    if (it == fields_.end()) throw JavaException(java_errors::kNoSuchField, name_ + "." + field);
    // The type comes from the stored value itself, as fields have no separate declaration, and it
    // must equal the requested type exactly.
    const JavaType actual = typeOf(it->second);
    if (actual != type)
        throw JavaException(java_errors::kNoSuchField, name_ + "." + field + " is " + javaTypeName(actual) + ", not " +
                                                           javaTypeName(type));
    return it->second;
}

void ClassRegistry::add(SimulatedClass simulated) {
    std::unique_lock<std::shared_mutex> lock(mutex_);
    // The name is copied before the class is moved into the map, as it is still needed for the
    // key.
    const std::string name = simulated.name();
    if (classes_.count(name)) throw std::logic_error("the Java class " + name + " is already registered");
    classes_.emplace(name, std::make_shared<const SimulatedClass>(std::move(simulated)));
}

// The shared pointer is copied out under the lock, so the class stays usable after the lock is
// released.
std::shared_ptr<const SimulatedClass> ClassRegistry::find(const std::string& name) const {
    std::shared_lock<std::shared_mutex> lock(mutex_);
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second;
}

std::shared_ptr<const SimulatedClass> ClassRegistry::require(const std::string& name) const {
    auto found = find(name);
    if (!found) throw JavaException(java_errors::kClassNotFound, name);
    return found;
}

}  // namespace android::host
