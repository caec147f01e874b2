#pragma once
// An Adverty in-scene board: loaded through the always-show setting or a surface marked loaded in the scene
// (InSceneNetworkBoard). Main thread only.
#include <memory>

#include "ads/surfaces/InSceneNetworkBoard.h"

namespace mygame::sdk {

class AdvertyObject : public InSceneNetworkBoard {
public:
    std::unique_ptr<engine::Component> clone() const override { return std::make_unique<AdvertyObject>(); }
};

}  // namespace mygame::sdk
