#pragma once
// Views that the platform puts over the game, outside the scene, as a phone's ad SDK puts its views over
// the game's surface. A view is a rectangle in screen pixels (origin bottom-left, y up) with what to
// paint in it (fills, a frame, lines of the built-in font) and tappable areas with handlers.
//
// add, update and remove may be called from any thread; they are applied on the main thread at the next
// frame (its input phase, before pointers are delivered). A view given as a builder is built there, where
// the screen may be read, and built again whenever the screen's size changes. Applied views are drawn by UIRasterizer after
// every canvas, in the order they were added (a later view on top), and take pointers before the event
// system: a pointer that goes down on a view belongs to that view until it goes up, and neither its down,
// moves nor up reach the game (also when the view is taken down meanwhile). A tap (down and up within the same tappable area of the same view) calls
// that area's handler on the main thread. A pointer that went down on the game stays with the game.
//
// Each element may wait `after` seconds of frame time (unscaled, counted from the frame the view was
// applied) before it is drawn or takes taps: a close button that appears after a delay.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/ui/Geometry.h"

namespace engine {

class Engine;
class UIPainter;

namespace ui_detail {
struct PointerInput;
class UIRuntime;
}  // namespace ui_detail

// Rectangles of the elements are in the view's own space: (0, 0) is the view's bottom-left corner.
struct OverlayFill {
    Rect rect;
    Color color;
    double after = 0.0;
};

// One line, centred in `box`; a line wider than the box is drawn smaller so that it fits.
struct OverlayText {
    std::string text;
    Rect box;
    float size = 16.0f;  // font size (see BitmapFont)
    Color color;
    double after = 0.0;
};

// Where the latest area containing the point wins.
struct OverlayTapArea {
    Rect rect;
    std::function<void()> onTap;
    double after = 0.0;
};

struct OverlayView {
    Rect rect;  // screen pixels
    std::vector<OverlayFill> fills;  // painted in order
    Color frameColor = Color::clear();
    float frameWidth = 0.0f;  // drawn inside the rectangle's edge, over the fills
    std::vector<OverlayText> texts;  // painted last
    std::vector<OverlayTapArea> taps;
};

struct OverlayViewStatus {
    bool onScreen = false;  // applied: drawn and taking pointers
    double shownFor = 0.0;  // seconds of frame time since it was applied
};

class OverlayViews {
public:
    // Whether an element that waits `after` seconds is up once its view has been shown for `shownFor`.
    static bool elementUp(double after, double shownFor) { return shownFor + 1e-6 >= after; }

    // Builds a view for a screen of this many pixels (main thread).
    using Builder = std::function<OverlayView(int screenWidth, int screenHeight)>;

    // Answers the new view's id; 0 (with an error line) without a running engine or for a rectangle or
    // element that is not finite or has a negative size. A built view that is refused, or a builder that
    // throws, is dropped with an error line when it is built.
    static uint64_t add(OverlayView view);
    static uint64_t add(Builder build);
    // Replaces what the view paints and takes (its shown time goes on). False for an id that is not up
    // or coming up, or for a refused view (an error line).
    static bool update(uint64_t id, OverlayView view);
    static bool update(uint64_t id, Builder build);
    // Takes the view down at the next frame; nothing for an id already gone or 0.
    static void remove(uint64_t id);
    // Any thread: the view's status; none for an id that is gone or was never given.
    static std::optional<OverlayViewStatus> status(uint64_t id);

    // Engine internals (main thread).
    explicit OverlayViews(Engine& engine);
    ~OverlayViews();
    OverlayViews(const OverlayViews&) = delete;
    OverlayViews& operator=(const OverlayViews&) = delete;
    void shutdown();

    // Paints the applied views, last added on top.
    void paint(UIPainter& painter, int screenWidth, int screenHeight) const;
    // Brings the views up to this frame; then answers whether the pointer event belongs to a view (it is
    // then not given to the event system).
    bool takePointer(const ui_detail::PointerInput& input);

private:
    struct Op {
        enum class Kind { Add, Update, Remove } kind;
        uint64_t id;
        Builder build;
    };
    struct Shown {
        uint64_t id;
        Builder build;
        OverlayView view;
        double shownFor = 0.0;
    };
    struct Capture {
        uint64_t viewId;
        int area;  // -1: no tappable area under the down
    };

    static bool valid(const OverlayView& view, const char* what);
    static Builder fixed(OverlayView view);
    uint64_t queueAdd(Builder build);
    bool queueUpdate(uint64_t id, Builder build);
    // Builds the view for the screen; false (an error line) when it throws or builds a refused view.
    bool build(Shown& shown) const;
    void queueRemove(uint64_t id);
    std::optional<OverlayViewStatus> statusOf(uint64_t id) const;

    // Once a frame: the shown time of the views up, then the queued changes.
    void bringUpToDate();
    const Shown* topViewAt(Vector2 point) const;
    static int areaAt(const Shown& view, Vector2 point);

    Engine* engine_;  // null after shutdown
    int hookId_ = 0;

    // Main thread.
    std::vector<Shown> shown_;
    std::vector<std::pair<int, Capture>> captures_;  // by pointer id
    int64_t tickedFrame_ = -1;
    int builtWidth_ = 0;
    int builtHeight_ = 0;

    // Any thread, under mutex_.
    mutable std::mutex mutex_;
    bool closed_ = false;
    uint64_t nextId_ = 1;
    std::vector<Op> ops_;
    std::vector<std::pair<uint64_t, OverlayViewStatus>> statuses_;  // ids given and not removed
};

}  // namespace engine
