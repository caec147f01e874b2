#pragma once
// What a shown ad looks like on the desktop: the ad controllers of the host draw their ads over the game
// as a phone's ad SDK puts its views over the game's surface. A full-screen ad is a card over the whole
// screen naming its network, format and placement, with a close button that appears after its delay; a
// banner-like ad (banner, collapsible, rectangle, banner-native, collapsible native) is a framed
// rectangle at its position and size, five times its height when drawn expanded, with a close button in
// its top-right corner when it has one. The screenshots show them, and a tap on a view reaches the
// controller, not the game underneath.
//
// Every function may be called from any thread (the controllers call them from their own threads); a
// view comes on screen at the next frame of the running engine, and its handlers run on the main thread.
// Without a running engine nothing is drawn and show() answers 0.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace android::host {

struct AdViewLook {
    std::string network;    // "AdMob", ...
    std::string format;     // "interstitial", "rewarded", "app-open", "native full screen", "banner", ...
    std::string placement;  // the placement the ad was shown for
    bool fullScreen = true;
    // Full screen: seconds of frame time before the close button appears (0: at once).
    double closeButtonAfter = 0.0;
    // Banner-like: the position code (TOP 0, BOTTOM 1, CENTER 2, TOPDOWN 3), the size in screen points
    // (0: the format's usual size, scaled to the screen) and the offsets from that position in points.
    int pos = 1;
    float width = 0.0f;
    float height = 0.0f;
    float dxCenter = 0.0f;
    float dyVertical = 0.0f;
    // Banner-like: drawn five times its height (an expanded collapsible, a native collapsible), growing
    // away from the edge it sits against.
    bool expanded = false;
    // Banner-like: an "X" box in the top-right corner, tappable at once.
    bool closeButton = false;
};

struct AdViewHandlers {
    std::function<void()> onCloseTap;  // the player tapped the close button
    std::function<void()> onClick;     // the player tapped the ad elsewhere
};

struct AdViewState {
    uint64_t id = 0;
    AdViewLook look;
    bool onScreen = false;          // drawn in the last frame
    bool closeButtonShown = false;  // it has a close button, drawn (full screen: its delay has passed)
};

class AdViews {
public:
    // Puts a view up; answers its id (0 when no engine runs).
    static uint64_t show(AdViewLook look, AdViewHandlers handlers);
    // Redraws a view that is up (or coming) with a new look, keeping its id and shown time: false for an
    // id that is gone or a refused look.
    static bool update(uint64_t id, AdViewLook look, AdViewHandlers handlers);
    // Takes the view down (nothing for an id already gone or 0).
    static void hide(uint64_t id);
    // The views of the running engine, in the order they were put up.
    static std::vector<AdViewState> views();
    // Whether a full-screen ad is on screen (`comingToo`: or put up and coming at the next frame).
    static bool fullScreenUp(bool comingToo);
};

}  // namespace android::host
