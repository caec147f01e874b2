/*
 * Configures the Gadsme helper: the constructor sets its network type and click guard, and
 * poolRules changes only the default placement, leaving the other pool defaults in force.
 */
#include "ads/surfaces/GadsmeHelper.h"

#include "platform/sdks/inscene/InSceneAdLibrary.h"

namespace mygame::sdk {

GadsmeHelper::GadsmeHelper()
    : InSceneNetworkHelper("gadsme", std::string(vendor::inscene::kGadsmeNetwork)),
      guard_({"gadsme", "Gadsme_onclick", 0x01, "adcv gadsme onclickGadsme Gadsme_clicking="}) {
    TypeAdCanvas = AdCanvasType::GadsMe;
}

BaseAdCanvas::PoolRules GadsmeHelper::poolRules() const {
    PoolRules rules;
    rules.defaultPlacement = "cvgm_default";
    return rules;
}

}  // namespace mygame::sdk
