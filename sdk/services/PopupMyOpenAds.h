#pragma once
// The house app-open ad as a popup: a full-screen picture of one of the maker's games (a MyOpenAdsOb)
// that opens the game when tapped, with a close button that can be used only after 3 s of each showing.
// Nothing in the program shows it by code; its two click operations are bound to its buttons in the
// scene. Main thread only.
//
// - initAds keeps the record and the show callback; a record with a texture puts it on imgContent (a
//   sprite over the whole texture, pivot at the lower-left corner).
// - Each time the popup becomes active: the close button is made unusable, usable again after 3 s of
//   real time (so also while the game is paused at time scale 0), and the show callback hears 1.
// - Each time it becomes inactive, and when it is destroyed: the show callback hears 2 and is dropped,
//   so it hears one 2 per initAds and a popup shown again without a new initAds calls nothing.
// - A tap on the ad hides the popup, then opens its game: a game id beginning "http" (any case) as a link, only an
//   http or https one; any other only as a store package of letters, digits, "_" and "."; anything else,
//   or no record, opens nothing (a log line says why). The record's linkAds is not used.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "sdk/services/MyOpenAdsOb.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

class PopupMyOpenAds : public engine::Component {
public:
    // How long the close button stays unusable after the popup comes up, in seconds of real time.
    static constexpr double kCloseLockSeconds = 3.0;
    static constexpr int32_t kShown = 1;
    static constexpr int32_t kHidden = 2;

    std::optional<MyOpenAdsOb> myads;       // the house ad on view
    engine::Weak<engine::Button> btClose;   // the close button
    engine::Weak<engine::Image> imgContent; // the ad's picture

    void initAds(const MyOpenAdsOb& ad, std::function<void(int32_t)> cbShow);
    // The ad's button.
    void onclickAds();
    // The close button: deactivates the popup.
    void onClickClose();

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    engine::Routine unlockClose();
    void hidden();

    std::function<void(int32_t)> cbShow_;
};
