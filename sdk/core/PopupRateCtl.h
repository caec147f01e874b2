#pragma once
// The five-star rating prompt the session manager offers the host game. Each time it becomes visible
// no star is chosen; a star button chooses that many stars; the rate button reports the choice and
// closes the prompt for good ("is_show_rate" 1); the close button only hides it. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace mygame::sdk {

class PopupRateCtl : public engine::Component {
public:
    static constexpr const char* kResourcePath = "Popup/PopupRate";
    static constexpr const char* kRatedKey = "is_show_rate";
    static constexpr int32_t kStarCount = 5;

    void onEnable() override;

    // Star button `count` (1 to 5): stars 0 to count - 1 are shown, the others hidden. Another count is
    // refused with a log line.
    void onclickStar(int32_t count);
    // Sends "game_rate_<stars>" when a star is chosen, asks for the store's review above 3 stars, stores
    // that the user rated and hides the prompt.
    void onClickRate();
    void onClose();

    int32_t countStar = 0;
    std::array<engine::Weak<engine::GameObject>, kStarCount> stars;  // the filled star of each button

    // What the prompt reaches above the SDK's floor, set by the session manager that makes it: the
    // analytics event and the store's in-app review. Unset, nothing is sent.
    std::function<void(const std::string&)> sendEvent;
    std::function<void()> requestReview;

private:
    void showStars(int32_t count);
};

}  // namespace mygame::sdk
