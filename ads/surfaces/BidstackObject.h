#pragma once
// A Bidstack in-scene board: loaded through the always-show setting or a surface marked loaded in the scene
// (InSceneNetworkBoard). Main thread only.
#include <memory>

#include "ads/surfaces/BidstackPlacementType.h"
#include "ads/surfaces/InSceneNetworkBoard.h"

namespace mygame::sdk {

class BidstackObject : public InSceneNetworkBoard {
public:
    std::unique_ptr<engine::Component> clone() const override {
        auto copy = std::make_unique<BidstackObject>();
        copy->placementType = placementType;
        return copy;
    }
    BidstackPlacementType placementType = BidstackPlacementType::P_300x250;  // set in the scene; not read
};

}  // namespace mygame::sdk
