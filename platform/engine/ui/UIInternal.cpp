/*
 * Produces the wording of error lines about components: a readable name for the component, and the
 * message of the exception in flight.
 */
#include "platform/engine/ui/UIInternal.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <typeinfo>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace engine::ui_detail {

std::string describe(const Component& component) {
    int status = 0;
    const char* mangled = typeid(component).name();
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string type = status == 0 && demangled ? demangled : mangled;
    // The demangler allocates with malloc, so the buffer is released with free once the string
    // holds a copy; a null result is fine here.
    std::free(demangled);
    return type + " on '" + component.gameObject().name() + "'";
}

void reportException(const std::string& where) {
    try {
        // Rethrows the exception being handled to learn its type, so call this only inside a catch
        // block; elsewhere a bare throw ends the program.
        throw;
    } catch (const std::exception& e) {
        Log::error("Exception in " + where + ": " + e.what());
    } catch (...) {
        Log::error("Exception in " + where + ": unknown exception");
    }
}

}  // namespace engine::ui_detail
