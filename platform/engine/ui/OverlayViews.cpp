/*
 * Keeps a stack of views over the game, paints them and claims the pointers that go down on them.
 * Calls from any thread only add to a queue and a status list, both under the mutex; the main
 * thread takes the queue, builds the views and writes their statuses back. The list of shown views
 * and the pointer captures belong to the main thread and are used without the lock. Builders and
 * tap handlers run with the mutex free, so they may call back into this class.
 */
#include "platform/engine/ui/OverlayViews.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineErrors.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/BitmapFont.h"
#include "platform/engine/ui/UIPainter.h"
#include "platform/engine/ui/UIRuntime.h"

namespace engine {

namespace {

bool finiteRect(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height) &&
           r.width >= 0.0f && r.height >= 0.0f;
}

bool finiteAfter(double after) { return std::isfinite(after) && after >= 0.0; }

Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that only touch count as not overlapping, and callers tell an empty result by its
    // width.
    return x1 > x0 && y1 > y0 ? Rect::minMax(x0, y0, x1, y1) : Rect{};
}

void paintText(UIPainter& painter, const OverlayText& text, const Rect& bounds) {
    if (text.text.empty() || !(text.size > 0.0f)) return;
    // The gap after the last character is left out so that the line centres exactly: with an
    // advance of 6, three characters take 17 columns. The count is in bytes, one cell for each.
    const float columns = static_cast<float>(text.text.size() * BitmapFont::kAdvance - 1);
    float unit = text.size * BitmapFont::kPixelsPerSize;
    if (columns * unit > text.box.width) unit = text.box.width / columns;  // shrunk to fit the box
    const float glyphW = unit * BitmapFont::kGlyphWidth, glyphH = unit * BitmapFont::kGlyphHeight;
    float x = text.box.x + (text.box.width - columns * unit) / 2.0f;
    const float y = text.box.y + (text.box.height - glyphH) / 2.0f;
    for (char c : text.text) {
        const Rect cell{x, y, glyphW, glyphH};
        // A glyph partly outside the view is drawn whole; only one fully outside is skipped.
        if (intersect(cell, bounds).width > 0.0f) painter.drawGlyph(cell, c, text.color);
        x += unit * BitmapFont::kAdvance;
    }
}

}  // namespace

// The hook captures this object, so it must be removed before the object goes, which shutdown
// does.
OverlayViews::OverlayViews(Engine& engine)
    : engine_(&engine), hookId_(engine.addFrameHook(FramePhase::Input, [this] { bringUpToDate(); })) {}

OverlayViews::~OverlayViews() = default;

void OverlayViews::shutdown() {
    // On the main thread, while the engine is still there; a thread that still holds this object can
    // queue nothing more. The views' handlers are freed here.
    std::vector<Op> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A second call ends here, before it could use the engine pointer that the first one
        // cleared.
        if (closed_) return;
        closed_ = true;
        // Moved out so that the queued builders are destroyed after the lock is released; what
        // they captured may run code that calls back in and would wait on the mutex.
        dropped.swap(ops_);
        statuses_.clear();
    }
    engine_->removeFrameHook(hookId_);
    engine_ = nullptr;
    shown_.clear();
    captures_.clear();
}

bool OverlayViews::valid(const OverlayView& view, const char* what) {
    bool ok = finiteRect(view.rect) && std::isfinite(view.frameWidth) && view.frameWidth >= 0.0f;
    for (const auto& f : view.fills) ok = ok && finiteRect(f.rect) && finiteAfter(f.after);
    for (const auto& t : view.texts) ok = ok && finiteRect(t.box) && std::isfinite(t.size) && finiteAfter(t.after);
    for (const auto& a : view.taps) ok = ok && finiteRect(a.rect) && finiteAfter(a.after);
    if (!ok)
        Log::error(std::string("OverlayViews.") + what +
                   " refused: every rectangle must be finite with no negative size, every delay finite and 0 or above");
    return ok;
}

OverlayViews::Builder OverlayViews::fixed(OverlayView view) {
    // Shared: the builder is copied, the view and its handlers are not.
    return [view = std::make_shared<const OverlayView>(std::move(view))](int, int) { return *view; };
}

uint64_t OverlayViews::add(OverlayView view) {
    // A ready-made view is checked on the caller's thread, so a refusal shows at once as 0. A
    // builder's view can only be checked once it is built, after its id was given out.
    if (!valid(view, "add")) return 0;
    return add(fixed(std::move(view)));
}

uint64_t OverlayViews::add(Builder build) {
    auto views = build ? Subsystems::shareRunning<OverlayViews>() : nullptr;
    const uint64_t id = views ? views->queueAdd(std::move(build)) : 0;
    if (id == 0) Log::error(build ? "OverlayViews.add refused: no engine is running" : "OverlayViews.add refused: no builder");
    return id;
}

bool OverlayViews::update(uint64_t id, OverlayView view) {
    if (!valid(view, "update")) return false;
    return update(id, fixed(std::move(view)));
}

bool OverlayViews::update(uint64_t id, Builder build) {
    if (!build) return false;
    auto views = Subsystems::shareRunning<OverlayViews>();
    return views && views->queueUpdate(id, std::move(build));
}

