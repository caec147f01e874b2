#pragma once
// How the engine names a component and reports an exception a hook, a listener or a routine let escape;
// every part of the engine reports these the same way.
#include <string>

namespace engine {
class Component;
}

namespace engine::detail {

// "<Type> on '<object>'", as the engine names a component in its error lines.
std::string describe(const Component& component);
// Logs the exception being handled as "Exception in <where>: <message>" at error level. Call it only
// inside a catch block.
void reportException(const std::string& where);

// Calls a hook of `component`, reporting what it throws as "<Type> on '<object>'.<hook>".
template <typename Fn>
void callHook(const Component& component, const char* hook, Fn&& fn) {
    try {
        fn();
    } catch (...) {
        reportException(describe(component) + "." + hook);
    }
}

}  // namespace engine::detail
