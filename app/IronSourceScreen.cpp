/*
 * Turns each show request into one of the host's ad views and returns that view's id, which hide
 * later needs to take the same view down.
 */
#include "app/IronSourceScreen.h"

#include <utility>

#include "platform/android/host/AdViews.h"

namespace app {

namespace {

constexpr int kTop = 0, kBottom = 1;  // the ad views' position codes

}  // namespace

uint64_t IronSourceScreen::show(const Look& look, std::function<void()> onClose, std::function<void()> onClick) {
    android::host::AdViewLook view;
    view.network = look.network;
    view.format = look.format;
    view.placement = look.placement;
    view.fullScreen = look.fullScreen;
    view.closeButtonAfter = look.closeButtonAfter;
    // Any position other than Top maps to the bottom code; full-screen looks get a code here too.
    view.pos = look.position == vendor::ironsource::BannerPosition::Top ? kTop : kBottom;
    view.width = look.width;
    view.height = look.height;
    return android::host::AdViews::show(std::move(view), android::host::AdViewHandlers{std::move(onClose), std::move(onClick)});
}

void IronSourceScreen::hide(uint64_t id) { android::host::AdViews::hide(id); }

}  // namespace app
