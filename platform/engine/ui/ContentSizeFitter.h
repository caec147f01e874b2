#pragma once
// Sizes its own rectangle to its content's minimum or preferred size (a layout group or graphics on the
// same object), per axis.
#include "platform/engine/ui/LayoutController.h"
#include "platform/engine/SceneChanges.h"

namespace engine {

class ContentSizeFitter final : public LayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit() const { return fit_[0]; }
    FitMode verticalFit() const { return fit_[1]; }
    void setHorizontalFit(FitMode mode) { fit_[0] = mode; SceneChanges::valuesChanged(); }
    void setVerticalFit(FitMode mode) { fit_[1] = mode; SceneChanges::valuesChanged(); }

    void setLayoutHorizontal() override { fit(0); }
    void setLayoutVertical() override { fit(1); }
    bool controlsSelf() const override { return true; }

private:
    void fit(int axis);
    FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

}  // namespace engine
