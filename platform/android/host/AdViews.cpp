/*
 * Turns an ad's look into an engine overlay and keeps a list of the overlays put up this way. A
 * look is checked first, then wrapped in a builder that gets the screen size and answers the
 * fills, texts and tap areas of a full-screen card or a framed banner. The id the overlay layer
 * gives is the key in the list, which has its own lock and is looked up through the running
 * engine. Updates and removals go ahead only for listed ids, and the status queries join the
 * listed looks with what the overlay layer reports.
 */
#include "platform/android/host/AdViews.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/Subsystems.h"
#include "platform/engine/ui/OverlayViews.h"

namespace android::host {

namespace {

using engine::Color;
using engine::OverlayFill;
using engine::OverlayText;
using engine::OverlayView;
using engine::Rect;

// Sizes are in points: a point is 1/320 of the screen's shorter side, so the usual 320 x 50 banner spans
// a portrait screen's width.
constexpr float kPointsAcross = 320.0f;
constexpr float kBannerWidth = 320.0f, kBannerHeight = 50.0f;
constexpr float kRectangleWidth = 300.0f, kRectangleHeight = 250.0f;
constexpr float kCloseBox = 32.0f, kCloseMargin = 8.0f;
constexpr float kBannerCloseBox = 24.0f, kBannerCloseMargin = 4.0f;
constexpr float kExpandedFactor = 5.0f;

constexpr Color kBackdrop{0.06f, 0.07f, 0.09f, 0.94f};
constexpr Color kCardText{0.95f, 0.95f, 0.95f, 1.0f};
constexpr Color kCardDimText{0.65f, 0.68f, 0.72f, 1.0f};
constexpr Color kCloseFill{0.92f, 0.92f, 0.92f, 1.0f};
constexpr Color kCloseMark{0.1f, 0.1f, 0.1f, 1.0f};
constexpr Color kBannerFill{0.97f, 0.96f, 0.90f, 1.0f};
constexpr Color kBannerFrame{0.25f, 0.30f, 0.40f, 1.0f};
constexpr Color kBannerText{0.12f, 0.12f, 0.15f, 1.0f};

// Pixels per point, taken from the shorter side so that turning the screen keeps an ad's size:
// 1080 x 1920 and 1920 x 1080 both give 1080 / 320 = 3.375, which makes a 320 x 50 banner 1080 x
// 168.75 pixels.
float pointScale(int width, int height) { return static_cast<float>(std::min(width, height)) / kPointsAcross; }

bool isRectangle(const std::string& format) { return format.find("rect") != std::string::npos; }

// The views shown by this engine, in the order they were put up (any thread).
class ShownAdViews {
public:
    void add(uint64_t id, AdViewLook look) {
        std::lock_guard<std::mutex> lock(mutex_);
        views_.emplace_back(id, std::move(look));
    }
    bool has(uint64_t id) const {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::any_of(views_.begin(), views_.end(), [&](const auto& v) { return v.first == id; });
    }
    // Does nothing when the id has left the list meanwhile. The look is moved into the matching
    // entry, so this counts on an id being listed once.
    void replace(uint64_t id, AdViewLook look) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& v : views_)
            if (v.first == id) v.second = std::move(look);
    }
    // Answers whether the id was listed, so that of two threads hiding the same view only one goes
    // on to remove the overlay.
    bool remove(uint64_t id) {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::erase_if(views_, [&](const auto& v) { return v.first == id; }) > 0;
    }
    // A copy, so callers can ask the overlay layer about the ids without holding the lock.
    std::vector<std::pair<uint64_t, AdViewLook>> list() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return views_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<uint64_t, AdViewLook>> views_;
};

