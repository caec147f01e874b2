#include "ads/orchestration/AdsNativeObject.h"

#include "platform/engine/GameObject.h"
#include "sdk/core/SdkUtil.h"

namespace mygame::sdk {

void AdsNativeObject::pushNative2View(const std::string& placement, std::shared_ptr<vendor::mobileads::NativeAd>,
                                      AdCallBack cb) {
    SdkUtil::logd("ads native " + placement + " ntobject pushNative2View cannot draw native ads");
    gameObject().setActive(false);
    report(cb, AD_State::AD_LOAD_FAIL);
}

}  // namespace mygame::sdk
