/*
 * Lays out the nine parts of a board's frame from one size. setSize checks the size, records it in
 * sizeAd and then places each part through its weak handle, so start can replay the stored size. A
 * clone's handles still name the original's parts until AdMyObject::copyFrom remaps them.
 */
#include "ads/surfaces/AdMyFaceSize.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace mygame::sdk {

namespace {

// A part that was not set or is already destroyed is skipped, and the others are still placed.
void place(const engine::Weak<AdCanvasTransform>& part, engine::Vector3 position) {
    if (AdCanvasTransform* t = part.get()) t->setPosition(position);
}

void place(const engine::Weak<AdCanvasTransform>& part, engine::Vector3 position, engine::Vector3 scale) {
    if (AdCanvasTransform* t = part.get()) {
        t->setPosition(position);
        t->setLocalScale(scale);
    }
}

// A stretch of 2v − 1, clamped at 0.
float stretch(float v) { return std::max(0.0f, 2.0f * v - 1.0f); }

}  // namespace

std::unique_ptr<engine::Component> AdMyFaceSize::clone() const {
    auto copy = std::make_unique<AdMyFaceSize>();
    copy->sizeAd = sizeAd;
    copy->connerTL = connerTL;
    copy->connerTR = connerTR;
    copy->connerBL = connerBL;
    copy->connerBR = connerBR;
    copy->center = center;
    copy->top = top;
    copy->buttom = buttom;
    copy->left = left;
    copy->right = right;
    return copy;
}

void AdMyFaceSize::setSize(engine::Vector2 size) {
    if (!std::isfinite(size.x) || !std::isfinite(size.y)) {
        engine::Log::warning("mysdk: adcv AdMy frame size refused: not finite");
        return;
    }
    sizeAd = size;
    const float x = size.x;
    const float y = size.y;
    // A size of 4 by 2 gives hx 1.875 and hy 0.875; the centre then stretches to 7 by 3.
    const float hx = x / 2.0f - kInset;
    const float hy = y / 2.0f - kInset;
    place(center, {0.0f, 0.0f, 0.0f}, {stretch(x), stretch(y), kDepthScale});
    // The left parts stand at +x and the right parts at -x.
    place(connerTL, {hx, hy, 0.0f});
    place(connerTR, {-hx, hy, 0.0f});
    place(connerBL, {hx, -hy, 0.0f});
    place(connerBR, {-hx, -hy, 0.0f});
    place(top, {0.0f, hy, 0.0f}, {stretch(x), 1.0f, kDepthScale});
    place(buttom, {0.0f, -hy, 0.0f}, {stretch(x), 1.0f, kDepthScale});
    // A side edge takes its length from the height, but on its own x scale.
    place(left, {hx, 0.0f, 0.0f}, {stretch(y), 1.0f, kDepthScale});
    place(right, {-hx, 0.0f, 0.0f}, {stretch(y), 1.0f, kDepthScale});
}

}  // namespace mygame::sdk
