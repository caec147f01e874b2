#pragma once
// The AppLovin MAX adapter slot for network keys 6 and 11 (which slot holds it is the scene's choice;
// adsType is 6 unless the scene sets it). It is kept inert: it never enables itself, so the ad
// manager's registry lookup skips it; it builds no placement, every load answers AD_LOAD_FAIL once to a
// given callback, every show answers false and every loaded test 0. It carries the table that turns a
// mediation network's name, as MAX reports it, into a network number. Main thread only.
#include <string>
#include <string_view>

#include "ads/orchestration/AdsBase.h"

namespace mygame::sdk {

class AdsMax : public AdsBase {
public:
    // Row 3 of the network-name table: the name the MAX SDK reports for the game engine maker's own ad
    // network (number 2).
    static constexpr const char* kEngineAdsNetworkName = "Engine Ads";

    AdsMax() { adsType = 6; }

    // The network number of a mediation network name: the first of these texts the name contains
    // (case-sensitive) decides: "Google AdMob" 0, "Facebook" 1, kEngineAdsNetworkName 2, "AdColony" 40,
    // "Chartboost" 41, "Fyber" 42, "Google Ad Manager" 43, "InMobis" 44, "IronSource" 3, "Mintegral" 45,
    // "Tapjoy" 46, "Pangle" 47; anything else, the empty name included, 6 (MAX itself).
    static int getAdsType(std::string_view adsname);

    std::string getname() const override { return "max"; }
    void AdsAwake() override {}  // stays disabled
    void InitAds() override {}
    void startAds() {}

    void tryLoadBanner(AdPlacementBanner* adpl) override;
    void loadBanner(std::string placement, AdCallBack cb) override;
    bool showBanner(std::string placement, int pos, int width, int maxH, AdCallBack cb, float dxCenter,
                    bool highP) override;
    void hideBanner() override {}
    void destroyBanner() override {}

    void clearCurrFull(std::string) override {}
    void tryLoadFull(AdPlacementFull* adpl) override;
    void loadFull(std::string placement, AdCallBack cb) override;
    bool showFull(std::string placement, bool isShow2, float timeDelay, AdCallBack cb) override;
    int getFullLoaded(std::string) override { return 0; }

    void clearCurrGift(std::string) override {}
    void tryloadGift(AdPlacementFull* adpl) override;
    void loadGift(std::string placement, AdCallBack cb) override;
    bool showGift(std::string, float, AdCallBack) override { return false; }
    int getGiftLoaded(std::string) override { return 0; }

    // Ids of the Amazon bidding units a working adapter would pass on; nothing reads them.
    std::string amazonAppId;
    std::string amazonBnSlotId;
    std::string amazonBnLeaderSlotId;
    std::string amazonInterSlotId;
    std::string amazonVideoRewardedSlotId;
};

}  // namespace mygame::sdk
