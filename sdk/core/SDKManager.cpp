#include "sdk/core/SDKManager.h"

namespace mygame::sdk {

namespace {

engine::Weak<SDKManager>& firstInstance() {
    static engine::Weak<SDKManager> instance;
    return instance;
}

}  // namespace

SDKManager* SDKManager::Instance() { return firstInstance().get(); }

void SDKManager::awake() {
    if (!firstInstance()) firstInstance() = engine::Weak<SDKManager>(this);
}

}  // namespace mygame::sdk
