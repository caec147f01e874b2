#include "game/GameCtrl.h"

#include "platform/engine/FirstInstance.h"
#include "platform/engine/Log.h"

namespace {

using First = engine::FirstInstance<GameCtrl>;

}  // namespace

GameCtrl* GameCtrl::Instance() { return First::get(); }

void GameCtrl::awake() {
    First::claim(*this);
}

int GameCtrl::ShowAdsGift(const std::string& placement, int level, std::function<void()> /*action1*/,
                          std::function<void()> /*action2*/) {
    engine::Log::debug("GameCtrl ShowAdsGift " + placement + " lv=" + std::to_string(level) +
                       ": no rewarded ad available, nothing granted");
    return kNoRewardedAd;
}