OverlayView fullScreenCard(const AdViewLook& look, const AdViewHandlers& handlers, int width, int height) {
    const float pt = pointScale(width, height);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    OverlayView view;
    view.rect = {0.0f, 0.0f, w, h};
    view.fills.push_back(OverlayFill{{0.0f, 0.0f, w, h}, kBackdrop});
    const float line = 36.0f * pt, margin = 16.0f * pt;
    const float textWidth = std::max(0.0f, w - 2.0f * margin);
    const float middle = h / 2.0f;
    view.texts.push_back(OverlayText{look.network, {margin, middle + line, textWidth, line}, 28.0f * pt, kCardText});
    view.texts.push_back(OverlayText{look.format, {margin, middle, textWidth, line}, 20.0f * pt, kCardText});
    view.texts.push_back(OverlayText{look.placement, {margin, middle - line, textWidth, line}, 16.0f * pt, kCardDimText});
    view.texts.push_back(OverlayText{"Ad", {margin, margin, textWidth, line}, 12.0f * pt, kCardDimText});

    // The close button: a box in the top-right corner, drawn and tappable once its delay has passed.
    const double after = look.closeButtonAfter;
    const float box = kCloseBox * pt;
    // On 1080 x 1920 the box is 108 pixels wide and its margin 27, so its lower left corner is at
    // x 945, y 1785.
    const Rect closeRect{w - box - kCloseMargin * pt, h - box - kCloseMargin * pt, box, box};
    view.fills.push_back(OverlayFill{closeRect, kCloseFill, after});
    view.texts.push_back(OverlayText{"X", closeRect, box * 0.75f, kCloseMark, after});

    // The whole card clicks the ad; the close box, listed later, wins where it is.
    view.taps.push_back({view.rect, handlers.onClick});
    view.taps.push_back({closeRect, handlers.onCloseTap, after});
    return view;
}

// Only view.rect is in screen coordinates; the fills, texts and taps count from the lower left
// corner of the view.
OverlayView bannerView(const AdViewLook& look, const AdViewHandlers& handlers, int width, int height) {
    const float pt = pointScale(width, height);
    const float sw = static_cast<float>(width), sh = static_cast<float>(height);
    const bool rectangle = isRectangle(look.format);
    float w = (look.width > 0.0f ? look.width : rectangle ? kRectangleWidth : kBannerWidth) * pt;
    float h = (look.height > 0.0f ? look.height : rectangle ? kRectangleHeight : kBannerHeight) * pt;
    // Expanding comes before the cap at the screen size and before the position is worked out, so
    // a view at TOP grows downwards: on 1080 x 1920 a 50 point banner goes from 168.75 to 843.75
    // high, and its lower edge from y 1751.25 to 1076.25.
    if (look.expanded) h *= kExpandedFactor;
    w = std::min(w, sw);
    h = std::min(h, sh);
    float y = 0.0f;
    switch (look.pos) {
        case 0: y = sh - h; break;                             // TOP: at the top edge
        case 2: y = (sh - h) / 2.0f; break;                    // CENTER
        case 3: y = sh - kBannerHeight * pt - h; break;        // TOPDOWN: under a top banner's height
        default: y = 0.0f; break;                              // BOTTOM
    }
    // The offsets are added after the cap and are not capped themselves, so a large one can move
    // the view partly off the screen. A positive dyVertical moves it up.
    const float x = (sw - w) / 2.0f + look.dxCenter * pt;
    y += look.dyVertical * pt;

    OverlayView view;
    view.rect = {x, y, w, h};
    view.fills.push_back(OverlayFill{{0.0f, 0.0f, w, h}, kBannerFill});
    view.frameColor = kBannerFrame;
    view.frameWidth = std::max(1.0f, 1.5f * pt);
    const float pad = 4.0f * pt;
    const float inner = std::max(0.0f, w - 2.0f * pad);
    const float half = h / 2.0f;
    view.texts.push_back(OverlayText{look.network + " " + look.format, {pad, half, inner, half}, 16.0f * pt, kBannerText});
    view.texts.push_back(OverlayText{look.placement, {pad, 0.0f, inner, half}, 12.0f * pt, kBannerText});
    view.taps.push_back({{0.0f, 0.0f, w, h}, handlers.onClick});
    if (look.closeButton) {
        // Listed after the ad's own area: the box wins where it is.
        const float box = std::min({kBannerCloseBox * pt, w, h});
        // The margin shrinks so that the box stays inside a small view: with a scale of 1 and a
        // shorter side of 26, the box is 24 and the margin 2 instead of 4.
        const float margin = std::min(kBannerCloseMargin * pt, std::max(0.0f, std::min(w, h) - box));
        const Rect closeRect{w - box - margin, h - box - margin, box, box};
        view.fills.push_back(OverlayFill{closeRect, kCloseFill});
        view.texts.push_back(OverlayText{"X", closeRect, box * 0.75f, kCloseMark});
        view.taps.push_back({closeRect, handlers.onCloseTap});
    }
    return view;
}

bool finite(float v) { return std::isfinite(v); }

