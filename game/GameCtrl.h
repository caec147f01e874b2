#pragma once
// The root of the game. When the SDK's splash ends (SDKManager::CBFinishloadDing) it initialises the
// user interface, shows the home screen and starts the loop clock. It is also the game's only door to
// the ad manager: every rewarded, interstitial and banner request of the game goes through it, with the
// arguments the game uses (the game has no levels: its requests pass 99).
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"

class DataCtrl;
class QuilbetCtrl;
class UICtrl;

class GameCtrl : public engine::Component {
public:
    // The answer of ShowAdsGift when no network has a rewarded ad loaded, or when there is no ad manager.
    static constexpr int kNoRewardedAd = -2;
    static constexpr int kFrameRate = 60;

    // The first root created; null when there is none.
    static GameCtrl* Instance();

    engine::Weak<DataCtrl> dataCtrl;
    engine::Weak<UICtrl> uiCtrl;
    engine::Weak<QuilbetCtrl> quilbetCtrl;

    // Claims Instance, sets the target frame rate to 60 and subscribes Initialize to
    // SDKManager::CBFinishloadDing; the subscription ends with the component.
    void awake() override;
    void onDestroy() override;

    // The first call: the shell initialised (popups, then screens), the home screen shown, the loop
    // clock started on the in-game screen's slots. Later calls only bring the home screen back: a second
    // initialisation would spawn the phase buttons again, bind every button twice and empty the clock
    // under occupied slots. Without a shell: a log line, and nothing is initialised.
    void Initialize();
    bool IsInitialized() const { return initialized_; }

    // A rewarded ad for `placement` at `level` through AdsHelper::showGift (close button shown, a second
    // interstitial allowed, native full-screen ads closing on a click); answers its result unchanged.
    // `action1` runs on AD_REWARD_OK (at once when rewarded ads are removed), `action2` on AD_SHOW_FAIL2
    // or AD_CLOSE2 of a second interstitial that ended last; every other state is ignored. Without an ad
    // manager: kNoRewardedAd, and neither action runs. Virtual so that a test can stand in answers of
    // its own.
    virtual int ShowAdsGift(const std::string& placement, int level, std::function<void()> action1,
                            std::function<void()> action2);
    // An interstitial for `txt` under the placement rule "full_{txt}" (created with flag `index` when
    // there is none). No rule, or a flag below 1: false, nothing shown, `action` not called. Otherwise
    // AdsHelper::showFull's answer; the request's first end state (AD_SHOW_FAIL, AD_SHOW_MISS_CB,
    // AD_CLOSE, AD_SHOW_FAIL2 or AD_CLOSE2) logs "show_ads_full" and "show_ads_full_{txt}" and runs
    // `action`, once: later end states of the same request (an ad closing after its watchdog reported
    // it missing) are ignored.
    bool ShowAdsFull(const std::string& txt, int level, std::function<void()> action, int index, bool isShow2);
    // A banner for `placement` at the bottom, portrait, of the screen's width and the default height.
    void showBanner(const std::string& placement, int flagCollapse);
    // The loop clock's ClearAll and RefreshAll.
    void ClearAllSound();
    void Refresh();

private:
    engine::Event<>::Subscription finishLoad_;
    bool initialized_ = false;
};
