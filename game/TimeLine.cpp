#include "game/TimeLine.h"

#include <cmath>

void TimeLine::SetTimeLine(double curTime, double timeMax) {
    auto* image = fillImg.get();
    if (!image) return;
    // A period of no length has nothing left to show (and must not divide by 0).
    const double fill = curTime > 0.0 && timeMax > 0.0 ? curTime / timeMax : 0.0;
    image->setFillAmount(std::isfinite(fill) ? static_cast<float>(fill) : 0.0f);
}
