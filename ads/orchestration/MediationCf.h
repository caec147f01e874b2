#pragma once
// A mediation settings component of the ad scene; it holds no settings and no flow of the system fills it.
#include "platform/engine/Component.h"

namespace mygame::sdk {

class MediationCf : public engine::Component {};

}  // namespace mygame::sdk
