#pragma once
// The Adverty in-scene network helper. No Adverty library is connected: genAd answers none and the
// consent calls only log (InSceneNetworkHelper); a click of one of its boards does nothing. Given no
// camera it takes the scene's main camera. Its API keys are settings ("adcv_adverty_key_android",
// "adcv_adverty_key_ios", empty by default: configuration), read by no one in this build and never logged.
// Pool: per requested shape, fifteen boards in use. Main thread only.
#include <string>

#include "ads/surfaces/InSceneNetworkHelper.h"

namespace mygame::sdk {

using AdvertyObjectWithType = BaseAdCanvas::ObjectWithType;

class AdvertyHelper : public InSceneNetworkHelper {
public:
    static constexpr const char* kKeyAndroid = "adcv_adverty_key_android";
    static constexpr const char* kKeyIos = "adcv_adverty_key_ios";

    AdvertyHelper();

    void onChangeCamera(engine::Camera* newCamera) override;
    PoolRules poolRules() const override;

    static std::string apiKeyAndroid();
    static std::string apiKeyIos();

    void onclickAdverty() {}
};

}  // namespace mygame::sdk
