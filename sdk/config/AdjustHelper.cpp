#include "sdk/config/AdjustHelper.h"

#include "platform/engine/Object.h"

namespace mygame::sdk {

namespace {

engine::Weak<AdjustHelper>& firstInstance() {
    static engine::Weak<AdjustHelper> instance;
    return instance;
}

}  // namespace

AdjustHelper* AdjustHelper::Instance() { return firstInstance().get(); }

void AdjustHelper::awake() {
    if (!firstInstance()) firstInstance() = engine::Weak<AdjustHelper>(this);
    isInit = false;
}

void AdjustHelper::LogEvent(AdjustEventName, const std::map<std::string, std::string>&) {}

}  // namespace mygame::sdk
