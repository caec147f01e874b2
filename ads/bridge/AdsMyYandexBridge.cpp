#include "ads/bridge/AdsMyYandexBridge.h"

namespace mygame::sdk {

// The shared body, compiled once here for this network.
template class NetBridge<AdsMyYandexBridge, AdsMyYandexIF, mygame::plugin::Android::AdsMyYandexAndroid>;

}  // namespace mygame::sdk
