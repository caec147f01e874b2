#pragma once
// Tweens: a value driven from where it is to an end value over a duration, in scaled frame time.
//
//   engine::Tween::moveAnchoredY(rect, -450.0f, 0.5)
//       .setEase(engine::Ease::InOutBack)
//       .setLoops(-1, engine::LoopType::Yoyo);
//   engine::Tween::floatTo(1.0f, 0.0f, 0.5, [&](float v) { image.setMultiplier(v); });
//   engine::Tween::kill(rect);   // stops rect's tweens where they are, without their completion
//
// A tween reads its start value when it starts (its first frame after the delay), then on every frame
// writes the eased value through its setter. Tweens advance in the PreUpdate phase of each frame, in the
// order they were made, by the frame's scaled time (unscaled with setUnscaled); a tween made during a
// frame takes its first step in the next one, and none moves while the time scale is 0. Time left over
// when a leg ends carries into the next leg, so loops do not drift.
//
// Targets are generic: a getter and a setter of a float or of any 2D type with x and y members, and a
// TweenTarget that names what the tween belongs to. Tween::kill finds tweens by that target. A target
// that is an engine Object (a component, a game object) is also watched: once it is freed its tweens stop
// quietly, with no more writes and no callbacks.
//
// Rect-like types get helpers (moveAnchored, moveAnchoredX/Y, rotateZ) when they offer either
//   anchoredPosition() and setAnchoredPosition(v), or a public member anchoredPosition, and
//   localEulerAngles() and setLocalEulerAngles(v) (v with a z), or a public member localEulerAngles.
//
// The default ease is OutQuad; the default is one play (setLoops(1)).
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/engine/Object.h"
#include "platform/engine/anim/Ease.h"

namespace engine {

enum class LoopType {
    Restart,      // every loop plays from the start value to the end value
    Yoyo,         // every other loop plays backwards in time, from the end value to the start value
    Incremental,  // every loop goes on from where the last one ended, by the same change
};

// What a tween belongs to: a key (an address) and, for an engine Object, its liveness.
class TweenTarget {
public:
    TweenTarget() = default;
    template <typename T>
        requires(!std::is_same_v<std::remove_cv_t<T>, TweenTarget>)
    TweenTarget(T* object) : key_(static_cast<const void*>(object)) {
        if constexpr (std::is_base_of_v<Object, std::remove_cv_t<T>>)
            if (object) life_ = object->liveness();
    }
    template <typename T>
        requires(std::is_class_v<T> && !std::is_same_v<std::remove_cv_t<T>, TweenTarget>)
    TweenTarget(T& object) : TweenTarget(&object) {}
    template <typename T>
    TweenTarget(const Weak<T>& object) : TweenTarget(object.get()) {}

    const void* key() const { return key_; }
    bool empty() const { return key_ == nullptr; }
    // False once an Object target has been freed; true for other targets.
    bool alive() const { return !watched() || life_->alive; }
    bool watched() const { return life_ != nullptr; }

private:
    const void* key_ = nullptr;
    std::shared_ptr<const Liveness> life_;
};

namespace detail {
template <typename V>
concept Vec2Like = requires(V v) {
    v.x;
    v.y;
};
template <typename V>
concept Vec3Like = Vec2Like<V> && requires(V v) { v.z; };
template <typename R>
concept AnchoredByAccessors = requires(R& r) {
    { r.anchoredPosition() } -> Vec2Like;
    r.setAnchoredPosition(r.anchoredPosition());
};
template <typename R>
concept AnchoredByField = requires(R& r) {
    { r.anchoredPosition } -> Vec2Like;
};
template <typename R>
concept EulerByAccessors = requires(R& r) {
    { r.localEulerAngles() } -> Vec3Like;
    r.setLocalEulerAngles(r.localEulerAngles());
};
template <typename R>
concept EulerByField = requires(R& r) {
    { r.localEulerAngles } -> Vec3Like;
};
}  // namespace detail

template <typename R>
concept AnchoredRect = detail::AnchoredByAccessors<R> || detail::AnchoredByField<R>;
template <typename R>
concept RotatableRect = detail::EulerByAccessors<R> || detail::EulerByField<R>;

// A handle to one tween; it names nothing once the tween has ended (its setters then do nothing).
class Tween {
public:
    using Values = std::pair<double, double>;  // one or two components (a float uses the first)
    using Getter = std::function<Values()>;
    using Setter = std::function<void(const Values&)>;

