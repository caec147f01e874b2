/*
 * Checks the scaling settings and computes from them how many screen pixels one canvas unit takes.
 * The setters refuse values that would break the arithmetic, so scaleFor can divide by the
 * reference sides without testing them again. scaleFor itself changes nothing.
 */
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/SceneChanges.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Log.h"

namespace engine {

void CanvasScaler::setScaleFactor(float factor) {
    SceneChanges::valuesChanged();  // layout reads it
    if (!(factor > 0.0f) || !std::isfinite(factor)) {
        Log::error("CanvasScaler.scaleFactor " + std::to_string(factor) + " refused");
        return;
    }
    scaleFactor_ = factor;
}

void CanvasScaler::setReferenceResolution(Vector2 resolution) {
    SceneChanges::valuesChanged();  // layout reads it
    if (!(resolution.x > 0.0f && resolution.y > 0.0f) || !resolution.isFinite()) {
        Log::error("CanvasScaler.referenceResolution " + std::to_string(resolution.x) + "x" +
                   std::to_string(resolution.y) + " refused");
        return;
    }
    reference_ = resolution;
}

void CanvasScaler::setMatchWidthOrHeight(float match) {
    SceneChanges::valuesChanged();  // layout reads it
    if (!std::isfinite(match)) {
        Log::error("CanvasScaler.matchWidthOrHeight: value not finite; refused");
        return;
    }
    match_ = std::clamp(match, 0.0f, 1.0f);
}

float CanvasScaler::scaleFor(int screenWidth, int screenHeight) const {
    if (mode_ == ScaleMode::ConstantPixelSize) return scaleFactor_;
    // A screen side of 0 would give a ratio of 0, whose logarithm is minus infinity, so the factor
    // falls back to 1.
    if (screenWidth <= 0 || screenHeight <= 0) return 1.0f;
    // For 1920x1080 against 800x600 the ratios are 2.4 and 1.8, so Expand gives 1.8 and Shrink
    // 2.4.
    const float wRatio = static_cast<float>(screenWidth) / reference_.x;
    const float hRatio = static_cast<float>(screenHeight) / reference_.y;
    switch (matchMode_) {
        case ScreenMatchMode::Expand: return std::min(wRatio, hRatio);
        case ScreenMatchMode::Shrink: return std::max(wRatio, hRatio);
        case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    // Blending in log space keeps a 2x wider and a 2x taller screen symmetric about match 0.5.
    const float logW = std::log2(wRatio);
    const float logH = std::log2(hRatio);
    // With those ratios match 0 gives 2.4, match 1 gives 1.8 and 0.5 their geometric mean, about
    // 2.08.
    return std::exp2(logW + (logH - logW) * match_);
}

}  // namespace engine
