/*
 * Ties the shared proxy to the main line with every format code, and adds the one command outside
 * the interface.
 */
#include "ads/bridge/AdsAdmobMyAndroid.h"

#include "ads/bridge/AdsAdmobMyBridge.h"

namespace mygame::plugin::Android {

AdsAdmobMyAndroid::AdsAdmobMyAndroid()
    : AdmobControllerProxy("AdsAdmobMyAndroid", &mygame::sdk::AdsAdmobMyBridge::line, Codes::All) {}

void AdsAdmobMyAndroid::setTestDevices(const std::string& testDevices) { send("setTestDevices", testDevices); }

}  // namespace mygame::plugin::Android
