#pragma once
// The nine-part frame of a house board, sized to the ad's width and height (sizeAd, x by y): a centre,
// four corners and four edges, each an object with its AdCanvasTransform. The parts' positions are
// relative to the frame (the frame is their origin). Corner and edge centres sit 0.125 inside the
// half-size; the centre and the edges stretch to 2x − 1 (2y − 1 for the side edges), never below 0, so a
// size under 0.5 gives a flat centre rather than a mirrored one. Sized at the component's first frame
// and at every setSize. Main thread only.
#include <memory>

#include "ads/surfaces/AdCanvasTransform.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Geometry.h"

namespace mygame::sdk {

class AdMyFaceSize : public engine::Component {
public:
    static constexpr float kInset = 0.125f;
    static constexpr float kDepthScale = 0.2f;

    std::unique_ptr<engine::Component> clone() const override;
    void start() override { setSize(sizeAd); }

    // A size that is not finite is refused with a log line.
    void setSize(engine::Vector2 size);

    engine::Vector2 sizeAd{1.0f, 1.0f};
    // Set in the scene.
    engine::Weak<AdCanvasTransform> connerTL, connerTR, connerBL, connerBR, center, top, buttom, left, right;
};

}  // namespace mygame::sdk
