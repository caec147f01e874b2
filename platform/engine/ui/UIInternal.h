#pragma once
// Helpers shared by the UI sources; not for use outside platform/engine/ui.
#include <string>

namespace engine {
class Component;
}

namespace engine::ui_detail {

// "<Type> on '<object>'", as the engine names a component in its error lines.
std::string describe(const Component& component);
// Logs the exception being handled as "Exception in <where>: <message>" at error level.
void reportException(const std::string& where);

}  // namespace engine::ui_detail
