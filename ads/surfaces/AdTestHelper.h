#pragma once
// The test in-scene network: the one live path of the in-scene ads. Its genAd hands out pooled boards
// (AdTestObject) that show the coordinator's default texture at once; its per-frame step (onUpdate, which
// the coordinator does not call: the integration drives it) runs every board in use. It has no consent or
// click handling. Pool: per requested shape, fifteen boards in use. Main thread only.
#include <cstdint>
#include <string>

#include "ads/surfaces/BaseAdCanvas.h"

namespace mygame::sdk {

using AdTestObjectWithType = BaseAdCanvas::ObjectWithType;

class AdTestHelper : public BaseAdCanvas {
public:
    void onAwake() override { setUpPool(); }
    void onChangeCamera(engine::Camera* newCamera) override { mainCamera = engine::Weak<engine::Camera>(newCamera); }
    void onShowCmpNative() override {}
    void onCMPOK(const std::string& /*iABTCv2String*/) override {}
    void onUpdate() override;
    // A board from the pool; its frame objects are hidden with isDisableObj, shown without. Its scale is reset to 1.
    BaseAdCanvasObject* genAd(AdCanvasSize type, const std::string& placement, engine::Vector3 pos, bool isDisableObj,
                              engine::Vector3 forward, AdCanvasTransform* target = nullptr, int32_t stateLookat = 0,
                              bool isFloowY = false) override;
    PoolRules poolRules() const override;
};

}  // namespace mygame::sdk
