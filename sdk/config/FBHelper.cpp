/*
 * Keeps a single FBHelper: the first to awake claims the slot, and a later one destroys its whole
 * game object.
 */
#include "sdk/config/FBHelper.h"

#include "platform/engine/FirstInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace mygame::sdk {

namespace {

using First = engine::FirstInstance<FBHelper>;

}  // namespace

FBHelper* FBHelper::Instance() { return First::get(); }

void FBHelper::awake() {
    if (!First::get()) {
        engine::Log::debug("mysdk FB helper awake 1");
        First::claim(*this);
        return;
    }
    engine::Log::debug("mysdk FB helper awake 2");
    // Spares the helper that already holds the slot if awake runs on it again.
    if (!First::holds(*this)) {
        engine::Log::debug("mysdk FB helper awake 3");
        engine::destroy(gameObject());
    }
}

}  // namespace mygame::sdk