    Tween() = default;

    // --- Making tweens ----------------------------------------------------------------------

    // A float property from its current value to `end`.
    static Tween to(std::function<float()> get, std::function<void(float)> set, float end, double seconds,
                    TweenTarget target = {});
    // A 2D property (any type with x and y) from its current value to `end`.
    template <typename Get, typename Set, detail::Vec2Like V>
    static Tween to2D(Get get, Set set, V end, double seconds, TweenTarget target = {});
    // A value from `from` to `to`, handed to `onUpdate` at every step.
    static Tween floatTo(float from, float to, double seconds, std::function<void(float)> onUpdate,
                         TweenTarget target = {});
    // An angle in degrees from its current value to `degrees` by the shortest way (at most 180 degrees
    // either side); the written angle may leave [0, 360).
    static Tween rotateTo(std::function<float()> get, std::function<void(float)> set, float degrees,
                          double seconds, TweenTarget target = {});

    template <AnchoredRect R, detail::Vec2Like V>
    static Tween moveAnchored(R& rect, V to, double seconds);
    template <AnchoredRect R>
    static Tween moveAnchoredX(R& rect, float x, double seconds);
    template <AnchoredRect R>
    static Tween moveAnchoredY(R& rect, float y, double seconds);
    // The rotation about Z to `degrees` by the shortest way; X and Y are left as they are.
    template <RotatableRect R>
    static Tween rotateZ(R& rect, float degrees, double seconds);

    // The general form: `dimensions` (1 or 2) components read by `get` and written by `set`. With
    // `from` set, the tween starts there instead of at the value read.
    static Tween make(Getter get, Setter set, int dimensions, Values end, double seconds, TweenTarget target,
                      std::optional<Values> from = std::nullopt, bool shortestAngle = false);

    // --- Finding and ending tweens ----------------------------------------------------------

    // Ends every tween of `target`. Without `complete` they stop where they are and no callback runs; with
    // it each jumps to its end value and runs its completion. Answers how many were ended.
    static int kill(const TweenTarget& target, bool complete = false);
    static int killAll(bool complete = false);
    static bool isTweening(const TweenTarget& target);
    // Tweens of the running engine that have not ended.
    static size_t activeCount();

    // --- Settings (chainable) ---------------------------------------------------------------

    Tween& setEase(Ease ease);
    // `loops` plays in all (1: once; -1: for ever), each leg of `duration` seconds.
    Tween& setLoops(int loops, LoopType type = LoopType::Restart);
    // Seconds before the tween starts (and reads its start value).
    Tween& setDelay(double seconds);
    // Unscaled frame time: runs while the time scale is 0.
    Tween& setUnscaled(bool unscaled = true);
    Tween& setTarget(TweenTarget target);
    // After every write of the value.
    Tween& onUpdate(std::function<void()> fn);
    // At the end of every leg (loop).
    Tween& onStepComplete(std::function<void()> fn);
    // Once, when the last leg ends (or on kill with completion).
    Tween& onComplete(std::function<void()> fn);

    // --- State ------------------------------------------------------------------------------

