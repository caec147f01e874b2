#pragma once
// A house in-scene board: its surfaces (AdMyInfo) are UI faces with world-space canvases instead of
// textured meshes, keyed in the surface map by each face's parent's parent. It starts not loaded and
// becomes loaded, and shows, when its house content (AdMyNativeOb) is switched on; nothing clears the flag
// again. The helper hands it the scene's main camera for its canvases. Main thread only.
#include <memory>
#include <string>

#include "ads/surfaces/BaseAdCanvasObject.h"

namespace mygame::sdk {

class AdMyObject : public BaseAdCanvasObject {
public:
    std::unique_ptr<engine::Component> clone() const override { return std::make_unique<AdMyObject>(); }

    void initAds(BaseAdCanvas* adhelper, const std::string& placementName,
                 std::shared_ptr<const engine::Texture2D> ttdf) override;
    bool isLoaded() override { return isAdLoaded; }
    // Deactivates every face and every frame object.
    void hideAds() override;
    // Settles the frame objects (setStatusObj(disableObj)) and activates every face.
    void showAds() override;
    // Every face's canvas gets `cam` as its camera; nothing before set-up.
    void onchangeCamera(engine::Camera* cam) override;
    // The board has its content: it shows at once when set up, else at its next initAds.
    void setAdLoaded();

    // Also takes the faces, their canvases, the frame's parts and the house content to the copy's own.
    void copyFrom(const BaseAdCanvasObject& original) override;

protected:
    engine::GameObject* surfaceKey(const BaseAdInfo& info) const override;
};

}  // namespace mygame::sdk
