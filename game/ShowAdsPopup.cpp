/*
 * Counts down over a muted stage, then asks for a full-screen ad and closes. Show arms the
 * countdown, update runs it and makes the request once, and Hide brings the sound back. Two flags
 * steer this: open_ makes closing happen once, and isShowFull stops update while the ad is
 * pending.
 */
#include "game/ShowAdsPopup.h"

#include <cmath>
#include <string>
#include <utility>

#include "ads/orchestration/AdsHelper.h"
#include "game/GameCtrl.h"
#include "game/QuilbetCtrl.h"
#include "platform/engine/Time.h"

namespace {

QuilbetCtrl* stageClock() {
    GameCtrl* root = GameCtrl::Instance();
    return root ? root->quilbetCtrl.get() : nullptr;
}

}  // namespace

void ShowAdsPopup::Initialize(UICtrl* ui) { PopupUI::Initialize(ui); }

void ShowAdsPopup::Show(std::function<void()> close) {
    PopupUI::Show(std::move(close));
    open_ = true;
    isShowFull = false;
    timeLoadAds = kCountdown;
    SetText(static_cast<int>(kCountdown));
    if (QuilbetCtrl* c = stageClock()) c->PlayAll(-80);
}

void ShowAdsPopup::update() {
    if (!open_ || isShowFull) return;
    if (timeLoadAds > 0.0f) {
        timeLoadAds -= static_cast<float>(engine::Time::deltaTime());
        // Rounds up, so 2.4 s left shows 3 and 0 appears only when the time is used up. The
        // request waits for the next frame.
        SetText(timeLoadAds > 0.0f ? static_cast<int>(std::ceil(timeLoadAds)) : 0);
        return;
    }
    mygame::sdk::AdsHelper* ads = mygame::sdk::AdsHelper::Instance();
    if (!ads || !ads->checkFullWillShow("ingame", false, 99, false, true)) {
        Hide();
        return;
    }
    SetText(0);
    isShowFull = true;
    engine::Weak<ShowAdsPopup> self(this);
    GameCtrl* root = GameCtrl::Instance();
    const bool asked = root && root->ShowAdsFull("ingame", 99, [self] {
        if (ShowAdsPopup* popup = self.get()) popup->Hide();
    }, 1, true);
    if (!asked) Hide();
}

void ShowAdsPopup::SetText(int second) {
    if (auto* text = desText.get()) text->setText("Ads will be shown later " + std::to_string(second) + "s");
}

void ShowAdsPopup::Hide() {
    if (!open_) return;
    // Cleared before the base Hide, so a close action that calls Hide again returns at once.
    open_ = false;
    PopupUI::Hide();
    if (QuilbetCtrl* c = stageClock()) c->PlayAll(0);
    isShowFull = false;
}
