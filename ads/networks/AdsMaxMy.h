#pragma once
// The AppLovin MAX adapter over the host's Java MAX controller (network key 60; it also stands for the
// pseudo-keys 60, MAX native full screen, and 61, MAX open ad, of the interstitial lists). It is kept
// inert: it never enables itself, so the ad manager's registry lookup skips it; every load answers
// AD_LOAD_FAIL once to a given callback, every show answers false and every loaded test 0.
//
// InitAds, once per process (an engine subsystem flag: the process ends with the engine), builds its two
// placements, "openad_default" (dicPLOpenAd, from nativeId) and "full_default" (dicPLNtFull, from
// nativeFullId), neither ever loaded, and asks the MAX bridge to initialise 2 s later on the main-thread
// queue (nothing when no bridge exists then). Main thread only.
#include <string>

#include "ads/orchestration/AdsBase.h"

namespace mygame::sdk {

class AdsMaxMy : public AdsBase {
public:
    AdsMaxMy() { adsType = 60; }

    std::string getname() const override { return "adsmaxMy"; }
    void AdsAwake() override {}  // stays disabled
    void InitAds() override;

    // The remote "cf_ntfull_click" value of the ad configuration; this adapter has no use for it.
    void setCfNtFull(std::string scfntfullClick) { (void)scfntfullClick; }
    void checkFloorInitRemote() override {}
    static void reCountNtFull() {}

    void tryLoadOpenAd(AdPlacementFull* adpl) override;
    void loadOpenAd(std::string placement, AdCallBack cb) override;
    bool showOpenAd(std::string placement, bool isShow2, bool isDelay, AdCallBack cb) override;
    int getOpenAdLoaded(std::string placement) override;

    void tryLoadBanner(AdPlacementBanner* adpl) override;
    void loadBanner(std::string placement, AdCallBack cb) override;
    bool showBanner(std::string placement, int pos, int width, int maxH, AdCallBack cb, float dxCenter,
                    bool highP) override;
    void hideBanner() override {}
    void destroyBanner() override {}

    void tryLoadNativeFull(AdPlacementFull* adpl) override;
    void loadNativeFull(std::string placement, AdCallBack cb) override;
    bool showNativeFull(std::string placement, bool isHideBtClose, bool isShow2, int timeClose, int timeDelay,
                        bool isAutoCloseWhenClick, AdCallBack cb) override;
    int getNativeFullLoaded(std::string) override { return 0; }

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

    // Marks of formats served for the first time; nothing reads them.
    bool openadisnew = true;
    bool bnnmisnew = true;
    bool bnclisnew = true;
    bool bnrectisnew = true;
    bool nativefullisnew = true;
    bool fullisnew = true;
    bool giftisnew = true;
};

}  // namespace mygame::sdk
