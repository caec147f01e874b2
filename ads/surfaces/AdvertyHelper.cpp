/*
 * Gives the shared in-scene network helper its Adverty names, type, default placement and camera
 * choice, and reads the API keys from the stored preferences at each call.
 */
#include "ads/surfaces/AdvertyHelper.h"

#include "platform/sdks/inscene/InSceneAdLibrary.h"
#include "sdk/core/PlayerPrefsBase.h"

namespace mygame::sdk {

AdvertyHelper::AdvertyHelper() : InSceneNetworkHelper("adverty", std::string(vendor::inscene::kAdvertyNetwork)) {
    TypeAdCanvas = AdCanvasType::AdVerty;
}

void AdvertyHelper::onChangeCamera(engine::Camera* newCamera) {
    // The main camera is looked up once, here; a later change of it is not followed until the next
    // call.
    mainCamera = engine::Weak<engine::Camera>(newCamera ? newCamera : engine::Camera::main());
}

BaseAdCanvas::PoolRules AdvertyHelper::poolRules() const {
    PoolRules rules;
    rules.defaultPlacement = "cvav_default";
    return rules;
}

std::string AdvertyHelper::apiKeyAndroid() { return PlayerPrefsBase::Instance().getString(kKeyAndroid, ""); }

std::string AdvertyHelper::apiKeyIos() { return PlayerPrefsBase::Instance().getString(kKeyIos, ""); }

}  // namespace mygame::sdk
