/*
 * Polls the watched views in each late update and photographs a view once it has stayed up for the
 * settling time. A view coming up sets its pending flag, and the shot or an early close clears it,
 * so one appearance gives at most one picture.
 */
#include "app/ScreenShots.h"

#include <cstdio>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/UIRasterizer.h"

namespace app {

ScreenShots::ScreenShots(std::filesystem::path folder, std::vector<View> views) : folder_(std::move(folder)) {
    for (auto& view : views) watches_.push_back({std::move(view)});
}

void ScreenShots::lateUpdate() {
    const double now = engine::Time::unscaledTime();
    for (Watch& watch : watches_) {
        const bool up = watch.view.shown && watch.view.shown();
        if (up && !watch.up) {
            watch.upSince = now;
            watch.pending = true;
        } else if (!up && watch.pending) {
            engine::Log::debug("screenshots: " + watch.view.name + " was up for less than its settling time");
            watch.pending = false;
        }
        watch.up = up;
        // The tiny tolerance keeps rounding in the sum from delaying a shot that is due exactly
        // now.
        if (!watch.pending || now + 1e-9 < watch.upSince + kSettleSeconds) continue;
        watch.pending = false;
        char number[16];
        // The number advances even when the write then fails, leaving a gap in the sequence.
        std::snprintf(number, sizeof number, "%02d-", next_++);
        const std::filesystem::path file = folder_ / (number + watch.view.name + ".png");
        if (engine::UIRasterizer::screenshot(file, engine::Color::black())) {
            ++written_;
            engine::Log::debug("screenshots: " + file.string());
        } else {
            ++failed_;  // the rasteriser logged why
        }
    }
}

}  // namespace app
