/*
 * Works out the board's loaded flag from its surface records, refreshing them from their scene
 * components on the way. A flag raised at set-up by the always-show value alone falls at the next
 * isLoaded().
 */
#include "ads/surfaces/InSceneNetworkBoard.h"

#include "ads/surfaces/AdCanvasHelper.h"
#include "platform/engine/GameObject.h"
#include "platform/sdks/inscene/InSceneSurface.h"

namespace mygame::sdk {

bool InSceneNetworkBoard::anySurfaceLoaded() {
    bool any = false;
    for (const auto& info : listAdInfo) {
        if (!info) continue;
        if (AdCanvasRenderer* mesh = info->mesh.get())
            if (auto* surface = mesh->gameObject().getComponent<vendor::inscene::InSceneSurface>())
                info->isAdLoaded = surface->loaded();
        // No early exit: later records must still be refreshed after one is found loaded.
        any = any || info->isAdLoaded;
    }
    return any;
}

void InSceneNetworkBoard::settleLoaded(const std::shared_ptr<const engine::Texture2D>& /*ttdf*/) {
    const bool loaded = anySurfaceLoaded();
    isAdLoaded = loaded || AdCanvasHelper::cf_adcanvas_alshow() == 1;
}

bool InSceneNetworkBoard::isLoaded() {
    isAdLoaded = anySurfaceLoaded();
    return isAdLoaded;
}

}  // namespace mygame::sdk
