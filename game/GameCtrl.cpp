/*
 * Starts the game when the splash event fires and passes its ad requests on to AdsHelper.
 * Initialize works in a fixed order: the user interface, the home screen, then the loop clock. The
 * rewarded and interstitial methods wrap the caller's actions in a callback that filters the ad
 * states, so callers get a plain outcome instead of the states themselves. Without an ad manager a
 * request is logged and ends there, and no action runs.
 */
#include "game/GameCtrl.h"

#include <memory>
#include <utility>

#include "ads/orchestration/AdsHelper.h"
#include "game/HomeScreen.h"
#include "game/QuilbetCtrl.h"
#include "game/UICtrl.h"
#include "platform/engine/FirstInstance.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "sdk/config/FIRhelper.h"
#include "sdk/core/SDKManager.h"

namespace {

using First = engine::FirstInstance<GameCtrl>;
using mygame::sdk::AD_State;

bool endsInterstitial(AD_State state) {
    switch (state) {
        case AD_State::AD_SHOW_FAIL:
        case AD_State::AD_SHOW_MISS_CB:
        case AD_State::AD_CLOSE:
        case AD_State::AD_SHOW_FAIL2:
        case AD_State::AD_CLOSE2: return true;
        default: return false;
    }
}

}  // namespace

GameCtrl* GameCtrl::Instance() { return First::get(); }

void GameCtrl::awake() {
    First::claim(*this);
    engine::Time::setTargetFrameRate(kFrameRate);
    // The handler captures this, so onDestroy has to unsubscribe it, or a later event would call
    // into a destroyed component.
    finishLoad_ = mygame::sdk::SDKManager::CBFinishloadDing.subscribe([this] { Initialize(); });
}

void GameCtrl::onDestroy() { finishLoad_.unsubscribe(); }

void GameCtrl::Initialize() {
    UICtrl* ui = uiCtrl.get();
    if (initialized_) {
        if (ui) ui->ActiveScreen<HomeScreen>();
        return;
    }
    // Checked before initialized_ is set, so a later call can still start the game once a UICtrl
    // is there.
    if (!ui) {
        engine::Log::warning("GameCtrl Initialize: no UICtrl, the game is not started");
        return;
    }
    initialized_ = true;
    ui->Initialize(this);
    ui->ActiveScreen<HomeScreen>();
    // Last, because the clock's Initialize looks up the in-game screen through UICtrl and copies
    // its slots.
    if (auto* clock = quilbetCtrl.get()) clock->Initialize();
}

int GameCtrl::ShowAdsGift(const std::string& placement, int level, std::function<void()> action1,
                          std::function<void()> action2) {
    mygame::sdk::AdsHelper* ads = mygame::sdk::AdsHelper::Instance();
    if (!ads) {
        engine::Log::debug("GameCtrl ShowAdsGift " + placement + " lv=" + std::to_string(level) +
                           ": no ad manager, nothing granted");
        return kNoRewardedAd;
    }
    auto cb = [action1 = std::move(action1), action2 = std::move(action2)](AD_State state) {
        if (state == AD_State::AD_REWARD_OK) {
            if (action1) action1();
        } else if (state == AD_State::AD_SHOW_FAIL2 || state == AD_State::AD_CLOSE2) {
            if (action2) action2();
        }
    };
    return ads->showGift(placement, level, std::move(cb), false, true, true);
}

bool GameCtrl::ShowAdsFull(const std::string& txt, int level, std::function<void()> action, int index, bool isShow2) {
    mygame::sdk::AdsHelper* ads = mygame::sdk::AdsHelper::Instance();
    if (!ads) {
        engine::Log::debug("GameCtrl ShowAdsFull " + txt + ": no ad manager, nothing shown");
        return false;
    }
    const mygame::sdk::AdCfPlacement* rule = ads->getCfAdsPlacement("full_" + txt, index);
    if (!rule || rule->flagShow < 1) return false;
    // The rule's flag counts from 1 and the type passed on from 0: flag 1 asks for type 0, flag 3
    // for type 2.
    const int typeShowImg = rule->flagShow - 1;
    // Shared, because a std::function can be copied: all copies of the callback must see the same
    // flag for the action to run only once.
    auto ended = std::make_shared<bool>(false);
    auto cb = [ended, txt, action = std::move(action)](AD_State state) {
        // The flag is set before the action runs, so an end state that arrives from inside the
        // action is dropped too.
        if (!endsInterstitial(state) || *ended) return;
        *ended = true;
        mygame::sdk::FIRhelper::logEvent("show_ads_full");
        mygame::sdk::FIRhelper::logEvent("show_ads_full_" + txt);
        if (action) action();
    };
    return ads->showFull(txt, level, typeShowImg, 0, false, true, true, std::move(cb), true, isShow2);
}

void GameCtrl::showBanner(const std::string& placement, int flagCollapse) {
    mygame::sdk::AdsHelper* ads = mygame::sdk::AdsHelper::Instance();
    if (!ads) {
        engine::Log::debug("GameCtrl showBanner " + placement + ": no ad manager");
        return;
    }
    ads->showBanner(placement, mygame::sdk::AD_BANNER_POS::BOTTOM, mygame::sdk::App_Open_ad_Orien::Orien_Portraid,
                    flagCollapse, -2, -2, 0.0f, 1, -1);
}

void GameCtrl::ClearAllSound() {
    if (auto* clock = quilbetCtrl.get()) clock->ClearAll();
}

void GameCtrl::Refresh() {
    if (auto* clock = quilbetCtrl.get()) clock->RefreshAll();
}
