#pragma once
// A test in-scene board: always loaded. At set-up the coordinator's default texture, when there is one,
// becomes the main texture of every surface whose material has a main-texture slot; without one the board
// still counts as loaded and shows. Its surfaces (AdTestInfo) have no house default picture. Main thread only.
#include <memory>

#include "ads/surfaces/BaseAdCanvasObject.h"

namespace mygame::sdk {

class AdTestObject : public BaseAdCanvasObject {
public:
    std::unique_ptr<engine::Component> clone() const override { return std::make_unique<AdTestObject>(); }

    bool isLoaded() override {
        isAdLoaded = true;
        return true;
    }

protected:
    void settleLoaded(const std::shared_ptr<const engine::Texture2D>& ttdf) override;
};

}  // namespace mygame::sdk
