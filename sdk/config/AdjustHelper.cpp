/*
 * Offers the claimed helper through Instance and discards logged events; awake resets isInit,
 * which nothing here sets to true.
 */
#include "sdk/config/AdjustHelper.h"

#include "platform/engine/FirstInstance.h"
#include "platform/engine/Object.h"

namespace mygame::sdk {

namespace {

using First = engine::FirstInstance<AdjustHelper>;

}  // namespace

AdjustHelper* AdjustHelper::Instance() { return First::get(); }

void AdjustHelper::awake() {
    First::claim(*this);
    isInit = false;
}

void AdjustHelper::LogEvent(AdjustEventName, const std::map<std::string, std::string>&) {}

}  // namespace mygame::sdk
