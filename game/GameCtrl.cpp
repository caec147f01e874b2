#include "game/GameCtrl.h"

#include <utility>

#include "ads/orchestration/AdsHelper.h"
#include "platform/engine/FirstInstance.h"
#include "platform/engine/Log.h"

namespace {

using First = engine::FirstInstance<GameCtrl>;

}  // namespace

GameCtrl* GameCtrl::Instance() { return First::get(); }

void GameCtrl::awake() {
    First::claim(*this);
}

int GameCtrl::ShowAdsGift(const std::string& placement, int level, std::function<void()> action1,
                          std::function<void()> action2) {
    using mygame::sdk::AD_State;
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
