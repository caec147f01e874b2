#pragma once
// CanvasScaler: sets the scale factor of the root canvas on its object.
//   ConstantPixelSize: a fixed factor.
//   ScaleWithScreenSize: the factor that fits a reference resolution to the screen, matching its width
//   (match 0), its height (match 1) or a blend between them in log space; Expand and Shrink take the
//   smaller or the larger of the two ratios instead.
#include "platform/engine/Component.h"
#include "platform/engine/SceneChanges.h"
#include "platform/engine/ui/Geometry.h"

namespace engine {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode() const { return mode_; }
    void setUiScaleMode(ScaleMode mode) { mode_ = mode; SceneChanges::valuesChanged(); }
    // ConstantPixelSize only. Values of 0 or below, or not finite, are refused with a log line.
    float scaleFactor() const { return scaleFactor_; }
    void setScaleFactor(float factor);
    // Both sides above 0, else refused with a log line.
    Vector2 referenceResolution() const { return reference_; }
    void setReferenceResolution(Vector2 resolution);
    ScreenMatchMode screenMatchMode() const { return matchMode_; }
    void setScreenMatchMode(ScreenMatchMode mode) { matchMode_ = mode; SceneChanges::valuesChanged(); }
    // 0 matches the width, 1 the height; clamped to 0..1 (not finite: refused).
    float matchWidthOrHeight() const { return match_; }
    void setMatchWidthOrHeight(float match);

    // The factor for a screen of this size in pixels.
    float scaleFor(int screenWidth, int screenHeight) const;

private:
    ScaleMode mode_ = ScaleMode::ConstantPixelSize;
    float scaleFactor_ = 1.0f;
    Vector2 reference_{800.0f, 600.0f};
    ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float match_ = 0.0f;
};

}  // namespace engine
