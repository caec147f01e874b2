#pragma once
// The main AdMob line's controller proxy: the command interface of AdsAdmobMyBridge over its own Java
// controller, and the Java listener whose callbacks reach AdsAdmobMyBridge's events (every format code
// of the controller's table). See AdmobControllerProxy for the wire.
#include <string>

#include "ads/bridge/AdmobControllerProxy.h"

namespace mygame::plugin::Android {

class AdsAdmobMyAndroid final : public AdmobControllerProxy {
public:
    // Makes the controller with (current activity, this proxy); see AdmobControllerProxy for a failure.
    AdsAdmobMyAndroid();

    // Outside the command interface: the controller's test devices.
    void setTestDevices(const std::string& testDevices);
};

}  // namespace mygame::plugin::Android
