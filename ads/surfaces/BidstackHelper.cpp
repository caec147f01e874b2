/*
 * Sets the Bidstack helper's type and default placement, and rotates through the placement ids
 * stored per format.
 */
#include "ads/surfaces/BidstackHelper.h"

#include "platform/engine/Log.h"
#include "platform/sdks/inscene/InSceneAdLibrary.h"

namespace mygame::sdk {

BidstackHelper::BidstackHelper() : InSceneNetworkHelper("Bidstack", std::string(vendor::inscene::kBidstackNetwork)) {
    TypeAdCanvas = AdCanvasType::Bidstack;
}

BaseAdCanvas::PoolRules BidstackHelper::poolRules() const {
    PoolRules rules;
    rules.defaultPlacement = "cvbt_default";
    return rules;
}

void BidstackHelper::logShowCmp(const std::string& line) { engine::Log::debug("mysdk: " + line); }

std::optional<std::string> BidstackHelper::getPlacementId(BidstackPlacementType type) {
    for (BidstackPlacementIdWithType& record : listPlacementsWithType) {
        if (record.type != type) continue;
        const int32_t count = static_cast<int32_t>(record.listPlacements.size());
        // An empty list has count 0, so index 0 already fails here and the modulo below never
        // divides by zero.
        if (record.idx < 0 || record.idx >= count) return std::nullopt;
        std::string id = record.listPlacements[static_cast<size_t>(record.idx)];
        // With three ids, idx runs 0, 1, 2 and then returns to 0.
        record.idx = (record.idx + 1) % count;
        return id;
    }
    return std::nullopt;
}

}  // namespace mygame::sdk
