#pragma once
// An ad manager for the game's tests: it notes the interstitial and banner requests of the game and keeps
// each interstitial's callback for the test to answer, while its own interstitial rules (the placement
// rules, checkFullWillShow) stay real. `readyFull` gives it a loaded interstitial on a scripted AdMob
// adapter with every rule open, so that checkFullWillShow answers true.
#include <string>
#include <utility>
#include <vector>

#include "ads/orchestration/AdsHelper.h"
#include "platform/engine/GameObject.h"
#include "sdk/config/FIRhelper.h"
#include "tests/support/ScriptedAdapter.h"
#include "tests/support/TestWorld.h"

namespace game_test {

class GameAdsHelper : public mygame::sdk::AdsHelper {
public:
    struct Full {
        std::string placement;
        int level, typeShowImg, typeShowOnPlaying;
        bool isShowLoad, isHideBtClose, ischecknumover, isCheckDeltaTime, isAllowShow2;
        mygame::sdk::AdCallBack cb;
    };
    std::vector<Full> fulls;
    std::vector<std::string> banners;
    bool fullAnswer = true;

    bool showFull(std::string placement, int level, int typeShowImg, int typeShowOnPlaying, bool isShowLoad,
                  bool isHideBtClose, bool ischecknumover, mygame::sdk::AdCallBack cb, bool isCheckDeltaTime,
                  bool isAllowShow2) override {
        fulls.push_back({std::move(placement), level, typeShowImg, typeShowOnPlaying, isShowLoad, isHideBtClose,
                         ischecknumover, isCheckDeltaTime, isAllowShow2, std::move(cb)});
        return fullAnswer;
    }
    void showBanner(std::string placement, mygame::sdk::AD_BANNER_POS location, mygame::sdk::App_Open_ad_Orien orien,
                    int flagCollapse, int width, int maxH, float dxCenter, int dfFlagShow, int lvShow) override {
        banners.push_back(placement + " pos=" + std::to_string(static_cast<int>(location)) +
                          " orien=" + std::to_string(static_cast<int>(orien)) + " collapse=" + std::to_string(flagCollapse) +
                          " w=" + std::to_string(width) + " h=" + std::to_string(maxH) + " dx=" + std::to_string(dxCenter) +
                          " flag=" + std::to_string(dfFlagShow) + " lv=" + std::to_string(lvShow));
    }

    // Answers the last interstitial request with `state`.
    void answer(mygame::sdk::AD_State state) {
        if (!fulls.empty() && fulls.back().cb) fulls.back().cb(state);
    }
};

// The manager after its first frame, over `admob`.
inline GameAdsHelper& makeAds(testing_support::TestWorld& world, testing_support::ScriptedAdapter& admob) {
    engine::GameObject& object = engine::GameObject::create("AdsHelper");
    object.setActive(false);
    GameAdsHelper& ads = object.addComponent<GameAdsHelper>();
    ads.adsAdmobMy = &admob;
    object.setActive(true);
    world.step();
    return ads;
}

// Every interstitial rule open and an interstitial loaded: checkFullWillShow("ingame", ...) answers true.
inline void readyFull(GameAdsHelper& ads, testing_support::ScriptedAdapter& admob) {
    mygame::sdk::ObjectAdsCf& cf = *ads.currConfig;
    cf.fullSessionStart = 0;
    cf.fullLevelStart = 0;
    cf.fullTimeStart = 0;
    cf.fullDeltatime = 0;
    cf.fullImgDeltatime = 0;
    cf.fullDefaultNumover = 0;
    cf.full2TypeShow = 0;
    ads.fullDeltalTimeCurr = 0;
    cf.fullStepShowCircle = {0};
    cf.fullStepShowRe = {};
    ads.initListFull();
    ads.idxFullShowCircle = 0;
    admob.getPlFull(mygame::sdk::AdsBase::PLFullDefault, false)->isloaded = true;
}

// How many times the analytics event `name` was logged (queued while the services are not ready).
inline int eventCount(const std::string& name) {
    int n = 0;
    for (const auto& queued : mygame::sdk::FIRhelper::listWaitLog())
        if (queued.nameevent == name) ++n;
    return n;
}

}  // namespace game_test
