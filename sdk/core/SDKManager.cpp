#include "sdk/core/SDKManager.h"

#include "platform/engine/FirstInstance.h"
#include "platform/engine/Log.h"

namespace mygame::sdk {

namespace {

using First = engine::FirstInstance<SDKManager>;

}  // namespace

SDKManager* SDKManager::Instance() { return First::get(); }

void SDKManager::awake() {
    First::claim(*this);
}

void SDKManager::showWait4ShowFull() { engine::Log::debug("mysdk: sdkmanager showWait4ShowFull: no wait overlay"); }

void SDKManager::closeWaitShowFull() { engine::Log::debug("mysdk: sdkmanager closeWaitShowFull: no wait overlay"); }

}  // namespace mygame::sdk
