/*
 * Passes consent events on to the in-scene library after logging them, and keeps the current
 * camera for the boards' base class. Every board request is answered with null, so callers must
 * cope with that.
 */
#include "ads/surfaces/InSceneNetworkHelper.h"

#include <utility>

#include "sdk/core/SdkUtil.h"

namespace mygame::sdk {

InSceneNetworkHelper::InSceneNetworkHelper(std::string word, std::string network)
    : word_(std::move(word)), library_(std::move(network)) {}

void InSceneNetworkHelper::onChangeCamera(engine::Camera* newCamera) {
    mainCamera = engine::Weak<engine::Camera>(newCamera);
}

void InSceneNetworkHelper::logShowCmp(const std::string& line) { SdkUtil::logd(line); }

void InSceneNetworkHelper::onShowCmpNative() {
    // Goes through the virtual logShowCmp, so a derived helper can redirect this line; the onCMPOK
    // line cannot be redirected that way.
    logShowCmp("adcv " + word_ + " onShowCmpiOS");
    library_.consentDialogShown();
}

void InSceneNetworkHelper::onCMPOK(const std::string& iABTCv2String) {
    // The consent string itself is never logged.
    SdkUtil::logd("adcv " + word_ + " onCMPOK len=" + std::to_string(iABTCv2String.size()));
    library_.setConsent(iABTCv2String);
}

BaseAdCanvasObject* InSceneNetworkHelper::genAd(AdCanvasSize, const std::string&, engine::Vector3, bool,
                                                engine::Vector3, AdCanvasTransform*, int32_t, bool) {
    return nullptr;
}

}  // namespace mygame::sdk