void OverlayViews::remove(uint64_t id) {
    if (id == 0) return;
    if (auto views = Subsystems::shareRunning<OverlayViews>()) views->queueRemove(id);
}

std::optional<OverlayViewStatus> OverlayViews::status(uint64_t id) {
    auto views = Subsystems::shareRunning<OverlayViews>();
    return views ? views->statusOf(id) : std::nullopt;
}

// The id, the operation and an empty status are recorded under one lock, so the id can be updated,
// removed or queried before any frame has applied it. Ids start at 1, which leaves 0 to mean
// failure.
uint64_t OverlayViews::queueAdd(Builder build) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_) return 0;
    const uint64_t id = nextId_++;
    ops_.push_back(Op{Op::Kind::Add, id, std::move(build)});
    statuses_.emplace_back(id, OverlayViewStatus{});
    return id;
}

bool OverlayViews::queueUpdate(uint64_t id, Builder build) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Looks in the statuses, not the shown views: those belong to the main thread and don't yet
    // hold a view whose add is still queued.
    const bool known = std::any_of(statuses_.begin(), statuses_.end(), [&](const auto& s) { return s.first == id; });
    if (closed_ || !known) return false;
    ops_.push_back(Op{Op::Kind::Update, id, std::move(build)});
    return true;
}

void OverlayViews::queueRemove(uint64_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto before = statuses_.size();
    // The status goes at once, so later updates are refused while the view stays up until the next
    // frame. A repeated remove finds nothing and queues nothing.
    std::erase_if(statuses_, [&](const auto& s) { return s.first == id; });
    if (closed_ || statuses_.size() == before) return;
    ops_.push_back(Op{Op::Kind::Remove, id, {}});
}

std::optional<OverlayViewStatus> OverlayViews::statusOf(uint64_t id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [key, s] : statuses_)
        if (key == id) return s;
    return std::nullopt;
}

bool OverlayViews::build(Shown& shown) const {
    try {
        OverlayView view = shown.build(builtWidth_, builtHeight_);
        // Checked before it is stored, so a refused view is never painted. Exceptions end here
        // too, so one failing builder doesn't stop the other views.
        if (!valid(view, "build")) return false;
        shown.view = std::move(view);
        return true;
    } catch (...) {
        detail::reportException("overlay view " + std::to_string(shown.id) + " build");
        return false;
    }
}

void OverlayViews::bringUpToDate() {
    if (!engine_) return;
    const int64_t frame = engine_->time().frameCount;
    // This runs from the frame hook and again for each pointer event, so time is added only on the
    // first run in a frame.
    if (frame != tickedFrame_) {
        tickedFrame_ = frame;
        // Added before the queue is applied, so a view put up in this frame starts at 0 and not at
        // this frame's delta.
        for (Shown& s : shown_) s.shownFor += engine_->time().unscaledDeltaTime;
    }
    std::vector<Op> ops;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Taking the whole queue keeps the lock short and lets builders queue more; what they add
        // waits for the next run.
        ops.swap(ops_);
    }
    std::vector<uint64_t> dropped;  // views whose build failed
    std::vector<Shown> freed;       // handlers freed after the views are in place
    const auto drop = [&](std::vector<Shown>::iterator it) {
        dropped.push_back(it->id);
        freed.push_back(std::move(*it));
        return shown_.erase(it);
    };
    // Done before the queue is applied, so views already up are rebuilt for the new size and new
    // ones are built just once, at that size.
    if (Screen::width() != builtWidth_ || Screen::height() != builtHeight_) {
        builtWidth_ = Screen::width();
        builtHeight_ = Screen::height();
        for (auto it = shown_.begin(); it != shown_.end();) it = build(*it) ? it + 1 : drop(it);
    }
    for (Op& op : ops) {
        // Looked up afresh for each operation, since earlier ones may have added or erased views.
        // An add and an update queued together therefore both take effect.
        const auto it = std::find_if(shown_.begin(), shown_.end(), [&](const Shown& s) { return s.id == op.id; });
        switch (op.kind) {
            case Op::Kind::Add: {
                Shown added{op.id, std::move(op.build), {}, 0.0};
                if (build(added))
                    shown_.push_back(std::move(added));
                else
                    dropped.push_back(op.id);
                break;
            }
            case Op::Kind::Update:
                // The view may have been dropped by a failed build after the update was accepted.
                if (it == shown_.end()) break;
                // The old view is copied aside because the build replaces it in place, which would
                // otherwise destroy its handlers midway. The shown time is left alone, so delays
                // already passed stay passed.
                freed.push_back(Shown{it->id, std::exchange(it->build, std::move(op.build)), it->view, 0.0});
                // A failed update takes the view down; the old content is not kept.
                if (!build(*it)) drop(it);
                break;
            case Op::Kind::Remove:
                // A pointer held on the view stays captured until it goes up: the game never had it.
                if (it != shown_.end()) {
                    freed.push_back(std::move(*it));
                    shown_.erase(it);
                }
                break;
        }
    }
    // Declared after the freed views, so the lock is released before their handlers are destroyed.
    std::lock_guard<std::mutex> lock(mutex_);
    for (uint64_t id : dropped) std::erase_if(statuses_, [&](const auto& s) { return s.first == id; });
    for (auto& entry : statuses_) {
        const uint64_t id = entry.first;
        const auto it = std::find_if(shown_.begin(), shown_.end(), [id](const Shown& s) { return s.id == id; });
        // An id that was queued while builders ran has no shown view yet and keeps its status of
        // not on screen.
        if (it != shown_.end()) entry.second = OverlayViewStatus{true, it->shownFor};
    }
}

