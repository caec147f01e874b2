/*
 * Plays the script as a small state machine advanced once per update: between steps frame_ is -1
 * and the next step waits for its condition and pause; during a drag frame_ counts the moves. Both
 * taps and drags end in finish(), which resets the wait and moves on.
 */
#include "app/DemoFinger.h"

#include "platform/android/host/AdViews.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Input.h"
#include "platform/engine/ui/RectTransform.h"

namespace app {

std::optional<engine::Vector2> centreOf(const engine::GameObject* object) {
    if (!object || !object->activeInHierarchy()) return std::nullopt;
    const auto* rect = engine::RectTransform::of(*object);
    if (!rect) return std::nullopt;
    return rect->worldRect().center();
}

void DemoFinger::update() {
    if (!started_) {
        steps_ = script_();
        started_ = true;
    }
    if (frame_ < 0) {
        if (next_ >= steps_.size()) return;
        // A full-screen ad covers the game (or comes at the next frame): the player watches it.
        if (android::host::AdViews::fullScreenUp(true)) {
            readyAt_ = -1.0;  // the next step's pause counts from the ad's end
            return;
        }
        const DemoStep& step = steps_[next_];
        const double now = engine::Time::time();
        // The condition is tested until it first holds; after that only the pause counts, even if
        // the condition lapses.
        if (readyAt_ < 0.0) {
            if (step.ready && !step.ready()) return;
            readyAt_ = now;
        }
        // The small tolerance keeps rounding in the summed frame time from delaying a step by a
        // frame.
        if (now + 1e-9 < readyAt_ + step.pause) return;
        // Targets are looked up after the pause, so the touch uses their current position.
        const std::optional<engine::Vector2> from = step.from ? step.from() : std::nullopt;
        const std::optional<engine::Vector2> to =
            step.kind == DemoStep::Kind::Drag && step.to ? step.to() : std::nullopt;
        if (!from || (step.kind == DemoStep::Kind::Drag && !to)) {
            if (step.optional) engine::Log::debug("demo: " + step.what + ": not needed, passed over");
            else engine::Log::warning("demo: " + step.what + ": not on screen, skipped");
            finish(false);
            return;
        }
        engine::Log::debug("demo: " + step.what);
        from_ = *from;
        if (step.kind == DemoStep::Kind::Tap) {
            engine::Input::tap(from_.x, from_.y);
            finish(true);
            return;
        }
        to_ = *to;
        engine::Input::pointerDown(0, from_.x, from_.y);
        // The next update moves 1/14 of the way; frames 1 to 13 move and frame 14 lifts the
        // finger.
        frame_ = 1;
        return;
    }
    const float t = static_cast<float>(frame_) / kDragFrames;
    const engine::Vector2 p = engine::Vector2::lerp(from_, to_, t);
    if (frame_ < kDragFrames) {
        engine::Input::pointerMove(0, p.x, p.y);
        ++frame_;
    } else {
        engine::Input::pointerUp(0, to_.x, to_.y);
        finish(true);
    }
}

void DemoFinger::finish(bool touched) {
    frame_ = -1;
    readyAt_ = -1.0;
    ++next_;
    if (touched) ++played_;
}

}  // namespace app
