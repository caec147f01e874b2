#pragma once
// The Gadsme in-scene network helper. No Gadsme library is connected: genAd answers none and the consent
// calls only log (InSceneNetworkHelper). It guards app-open ads after a click of one of its boards
// (onclickGadsme, bit 0x01 of "cf_adcanvas_click"). Pool: per requested shape, fifteen boards in use.
// Main thread only.
#include <cstdint>

#include "ads/surfaces/AdCanvasClickGuard.h"
#include "ads/surfaces/InSceneNetworkHelper.h"

namespace mygame::sdk {

using GadsmeObjectWithType = BaseAdCanvas::ObjectWithType;

class GadsmeHelper : public InSceneNetworkHelper {
public:
    GadsmeHelper();

    PoolRules poolRules() const override;

    // A Gadsme board was clicked.
    void onclickGadsme() { guard_.onClick(*this); }
    bool Gadsme_clicking() const { return guard_.clicking(); }
    int32_t stateClick() const { return guard_.stateClick(); }

    void onApplicationPause(bool paused) override { guard_.onApplicationPause(*this, paused); }

private:
    AdCanvasClickGuard guard_;
};

}  // namespace mygame::sdk
