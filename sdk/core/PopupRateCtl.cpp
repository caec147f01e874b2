/*
 * Turns star presses into a remembered choice and, when the rate button is pressed, passes it on
 * through callbacks that may be unset.
 */
#include "sdk/core/PopupRateCtl.h"

#include "platform/engine/Log.h"
#include "sdk/core/PlayerPrefsBase.h"

namespace mygame::sdk {

void PopupRateCtl::onEnable() {
    countStar = 0;
    showStars(0);
}

void PopupRateCtl::showStars(int32_t count) {
    for (int32_t i = 0; i < kStarCount; ++i) {
        // A star whose object is gone is skipped.
        if (engine::GameObject* star = stars[static_cast<size_t>(i)].get()) star->setActive(i < count);
    }
}

void PopupRateCtl::onclickStar(int32_t count) {
    if (count < 1 || count > kStarCount) {
        engine::Log::warning("mysdk: rate star " + std::to_string(count) + " refused: 1 to 5 stars");
        return;
    }
    countStar = count;
    showStars(count);
}

void PopupRateCtl::onClickRate() {
    if (countStar > 0) {
        if (sendEvent) sendEvent("game_rate_" + std::to_string(countStar));
        // Choosing 4 or 5 stars also asks for the review; 3 stars send only "game_rate_3".
        if (countStar > 3 && requestReview) requestReview();
    }
    PlayerPrefsBase::Instance().setInt(kRatedKey, 1);
    gameObject().setActive(false);
}

void PopupRateCtl::onClose() { gameObject().setActive(false); }

}  // namespace mygame::sdk
