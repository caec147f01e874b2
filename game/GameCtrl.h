#pragma once
// The root of the game, as far as the stage uses it: the loop clock, and the rewarded-ad request that
// unlocks a sound.
//
// The ad orchestrator's rewarded rules are not built yet, so this build's ShowAdsGift answers as a
// manager with no rewarded ad available: nothing is shown, no callback runs, nothing is granted. The
// game root's start-up (screens, home screen, clock initialisation), its interstitial and banner
// requests come with the game root.
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class QuilbetCtrl;

class GameCtrl : public engine::Component {
public:
    // The answer of ShowAdsGift when no network has a rewarded ad loaded.
    static constexpr int kNoRewardedAd = -2;

    // The first root created; null when there is none.
    static GameCtrl* Instance();

    engine::Weak<QuilbetCtrl> quilbetCtrl;

    void awake() override;

    // A rewarded ad for `placement` at `level`: `action1` runs when the reward is earned, `action2` when a
    // second interstitial after it fails or closes. Answers the ad manager's result. Here: no rewarded ad
    // is available; answers kNoRewardedAd and calls neither action. Virtual so that a test can stand in
    // an ad manager with answers of its own.
    virtual int ShowAdsGift(const std::string& placement, int level, std::function<void()> action1,
                            std::function<void()> action2);
};
