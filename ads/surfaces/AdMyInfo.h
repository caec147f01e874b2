#pragma once
// An ad surface of a house board: the face that shows the house content and the face's world-space UI
// canvas, beside the shared surface record.
#include <memory>

#include "ads/surfaces/BaseAdInfo.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Canvas.h"

namespace mygame::sdk {

struct AdMyInfo : BaseAdInfo {
    std::unique_ptr<BaseAdInfo> cloneEmpty() const override { return std::make_unique<AdMyInfo>(*this); }

    engine::Weak<engine::GameObject> face;
    engine::Weak<engine::Canvas> cvAd;
};

}  // namespace mygame::sdk
