#include "sdk/config/FBHelper.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace mygame::sdk {

namespace {

engine::Weak<FBHelper>& firstInstance() {
    static engine::Weak<FBHelper> instance;
    return instance;
}

}  // namespace

FBHelper* FBHelper::Instance() { return firstInstance().get(); }

void FBHelper::awake() {
    if (!firstInstance()) {
        engine::Log::debug("mysdk FB helper awake 1");
        firstInstance() = engine::Weak<FBHelper>(this);
        return;
    }
    engine::Log::debug("mysdk FB helper awake 2");
    if (firstInstance().get() != this) {
        engine::Log::debug("mysdk FB helper awake 3");
        engine::destroy(gameObject());
    }
}

}  // namespace mygame::sdk
