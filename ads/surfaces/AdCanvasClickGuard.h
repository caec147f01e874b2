#pragma once
// The guard that keeps an app-open ad from interrupting the user after an in-scene board was clicked:
// the click leaves the app for the ad's link, and on the way back the app-open ad must not show. Held by
// the helper of each network whose boards open links (Google, house, Gadsme); the helper calls onClick
// from its click handler and onApplicationPause from its own hook, and the guard's waits are delayed
// calls of that helper (scaled game time), so they end with it.
//
// On a click (when "cf_adcanvas_click" has the network's bit and a device facade exists) app-open ads
// are disallowed and a 3.5 s wait starts; a second click starts the wait again. When the wait ends with
// the app never having left, app-open ads are allowed again. When the app leaves meanwhile, the wait
// changes nothing; when it comes back, app-open ads are allowed again 0.35 s later. Main thread only.
#include <cstdint>
#include <string>
#include <utility>

#include "platform/engine/Component.h"

namespace mygame::sdk {

class AdCanvasClickGuard {
public:
    static constexpr double kWaitNoLeave = 3.5;
    static constexpr double kWaitAfterReturn = 0.35;

    // One network's texts and switch bit.
    struct Network {
        std::string word;          // the log word after "adcv " ("google", "AdMy", "gadsme")
        std::string event;         // the analytics event of a click
        int32_t bit = 0;           // the network's bit of "cf_adcanvas_click"
        std::string clickLine;     // the click line before the clicking flag
    };

    explicit AdCanvasClickGuard(Network network) : network_(std::move(network)) {}

    void onClick(engine::Component& host);
    void onApplicationPause(engine::Component& host, bool paused);

    bool clicking() const { return clicking_; }
    int32_t stateClick() const { return stateClick_; }

private:
    void allowOpenAds(const char* lineEnd);

    Network network_;
    bool clicking_ = false;
    int32_t stateClick_ = 0;  // 0 idle, 1 clicked and the app has not left
};

}  // namespace mygame::sdk
