#pragma once
// The TopOn adapter slot (network key 12). No ad SDK stands behind it: it never enables itself, so the
// ad manager's registry lookup skips it; it builds no placement, every load answers AD_LOAD_FAIL once to
// a given callback, every show answers false and every loaded test 0. The ad manager's open-ad entry
// asks its showSplashAds(), which answers false.
//
// The application key and the splash placement id a working adapter would need are settings (keys
// below) with placeholder defaults; they are never logged. Main thread only.
#include <cstdint>
#include <string>

#include "ads/orchestration/AdsBase.h"

namespace mygame::sdk {

class AdsToponMe : public AdsBase {
public:
    static constexpr const char* kAppKeySetting = "mem_topon_appkey";
    static constexpr const char* kSplashIdSetting = "mem_topon_splash_id";
    // Placeholders of the forms TopOn uses: an application key of 32 lowercase hexadecimal digits and a
    // splash placement id of 14 characters.
    static constexpr const char* kDefaultAppKey = "00000000000000000000000000000000";
    static constexpr const char* kDefaultSplashId = "b0000000000000";

    AdsToponMe() { adsType = 12; }

    std::string getname() const override { return "topon"; }
    void AdsAwake() override {}
    void InitAds() override {}

    // The application key and splash placement id from the settings store (the defaults above when unset).
    std::string appkey() const;
    std::string splashAdId() const;

    void loadSplashAds() {}
    bool showSplashAds() override { return false; }

    void tryLoadBanner(AdPlacementBanner* adpl) override;
    void loadBanner(std::string placement, AdCallBack cb) override;
    bool showBanner(std::string placement, int pos, int width, int maxH, AdCallBack cb, float dxCenter,
                    bool highP) override;
    void hideBanner() override {}
    void destroyBanner() override {}

    void clearCurrFull(std::string placement) override;
    void tryLoadFull(AdPlacementFull* adpl) override;
    void loadFull(std::string placement, AdCallBack cb) override;
    bool showFull(std::string placement, bool isShow2, float timeDelay, AdCallBack cb) override;
    int getFullLoaded(std::string) override { return 0; }

    void clearCurrGift(std::string) override {}
    void tryloadGift(AdPlacementFull* adpl) override;
    // Takes a pending callback of the rewarded placement, when there is one, and answers `cb`
    // AD_LOAD_FAIL once.
    void loadGift(std::string placement, AdCallBack cb) override;
    bool showGift(std::string, float, AdCallBack) override { return false; }
    int getGiftLoaded(std::string) override { return 0; }

    int32_t posBnCurr = -1;
    bool isAdsInited = false;
    bool isSplashLoading = false;
};

}  // namespace mygame::sdk
