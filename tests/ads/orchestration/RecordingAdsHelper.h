#pragma once
// An ad manager that notes the preloads it is asked for instead of refusing them.
#include <string>
#include <vector>

#include "ads/orchestration/AdsHelper.h"
#include "sdk/core/SdkUtil.h"

namespace testing_support {

class RecordingAdsHelper : public mygame::sdk::AdsHelper {
public:
    struct Preload {
        std::string operation, placement;
        bool isSplash = false;
        int level = 0, typeImg = 0;
        bool ischecknumover = false, withCallback = false;
        int64_t at = 0;  // wall clock when asked
    };
    std::vector<Preload> preloads;

    void loadFull4ThisTurn(std::string placement, bool isSplash, int level, int typeImg, bool ischecknumover,
                           mygame::sdk::AdCallBack cb) override {
        preloads.push_back({"loadFull4ThisTurn", placement, isSplash, level, typeImg, ischecknumover,
                            static_cast<bool>(cb), mygame::sdk::SdkUtil::CurrentTimeMilis()});
    }
    void loadGift4ThisTurn(std::string placement, int lv, mygame::sdk::AdCallBack cb) override {
        preloads.push_back({"loadGift4ThisTurn", placement, false, lv, 0, false, static_cast<bool>(cb),
                            mygame::sdk::SdkUtil::CurrentTimeMilis()});
    }
};

// An ad manager that notes the banner hides it is asked for ("hideBanner(0, false)", ...); the banner
// orchestration's own hides only write a debug line.
class HidingAdsHelper : public mygame::sdk::AdsHelper {
public:
    std::vector<std::string> hides;
    void hideBanner(int type, bool isOnlyBn) override {
        hides.push_back("hideBanner(" + std::to_string(type) + ", " + (isOnlyBn ? "true" : "false") + ")");
    }
    void hideBannerCollapse(bool isDestroy) override {
        hides.push_back(std::string("hideBannerCollapse(") + (isDestroy ? "true" : "false") + ")");
    }
    void hideBannerRect() override { hides.push_back("hideBannerRect()"); }
};

}  // namespace testing_support
