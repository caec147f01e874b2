#pragma once
// The house in-scene network helper (AdCanvasType AdMy): it pools house boards (AdMyObject) that show
// the app's own content. Pool: every request under Size6x5, fifteen boards in use, boards raised 7 units
// above the requested point, facing mode 1. With a camera stored (onChangeCamera), a request at a point
// out of that camera's view is refused, and every hand-out gives the board's canvases the scene's main
// camera. Its genAd answers none (nothing in this build serves house boards through the rotation; the
// integration calls getAdsWithType), its consent calls only log and it guards app-open ads after a click
// of a house board (onclickAdMy, bit 0x10 of "cf_adcanvas_click"). Instance() is the last helper set up,
// until it is destroyed. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "ads/surfaces/AdCanvasClickGuard.h"
#include "ads/surfaces/AdMyPlacementId.h"
#include "ads/surfaces/BaseAdCanvas.h"

namespace mygame::sdk {

using AdMyObjectWithType = BaseAdCanvas::ObjectWithType;

class AdMyHelper : public BaseAdCanvas {
public:
    // How far above the requested point a house board stands.
    static constexpr float kRaise = 7.0f;

    AdMyHelper();

    static AdMyHelper* Instance();
    // Whether the point is in the camera's view: viewport x and y strictly between 0 and 1, and in
    // front of the camera (the engine's camera sits at the origin looking along +z, so z above 0).
    static bool PointInCameraView(engine::Vector3 point, const engine::Camera& camera);

    std::vector<AdMyPlacementId> listIds;  // not used

    void onAwake() override;
    void onChangeCamera(engine::Camera* newCamera) override { mainCamera = engine::Weak<engine::Camera>(newCamera); }
    void onShowCmpNative() override;
    void onCMPOK(const std::string& iABTCv2String) override;
    BaseAdCanvasObject* genAd(AdCanvasSize type, const std::string& placement, engine::Vector3 pos, bool isDisableObj,
                              engine::Vector3 forward, AdCanvasTransform* target = nullptr, int32_t stateLookat = 0,
                              bool isFloowY = false) override;
    PoolRules poolRules() const override;

    // A house board was clicked.
    void onclickAdMy() { guard_.onClick(*this); }
    bool AdMy_clicking() const { return guard_.clicking(); }
    int32_t stateClick() const { return guard_.stateClick(); }

    void onApplicationPause(bool paused) override { guard_.onApplicationPause(*this, paused); }
    void onDestroy() override;

protected:
    bool acceptsPosition(engine::Vector3 pos) const override;
    void afterHandOut(BaseAdCanvasObject& board) override;

private:
    AdCanvasClickGuard guard_;
};

}  // namespace mygame::sdk
