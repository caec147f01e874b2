#pragma once
// One audio-ad network as the audio-ad front sees it: a scene component with its type and its place on
// screen (a canvas and a rectangle), and the operations the front calls. A show answers the network whose
// ad is on view, or null when none is.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

namespace mygame::sdk {

enum class AdAudioType : int32_t { Odeeo = 0, Audiomob = 1 };

class BaseAdAudio : public engine::Component {
public:
    // The network's type: the scene's value until onAwake, the network's own from then on.
    AdAudioType typeAdAudio = AdAudioType::Odeeo;
    engine::Weak<engine::Canvas> canvas;
    engine::Weak<engine::RectTransform> rect;

    // The hooks a network without work there leaves as they are: nothing by default.
    virtual void onAwake() = 0;
    virtual void onStart() {}
    // The consent dialog was shown.
    virtual void onShowCmpNative() {}
    // The user's consent answer (IAB TCF v2 string).
    virtual void onCMPOK(const std::string& /*iABTCv2String*/) {}
    virtual void onUpdate() {}
    virtual BaseAdAudio* show(int32_t xOffset, int32_t yOffset, int32_t size) = 0;
    virtual BaseAdAudio* show(engine::Canvas* cv, engine::RectTransform* rectTf) = 0;
    virtual BaseAdAudio* updatePos(engine::Canvas* cv, engine::RectTransform* rectTf) = 0;
    // Takes the network's own visual down.
    virtual void hideAds() = 0;
    virtual void close() {}
    // Whether the network may show now.
    virtual bool isShow() { return true; }
};

}  // namespace mygame::sdk
