/*
 * Puts the default texture on a test board's surfaces, passing over empty entries and missing
 * renderers, and marks the board loaded.
 */
#include "ads/surfaces/AdTestObject.h"

namespace mygame::sdk {

void AdTestObject::settleLoaded(const std::shared_ptr<const engine::Texture2D>& ttdf) {
    if (ttdf)
        for (const auto& info : listAdInfo)
            if (AdCanvasRenderer* mesh = info ? info->mesh.get() : nullptr; mesh && mesh->hasMainTexture)
                mesh->mainTexture = ttdf;
    isAdLoaded = true;
}

}  // namespace mygame::sdk
