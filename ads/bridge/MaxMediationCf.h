#pragma once
// A scene component that marks where the MAX mediation settings would sit; it has no fields and no
// operations.
#include "platform/engine/Component.h"

namespace mygame::sdk {

class MaxMediationCf : public engine::Component {};

}  // namespace mygame::sdk
