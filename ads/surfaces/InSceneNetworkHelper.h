#pragma once
// What the Google, Adverty, Bidstack and Gadsme helpers share: each pools its boards (BaseAdCanvas) and
// stands in front of an in-scene ad library (vendor::inscene) that is not connected to any ad source, so
// its genAd answers none, its start-up, per-frame step and click set-up do nothing, and its consent calls
// log a line and reach the library. Consent strings are logged as their length only, through the gated
// log. Main thread only.
#include <cstdint>
#include <string>

#include "ads/surfaces/BaseAdCanvas.h"
#include "platform/sdks/inscene/InSceneAdLibrary.h"

namespace mygame::sdk {

class InSceneNetworkHelper : public BaseAdCanvas {
public:
    // `word` is the network's word in its "adcv" lines ("google", "adverty", "Bidstack", "gadsme").
    InSceneNetworkHelper(std::string word, std::string network);

    void onAwake() override { setUpPool(); }
    void onChangeCamera(engine::Camera* newCamera) override;
    void onShowCmpNative() override;
    void onCMPOK(const std::string& iABTCv2String) override;
    // No ad source behind the library: no board.
    BaseAdCanvasObject* genAd(AdCanvasSize type, const std::string& placement, engine::Vector3 pos, bool isDisableObj,
                              engine::Vector3 forward, AdCanvasTransform* target = nullptr, int32_t stateLookat = 0,
                              bool isFloowY = false) override;

    const vendor::inscene::InSceneAdLibrary& library() const { return library_; }

protected:
    // The consent-form line; Bidstack writes it straight to the engine's log.
    virtual void logShowCmp(const std::string& line);

    std::string word_;
    vendor::inscene::InSceneAdLibrary library_;
};

}  // namespace mygame::sdk
