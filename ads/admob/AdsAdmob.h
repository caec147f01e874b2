#pragma once
// The direct AdMob adapter, kept disabled: it builds its banner, collapsible, rectangle, interstitial
// and rewarded placement tables, but every load answers AD_LOAD_FAIL once, every show answers false and
// every loaded test 0. isEnable stays false and the ad manager never registers it, so no waterfall
// reaches it. Main thread only.
#include <cstdint>
#include <string>

#include "ads/orchestration/AdsBase.h"

namespace mygame::sdk {

class AdsAdmob : public AdsBase {
public:
    std::string getname() const override { return "adsmob"; }
    void AdsAwake() override {}
    // initBanner, initFull, initGift, then the network names.
    void InitAds() override;
    void initNative() {}
    void checkFloorInitRemote() override {}
    void checkFloorInit() {}

    // The banner tables: from the live configuration's lists (empty lists leave the tables empty), or,
    // for a network type other than 0, one "full_default" record each from the adapter's own ids.
    void initBanner() override;
    // The interstitial and rewarded tables: the configuration's list, then the built-in default entry.
    void initFull() override;
    void initGift() override;

    void tryLoadBanner(AdPlacementBanner* adpl) override;
    void loadBanner(std::string placement, AdCallBack cb) override;
    bool showBanner(std::string placement, int pos, int width, int maxH, AdCallBack cb, float dxCenter,
                    bool highP) override;
    void hideBanner() override {}
    void destroyBanner() override {}

    void tryLoadCollapseBanner(AdPlacementBanner* adpl) override;
    void loadCollapseBanner(std::string placement, AdCallBack cb) override;
    bool showCollapseBanner(std::string placement, int pos, int width, int maxH, float dxCenter,
                            AdCallBack cb) override;
    void hideCollapseBanner() override {}
    void destroyCollapseBanner() override {}

    void tryLoadRectBanner(AdPlacementBanner* adpl) override;
    void loadRectBanner(std::string placement, AdCallBack cb) override;
    bool showRectBanner(std::string placement, int pos, float width, int maxH, float dxCenter, float dyVertical,
                        AdCallBack cb) override;
    void hideRectBanner() override {}
    void destroyRectBanner() override {}

    void tryLoadNative(AdPlacementNative*, int, AdsNativeObject*, AdCallBack) override {}
    void loadNative(std::string, AdsNativeObject*, AdCallBack) override {}
    bool showNative(std::string placement, AdsNativeObject* ad, bool isRefresh, AdCallBack cb) override;
    void freeNative(AdsNativeObject*) override {}
    void freeAllNative() override {}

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

    int64_t timeShowBanner = 0;
    float bnClDxcenter = 0.0f;
    bool waitReinitBanner = false;  // a banner rebuild was skipped: the last asked banner was loading
    bool bnIsFirInit = false;
    bool fullIsFirInit = false;
    bool giftIsFirInit = false;
    // This adapter's own collapsible id, which nothing sets: with a network type other than 0 the
    // collapsible table gets a record without units. (It hides the base's field of the same name.)
    std::string bannerCollapseId;

private:
    std::string log(std::string_view text) const;
};

}  // namespace mygame::sdk
