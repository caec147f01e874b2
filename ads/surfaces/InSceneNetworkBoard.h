#pragma once
// The board of the Adverty, Bidstack and Gadsme networks: textured surfaces with a house default picture.
// At set-up it counts as loaded when any surface is loaded or the coordinator's always-show value
// (AdCanvasHelper::cf_adcanvas_alshow) is 1; isLoaded() recomputes the flag from the surfaces alone. A
// surface is loaded when its record says so, or, when the object of its ad picture carries the in-scene
// library's surface component (vendor::inscene::InSceneSurface), when that component is marked loaded.
// Main thread only.
#include <memory>

#include "ads/surfaces/BaseAdCanvasObject.h"

namespace mygame::sdk {

class InSceneNetworkBoard : public BaseAdCanvasObject {
public:
    bool isLoaded() override;

protected:
    void settleLoaded(const std::shared_ptr<const engine::Texture2D>& ttdf) override;

private:
    bool anySurfaceLoaded();
};

}  // namespace mygame::sdk