    bool isActive() const;
    // Ends this tween (see kill(target, complete)).
    void kill(bool complete = false);
    // Seconds into the current leg, legs completed.
    double elapsed() const;
    int completedLoops() const;
    uint64_t id() const { return id_; }

private:
    explicit Tween(uint64_t id) : id_(id) {}
    uint64_t id_ = 0;
};

// ------------------------------------------------------------------------------------------------
// Template helpers

template <typename Get, typename Set, detail::Vec2Like V>
Tween Tween::to2D(Get get, Set set, V end, double seconds, TweenTarget target) {
    using X = std::remove_cvref_t<decltype(end.x)>;
    using Y = std::remove_cvref_t<decltype(end.y)>;
    return make(
        [get]() mutable {
            const auto v = get();
            return Values{static_cast<double>(v.x), static_cast<double>(v.y)};
        },
        [get, set](const Values& values) mutable {
            auto v = get();
            v.x = static_cast<X>(values.first);
            v.y = static_cast<Y>(values.second);
            set(v);
        },
        2, Values{static_cast<double>(end.x), static_cast<double>(end.y)}, seconds, std::move(target));
}

namespace detail {
template <AnchoredRect R>
auto readAnchored(R& r) {
    if constexpr (AnchoredByAccessors<R>)
        return r.anchoredPosition();
    else
        return r.anchoredPosition;
}
template <AnchoredRect R, typename V>
void writeAnchored(R& r, const V& v) {
    if constexpr (AnchoredByAccessors<R>)
        r.setAnchoredPosition(v);
    else
        r.anchoredPosition = v;
}
template <RotatableRect R>
auto readEuler(R& r) {
    if constexpr (EulerByAccessors<R>)
        return r.localEulerAngles();
    else
        return r.localEulerAngles;
}
template <RotatableRect R, typename V>
void writeEuler(R& r, const V& v) {
    if constexpr (EulerByAccessors<R>)
        r.setLocalEulerAngles(v);
    else
        r.localEulerAngles = v;
}
}  // namespace detail

template <AnchoredRect R, detail::Vec2Like V>
Tween Tween::moveAnchored(R& rect, V to, double seconds) {
    R* r = &rect;
    return to2D([r] { return detail::readAnchored(*r); },
                [r](const auto& v) { detail::writeAnchored(*r, v); }, to, seconds, TweenTarget(r));
}

namespace detail {
// A float getter and setter of one coordinate of the vector that `read` answers and `write` stores;
// `pick` names the coordinate (`[](auto& v) -> auto& { return v.x; }`).
template <typename Read, typename Write, typename Pick>
auto coordinate(Read read, Write write, Pick pick) {
    auto get = [read, pick] {
        auto v = read();
        return static_cast<float>(pick(v));
    };
    auto set = [read, write, pick](float value) {
        auto v = read();
        auto& c = pick(v);
        c = static_cast<std::remove_cvref_t<decltype(c)>>(value);
        write(v);
    };
    return std::pair{get, set};
}
template <AnchoredRect R, typename Pick>
auto anchoredCoordinate(R* r, Pick pick) {
    return coordinate([r] { return readAnchored(*r); }, [r](const auto& v) { writeAnchored(*r, v); }, pick);
}
}  // namespace detail

template <AnchoredRect R>
Tween Tween::moveAnchoredX(R& rect, float x, double seconds) {
    auto [get, set] = detail::anchoredCoordinate(&rect, [](auto& v) -> auto& { return v.x; });
    return to(get, set, x, seconds, TweenTarget(&rect));
}

template <AnchoredRect R>
Tween Tween::moveAnchoredY(R& rect, float y, double seconds) {
    auto [get, set] = detail::anchoredCoordinate(&rect, [](auto& v) -> auto& { return v.y; });
    return to(get, set, y, seconds, TweenTarget(&rect));
}

template <RotatableRect R>
Tween Tween::rotateZ(R& rect, float degrees, double seconds) {
    R* r = &rect;
    auto [get, set] = detail::coordinate([r] { return detail::readEuler(*r); },
                                         [r](const auto& v) { detail::writeEuler(*r, v); },
                                         [](auto& v) -> auto& { return v.z; });
    return rotateTo(get, set, degrees, seconds, TweenTarget(r));
}

}  // namespace engine
