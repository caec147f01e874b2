#include "sdk/core/SDKManager.h"

#include "platform/engine/FirstInstance.h"

namespace mygame::sdk {

namespace {

using First = engine::FirstInstance<SDKManager>;

}  // namespace

SDKManager* SDKManager::Instance() { return First::get(); }

void SDKManager::awake() {
    First::claim(*this);
}

}  // namespace mygame::sdk
