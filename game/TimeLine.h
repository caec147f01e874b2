#pragma once
// The period bar of the in-game screen: its fill shows how much of the current loop period remains.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Image.h"

class TimeLine : public engine::Component {
public:
    engine::Weak<engine::Image> fillImg;  // a filled image, fill 0 to 1

    // Fill = curTime / timeMax when curTime is above 0 (and timeMax is), else 0.
    void SetTimeLine(double curTime, double timeMax);
};
