#include "game/GameCtrl.h"

#include "platform/engine/Log.h"

namespace {

engine::Weak<GameCtrl>& firstInstance() {
    static engine::Weak<GameCtrl> instance;
    return instance;
}

}  // namespace

GameCtrl* GameCtrl::Instance() { return firstInstance().get(); }

void GameCtrl::awake() {
    if (!firstInstance()) firstInstance() = engine::Weak<GameCtrl>(this);
}

int GameCtrl::ShowAdsGift(const std::string& placement, int level, std::function<void()> /*action1*/,
                          std::function<void()> /*action2*/) {
    engine::Log::debug("GameCtrl ShowAdsGift " + placement + " lv=" + std::to_string(level) +
                       ": no rewarded ad available, nothing granted");
    return kNoRewardedAd;
}
