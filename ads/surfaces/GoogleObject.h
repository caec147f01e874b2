#pragma once
// A Google in-scene board: textured surfaces with a house default picture. With no Google in-scene ad
// library connected it never becomes loaded by itself: its first frame clears the loaded flag, and each
// later enabling with nothing loaded marks the moment of a new load (tloadFail, at most once per 15 s),
// a load that does nothing here. The load callbacks are what such a library would call. Main thread only.
#include <cstdint>
#include <memory>

#include "ads/surfaces/BaseAdCanvasObject.h"

namespace mygame::sdk {

class GoogleObject : public BaseAdCanvasObject {
public:
    // The least time between two load starts, in ms.
    static constexpr int64_t kReloadWaitMs = 15'000;

    std::unique_ptr<engine::Component> clone() const override { return std::make_unique<GoogleObject>(); }

    int64_t tloadFail = 0;     // Unix ms of the last load start or failure
    bool isCallStart = false;  // the board has had its first frame
    bool isLoading = false;    // never set: no load runs
    int32_t isLoadOther = 1;   // "cf_adcanvas_loadotherfgg"; not used further

    void initAds(BaseAdCanvas* adhelper, const std::string& placementName,
                 std::shared_ptr<const engine::Texture2D> ttdf) override;
    bool isLoaded() override { return isAdLoaded; }

    void start() override;
    void onEnable() override;

    // Load callbacks of a Google in-scene ad library.
    void OnAdLoaded();
    void OnAdLoadFail();
    void OnAdImplession();
    void OnAdClick();

private:
    void loadAd() {}
};

}  // namespace mygame::sdk
