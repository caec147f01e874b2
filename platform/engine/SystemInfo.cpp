/*
 * Reads the running engine's DeviceState afresh through Engine::get() on each call, so a value the
 * host changes shows at the next call.
 */
#include "platform/engine/SystemInfo.h"

#include "platform/engine/DeviceState.h"
#include "platform/engine/Engine.h"

namespace engine {

std::string SystemInfo::deviceUniqueIdentifier() { return Engine::get().device().deviceUniqueIdentifier; }
std::string SystemInfo::deviceModel() { return Engine::get().device().deviceModel; }
int SystemInfo::systemMemorySize() { return Engine::get().device().systemMemorySize; }

}  // namespace engine
