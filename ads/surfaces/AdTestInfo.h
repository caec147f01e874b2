#pragma once
// An ad surface of a test board: the renderer of its picture only (a test board has no house default
// picture, so defaultMesh stays none).
#include <memory>

#include "ads/surfaces/BaseAdInfo.h"

namespace mygame::sdk {

struct AdTestInfo : BaseAdInfo {
    std::unique_ptr<BaseAdInfo> cloneEmpty() const override {
        auto copy = std::make_unique<AdTestInfo>(*this);
        copy->defaultMesh = {};
        return copy;
    }
};

}  // namespace mygame::sdk
