#pragma once
// The root of the game, as far as the stage uses it: the loop clock, and the rewarded-ad request that
// unlocks a sound, which goes to the ad manager's rewarded rules. The game root's start-up (screens,
// home screen, clock initialisation), its interstitial and banner requests come with the game root.
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class QuilbetCtrl;

class GameCtrl : public engine::Component {
public:
    // The answer of ShowAdsGift when no network has a rewarded ad loaded, or when there is no ad manager.
    static constexpr int kNoRewardedAd = -2;

    // The first root created; null when there is none.
    static GameCtrl* Instance();

    engine::Weak<QuilbetCtrl> quilbetCtrl;

    void awake() override;

    // A rewarded ad for `placement` at `level` through AdsHelper::showGift (close button shown, a second
    // interstitial allowed, native full-screen ads closing on a click); answers its result unchanged.
    // `action1` runs on AD_REWARD_OK (at once when rewarded ads are removed), `action2` on AD_SHOW_FAIL2
    // or AD_CLOSE2 of a second interstitial that ended last; every other state is ignored. Without an ad
    // manager: kNoRewardedAd, and neither action runs. Virtual so that a test can stand in answers of
    // its own.
    virtual int ShowAdsGift(const std::string& placement, int level, std::function<void()> action1,
                            std::function<void()> action2);
};
