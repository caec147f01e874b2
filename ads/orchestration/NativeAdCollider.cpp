#include "ads/orchestration/NativeAdCollider.h"

namespace mygame::sdk {

void NativeAdCollider::onPointerClick(engine::PointerEventData&) {
    if (!isActiveAndEnabled() || !action_) return;
    // A copy: the action may replace itself or destroy the view.
    const auto action = action_;
    action();
}

void NativeAdCollider::paint(engine::UIPainter&, const engine::Rect&) const {}

}  // namespace mygame::sdk