// False (an error line) for a look that cannot be drawn; an unknown position becomes the bottom.
bool checkLook(AdViewLook& look) {
    // The finite test is needed beside the comparison because an infinite size would pass as 0 or
    // above.
    const bool numbersOk = std::isfinite(look.closeButtonAfter) && look.closeButtonAfter >= 0.0 && finite(look.width) &&
                           finite(look.height) && look.width >= 0.0f && look.height >= 0.0f && finite(look.dxCenter) &&
                           finite(look.dyVertical);
    if (!numbersOk) {
        engine::Log::error("AdViews.show refused for " + look.network + " " + look.format +
                           ": the delay and sizes must be finite and 0 or above, the offsets finite");
        return false;
    }
    if (!look.fullScreen && (look.pos < 0 || look.pos > 3)) {
        engine::Log::warning("AdViews.show: position code " + std::to_string(look.pos) + " of " + look.network + " " +
                             look.format + " is unknown; shown at the bottom");
        // Changed in the look itself, before it is stored, so views() also reports the bottom
        // position.
        look.pos = 1;
    }
    return true;
}

// Laid out on the main thread, where the screen is read, and again when its size changes.
engine::OverlayViews::Builder builder(const AdViewLook& look, AdViewHandlers handlers) {
    // Holds its own copies of the look and the handlers, since it outlives the call that made it
    // and may run more than once.
    return [look, handlers = std::move(handlers)](int width, int height) {
        return look.fullScreen ? fullScreenCard(look, handlers, width, height) : bannerView(look, handlers, width, height);
    };
}

}  // namespace

uint64_t AdViews::show(AdViewLook look, AdViewHandlers handlers) {
    if (!checkLook(look)) return 0;
    auto shown = engine::Subsystems::shareRunning<ShownAdViews>();
    if (!shown) return 0;  // no engine runs: nothing is drawn
    // The builder copies the look, which leaves this one free to be moved into the list. An id of
    // 0 is not listed.
    const uint64_t id = engine::OverlayViews::add(builder(look, std::move(handlers)));
    if (id != 0) shown->add(id, std::move(look));
    return id;
}

bool AdViews::update(uint64_t id, AdViewLook look, AdViewHandlers handlers) {
    if (id == 0 || !checkLook(look)) return false;
    auto shown = engine::Subsystems::shareRunning<ShownAdViews>();
    // Only the views this class put up.
    if (!shown || !shown->has(id)) return false;
    // The overlay is changed first, so a failed update leaves the old look in the list.
    if (!engine::OverlayViews::update(id, builder(look, std::move(handlers)))) return false;
    shown->replace(id, std::move(look));
    return true;
}

void AdViews::hide(uint64_t id) {
    if (id == 0) return;
    auto shown = engine::Subsystems::shareRunning<ShownAdViews>();
    // Only the views this class put up: an id of another overlay is left alone.
    if (shown && shown->remove(id)) engine::OverlayViews::remove(id);
}

std::vector<AdViewState> AdViews::views() {
    std::vector<AdViewState> out;
    auto shown = engine::Subsystems::shareRunning<ShownAdViews>();
    if (!shown) return out;
    for (auto& [id, look] : shown->list()) {
        const auto status = engine::OverlayViews::status(id);
        if (!status) continue;  // dropped when it was built
        AdViewState state;
        state.id = id;
        state.onScreen = status->onScreen;
        // A full-screen card is built with a close box whatever its look's closeButton says, so
        // its delay decides; for a banner-like view the flag does. This must be read before the
        // look is moved out below.
        state.closeButtonShown =
            status->onScreen && (look.fullScreen ? engine::OverlayViews::elementUp(look.closeButtonAfter, status->shownFor)
                                                 : look.closeButton);
        state.look = std::move(look);
        out.push_back(std::move(state));
    }
    return out;
}

// A view the overlay layer knows but has not drawn yet counts only with `comingToo`; a listed id
// without a status does not count.
bool AdViews::fullScreenUp(bool comingToo) {
    auto shown = engine::Subsystems::shareRunning<ShownAdViews>();
    if (!shown) return false;
    for (const auto& [id, look] : shown->list()) {
        if (!look.fullScreen) continue;
        const auto status = engine::OverlayViews::status(id);
        if (status && (comingToo || status->onScreen)) return true;
    }
    return false;
}

}  // namespace android::host
