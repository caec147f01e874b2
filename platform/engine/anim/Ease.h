#pragma once
// Easing functions: the shape of a tween's progress over its duration.
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,  // overshoot 1.70158 (InOutBack: 1.70158 × 1.525)
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// The eased progress at `t` (clamped to [0, 1]): exactly 0 at 0 and exactly 1 at 1. Back and elastic eases
// leave [0, 1] in between.
double easeValue(Ease ease, double t);

const char* toString(Ease ease);

}  // namespace engine
