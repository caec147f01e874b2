#pragma once
// The host's screen for the ironSource mediation SDK stand-in: what the SDK shows is drawn over the game
// as the host's ad views (a full-screen card whose close button appears after its delay, a banner at the
// top or bottom edge at its size in points), and the player's taps go back to the SDK.
#include <cstdint>
#include <functional>

#include "platform/sdks/ironsource/IronSource.h"

namespace app {

class IronSourceScreen : public vendor::ironsource::AdScreen {
public:
    uint64_t show(const Look& look, std::function<void()> onClose, std::function<void()> onClick) override;
    void hide(uint64_t id) override;
};

}  // namespace app
