#include "ads/bridge/AdsMyTargetBridge.h"

namespace mygame::sdk {

// The shared body, compiled once here for this network.
template class NetBridge<AdsMyTargetBridge, AdsMyTargetIF, mygame::plugin::Android::AdsMyTargetAndroid>;

}  // namespace mygame::sdk
