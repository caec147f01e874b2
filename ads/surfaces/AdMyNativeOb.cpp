/*
 * Tells the board that its content is on; a clone still names the original board until
 * AdMyObject::copyFrom redirects it.
 */
#include "ads/surfaces/AdMyNativeOb.h"

#include "ads/surfaces/AdMyObject.h"

namespace mygame::sdk {

std::unique_ptr<engine::Component> AdMyNativeOb::clone() const {
    auto copy = std::make_unique<AdMyNativeOb>();
    copy->adOb = adOb;
    return copy;
}

void AdMyNativeOb::onEnable() {
    if (AdMyObject* board = adOb.get()) board->setAdLoaded();
}

}  // namespace mygame::sdk
