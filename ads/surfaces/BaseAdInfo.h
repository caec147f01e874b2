#pragma once
// One ad surface of an in-scene board: the renderer of the ad picture and, on boards that have one, the
// renderer of the house default picture. Networks derive their own records from it.
#include <memory>

#include "ads/surfaces/AdCanvasRenderer.h"
#include "platform/engine/Object.h"

namespace mygame::sdk {

struct BaseAdInfo {
    virtual ~BaseAdInfo() = default;
    // A record of the same type with the same flags and no renderers (a copied board remaps them).
    virtual std::unique_ptr<BaseAdInfo> cloneEmpty() const { return std::make_unique<BaseAdInfo>(*this); }

    engine::Weak<AdCanvasRenderer> mesh;
    engine::Weak<AdCanvasRenderer> defaultMesh;  // none on boards without a default picture
    bool isLoadDefault = false;
    bool isAdLoaded = false;
};

}  // namespace mygame::sdk
