#pragma once
// The Google in-scene network helper. No Google in-scene ad library is connected: genAd answers none and
// the consent calls only log (InSceneNetworkHelper). It keeps the list of Google in-scene ad-unit ids,
// rebuilt at its first frame from the stored "mem_list_immirsive" and whenever the remote configuration
// brings "cf_immersive" (initListIds), and guards app-open ads after a click of one of its boards
// (onclickGoogle). Pool: every request under Size6x5, one board in use, facing mode 1. Instance() is the
// last helper set up, until it is destroyed. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ads/surfaces/AdCanvasClickGuard.h"
#include "ads/surfaces/GooglePlacementId.h"
#include "ads/surfaces/InSceneNetworkHelper.h"

namespace mygame::sdk {

using GoogleObjectWithType = BaseAdCanvas::ObjectWithType;

class GoogleHelper : public InSceneNetworkHelper {
public:
    // The stored ad-unit id list and its default (one Google ad-unit id; configuration).
    static constexpr const char* kListKey = "mem_list_immirsive";
    static constexpr const char* kListDefault = "ca-app-pub-0000000000000000/1000000030";

    GoogleHelper();

    static GoogleHelper* Instance();

    std::vector<GooglePlacementId> listIds;

    void onAwake() override;
    void onStart() override;
    PoolRules poolRules() const override;

    // Rebuilds listIds: one record per "#" group, each holding the group's ";" pieces, empty ones kept.
    void initListIds(std::string_view slist);

    // A Google board was clicked.
    void onclickGoogle() { guard_.onClick(*this); }
    bool Google_clicking() const { return guard_.clicking(); }
    int32_t stateClick() const { return guard_.stateClick(); }

    void onApplicationPause(bool paused) override { guard_.onApplicationPause(*this, paused); }
    void onDestroy() override;

private:
    AdCanvasClickGuard guard_;
};

}  // namespace mygame::sdk
