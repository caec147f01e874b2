#pragma once
// The Bidstack in-scene network helper. No Bidstack library is connected: genAd answers none and the
// consent calls only log (InSceneNetworkHelper; its consent-form line goes straight to the engine's log).
// It keeps the scene's placement ids per format and hands them out in turn (getPlacementId), which nothing
// in this build asks for. Pool: per requested shape, fifteen boards in use. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "ads/surfaces/BidstackPlacementIdWithType.h"
#include "ads/surfaces/InSceneNetworkHelper.h"

namespace mygame::sdk {

using BidstackObjectWithType = BaseAdCanvas::ObjectWithType;

class BidstackHelper : public InSceneNetworkHelper {
public:
    BidstackHelper();

    std::vector<BidstackPlacementIdWithType> listPlacementsWithType;  // set in the scene

    PoolRules poolRules() const override;

    // The next id of the first record of the format, or none (no record, or an empty list).
    std::optional<std::string> getPlacementId(BidstackPlacementType type);

protected:
    void logShowCmp(const std::string& line) override;
};

}  // namespace mygame::sdk
