/*
 * Binds the shared controller proxy to the low-floor line and cuts off the operations this line
 * leaves out, by overriding them with bodies that never call the base class.
 */
#include "ads/bridge/AdsAdmobMyLowAndroid.h"

#include "ads/bridge/AdsAdmobMyLowBridge.h"

namespace mygame::plugin::Android {

// Hands over the line() function and not a bridge pointer, since the proxy can outlive the bridge
// that made it.
AdsAdmobMyLowAndroid::AdsAdmobMyLowAndroid()
    : AdmobControllerProxy("AdsAdmobMyLowAndroid", &mygame::sdk::AdsAdmobMyLowBridge::line, Codes::LowFloor) {}

bool AdsAdmobMyLowAndroid::showBnNt(const std::string&, int, int, int, int, bool, float, float, int) { return false; }
void AdsAdmobMyLowAndroid::loadBnNt(const std::string&, const std::string&, bool) {}
void AdsAdmobMyLowAndroid::hideBnNt() {}
void AdsAdmobMyLowAndroid::destroyBnNt() {}
void AdsAdmobMyLowAndroid::setCfNtFull(int, int, int, int, int, int) {}
void AdsAdmobMyLowAndroid::setCfNtFullFbExcluse(int, int, const std::string&) {}
void AdsAdmobMyLowAndroid::setCfNtClFbExcluse(int, int, const std::string&) {}
void AdsAdmobMyLowAndroid::setTypeBnnt(bool) {}
void AdsAdmobMyLowAndroid::loadMultiNtFull(const std::string&, const std::string&, bool) {}
bool AdsAdmobMyLowAndroid::showMultiNtFull(const std::string&, bool, int, bool) { return false; }

}  // namespace mygame::plugin::Android