const OverlayViews::Shown* OverlayViews::topViewAt(Vector2 point) const {
    // Searched from the back because later views are painted on top.
    for (auto it = shown_.rbegin(); it != shown_.rend(); ++it)
        if (it->view.rect.contains(point)) return &*it;
    return nullptr;
}

int OverlayViews::areaAt(const Shown& view, Vector2 point) {
    const Vector2 local{point.x - view.view.rect.x, point.y - view.view.rect.y};
    // Counts down so that the latest area wins, and an empty list ends at once. An area still
    // waiting for its delay is passed over, so one beneath it can take the tap.
    for (size_t i = view.view.taps.size(); i-- > 0;) {
        const OverlayTapArea& area = view.view.taps[i];
        if (elementUp(area.after, view.shownFor) && area.rect.contains(local)) return static_cast<int>(i);
    }
    return -1;
}

bool OverlayViews::takePointer(const ui_detail::PointerInput& input) {
    using Kind = ui_detail::PointerInput::Kind;
    // Applies changes queued since the last event, so the pointer meets the views as they now
    // stand.
    bringUpToDate();
    auto captured = std::find_if(captures_.begin(), captures_.end(), [&](const auto& c) { return c.first == input.id; });
    if (input.kind == Kind::Down) {
        const Shown* view = topViewAt(input.position);
        if (!view) return false;
        // A down on a view is captured even when no area is under it; area -1 then keeps the
        // pointer from the game without leading to a tap.
        const Capture capture{view->id, areaAt(*view, input.position)};
        if (captured != captures_.end())
            captured->second = capture;
        else
            captures_.emplace_back(input.id, capture);
        return true;
    }
    if (captured == captures_.end()) return false;  // the pointer went down on the game
    const Capture capture = captured->second;
    if (input.kind == Kind::Move) return true;
    // Released before the handler runs, so the pointer is free again whatever the handler does.
    captures_.erase(captured);
    const auto view = std::find_if(shown_.begin(), shown_.end(), [&](const Shown& s) { return s.id == capture.viewId; });
    // The area is looked up again in the view as it is now, which also proves the index valid if
    // an update changed the list since the down. Any mismatch still consumes the up.
    if (view == shown_.end() || capture.area < 0 || !view->view.rect.contains(input.position) ||
        areaAt(*view, input.position) != capture.area)
        return true;
    // A copy: the handler may update or remove its own view.
    const std::function<void()> onTap = view->view.taps[static_cast<size_t>(capture.area)].onTap;
    if (onTap) {
        try {
            onTap();
        } catch (...) {
            detail::reportException("overlay view " + std::to_string(capture.viewId) + " tap");
        }
    }
    return true;
}

void OverlayViews::paint(UIPainter& painter, int screenWidth, int screenHeight) const {
    const Rect screen{0.0f, 0.0f, static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
    for (const Shown& s : shown_) {
        const OverlayView& v = s.view;
        const Rect bounds{0.0f, 0.0f, v.rect.width, v.rect.height};
        // Skips views wholly off the screen and those with no area.
        if (intersect(v.rect, screen).width <= 0.0f) continue;
        // Moves the origin to the view's corner, so everything below is drawn in the view's own
        // space.
        painter.setElement(Affine2D::translation({v.rect.x, v.rect.y}), 1.0f, Color::white());
        for (const OverlayFill& f : v.fills)
            if (elementUp(f.after, s.shownFor)) painter.fillRect(intersect(f.rect, bounds), f.color);
        if (v.frameWidth > 0.0f) {
            // Limited to half the shorter side: a 100 by 20 view with a frame of 15 gets 10, so
            // the top and bottom strips meet and the side strips have no height.
            const float w = std::min({v.frameWidth, v.rect.width / 2.0f, v.rect.height / 2.0f});
            painter.fillRect({0.0f, 0.0f, v.rect.width, w}, v.frameColor);
            painter.fillRect({0.0f, v.rect.height - w, v.rect.width, w}, v.frameColor);
            // The side strips stop short of the corners, which the other two already cover, so a
            // translucent colour is not laid down twice.
            painter.fillRect({0.0f, w, w, v.rect.height - 2.0f * w}, v.frameColor);
            painter.fillRect({v.rect.width - w, w, w, v.rect.height - 2.0f * w}, v.frameColor);
        }
        for (const OverlayText& t : v.texts)
            if (elementUp(t.after, s.shownFor)) paintText(painter, t, bounds);
    }
}

}  // namespace engine
