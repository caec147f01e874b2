/*
 * Both calls go straight to the running engine's device state, so no value is kept here.
 */
#include "platform/engine/Network.h"

#include "platform/engine/DeviceState.h"
#include "platform/engine/Engine.h"

namespace engine {

NetworkReachability Network::reachability() { return Engine::get().device().reachability; }
void Network::setReachability(NetworkReachability reachability) { Engine::get().device().reachability = reachability; }

}  // namespace engine
