#pragma once
// The interstitial countdown popup: opened by the in-game screen's timer, it mutes the stage and counts
// down 3 s ("Ads will be shown later {n}s"), then asks for the in-game interstitial and closes when the
// ad is over or cannot be shown. Once it starts closing it asks nothing more; a second close does
// nothing.
#include <functional>

#include "game/PopupUI.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Text.h"

class ShowAdsPopup : public PopupUI {
public:
    static constexpr float kCountdown = 3.0f;

    engine::Weak<engine::Text> desText;
    float timeLoadAds = 0.0f;  // seconds left of the countdown
    bool isShowFull = false;   // the interstitial has been asked for

    void Initialize(UICtrl* ui) override;
    // Base Show, the countdown from 3, every occupied slot muted.
    void Show(std::function<void()> close) override;
    // The countdown, then the interstitial.
    void update() override;
    void SetText(int second);
    // Base Hide (the close action), every occupied slot back at 0 dB. Nothing when not shown.
    void Hide() override;

private:
    bool open_ = false;  // shown and not closing
};
