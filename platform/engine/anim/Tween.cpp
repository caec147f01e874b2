/*
 * Steps tweens once a frame and serves the handles that create, configure and end them. A handle
 * carries just an id; the state lives in the engine's runner, and a lookup that finds the tween
 * ended gives nothing. On a step, a tween waits out its delay, reads its start value, then writes
 * eased values leg by leg and fires callbacks. Ending a tween only sets a flag; its state is freed
 * at the end of a step, so state pointers held across callbacks stay valid.
 */
#include "platform/engine/anim/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <unordered_map>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace engine {

namespace {

// Absorbs the rounding of summed frame times (thirty frames of 1/60 s are not exactly 0.5 s).
constexpr double kTimeTolerance = 1e-9;

struct TweenState {
    uint64_t id = 0;
    TweenTarget target;
    Tween::Getter get;
    Tween::Setter set;
    int dimensions = 1;
    // Not meaningful until start() fills it in; `to` may be rewritten there as well, and
    // Incremental loops move both.
    Tween::Values from{0.0, 0.0};
    Tween::Values to{0.0, 0.0};
    std::optional<Tween::Values> givenFrom;
    bool shortestAngle = false;
    double duration = 0.0;
    // Seconds still to wait; counts down to 0 and is not used after the start.
    double delay = 0.0;
    double elapsed = 0.0;  // seconds into the current leg
    Ease ease = Ease::OutQuad;
    // Either -1 (endless) or at least 1; setLoops keeps it so.
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    // Also tells the direction of a Yoyo leg: an odd count means the current leg runs backward.
    int completedLoops = 0;
    bool unscaled = false;
    bool started = false;
    bool ended = false;
    std::function<void()> onUpdate, onStepComplete, onComplete;
};

// The running engine's tweens, stepped by a PreUpdate frame hook; one of the engine's subsystems.
class TweenRunner {
public:
    static TweenRunner& get() { return Engine::get().subsystem<TweenRunner>(); }
    // Null when no engine runs or it has no runner yet, so callers must check. Lookups and kills
    // use this instead of get().
    static TweenRunner* current() {
        Engine* engine = Engine::current();
        return engine ? engine->subsystems().find<TweenRunner>() : nullptr;
    }

    // An ended tween stays in the map until the step's clean-up, so the flag is tested here to
    // make it count as gone at once.
    TweenState* find(uint64_t id) const {
        auto it = byId_.find(id);
        return it == byId_.end() || it->second->ended ? nullptr : it->second;
    }

    TweenState& add() {
        auto state = std::make_unique<TweenState>();
        state->id = nextId_++;
        TweenState& ref = *state;
        byId_.emplace(ref.id, &ref);
        tweens_.push_back(std::move(state));
        return ref;
    }

    // Ends a tween; with `complete`, at its end value and through its completion.
    void end(TweenState& t, bool complete) {
        if (t.ended) return;
        // Without completion, or with a freed target, nothing is written and no callback runs.
        if (!complete || !t.target.alive()) {
            t.ended = true;
            return;
        }
        // A tween completed during its delay has not read its start value yet, and the end value
        // can depend on it (shortest angle, Incremental).
        if (!t.started) start(t);
        // An endless tween has no last leg, so it jumps to the end of the leg it is in.
        if (t.loops < 0) {
            write(t, 1.0, legIsBackward(t));
        } else {
            // The end of the last leg.
            const int lastLeg = std::max(t.loops, 1) - 1;
            if (t.loopType == LoopType::Incremental) {
                // from and to describe the current leg, so they must move on to the last one. With
                // 3 loops and 1 completed between steps, the shift is 2 - 1 = 1 leg.
                const int shift = lastLeg - t.completedLoops;
                shiftBy(t, shift);
            }
            // Set before the write because legIsBackward reads it. A Yoyo of 2 loops has last leg
            // 1, which is odd, so it finishes on its start value.
            t.completedLoops = lastLeg;
            write(t, 1.0, legIsBackward(t));
            t.completedLoops = std::max(t.loops, 1);
        }
        // Flagged before the callbacks, so a kill from inside them returns at once and completion
        // cannot run twice. onStepComplete is not called on this path.
        t.ended = true;
        call(t.onUpdate);
        call(t.onComplete);
    }

    // A snapshot: callbacks run while ending tweens may add to tweens_, which would invalidate
    // iteration over it.
    std::vector<TweenState*> active() const {
        std::vector<TweenState*> out;
        for (const auto& t : tweens_)
            if (!t->ended) out.push_back(t.get());
        return out;
    }

    size_t activeCount() const {
        size_t n = 0;
        for (const auto& t : tweens_) n += t->ended ? 0 : 1;
        return n;
    }

    // The hook's lambda holds `this`, so it must be removed before the runner goes; copying is
    // deleted because a copy would remove the same hook again.
    ~TweenRunner() { engine_.removeFrameHook(hookId_); }
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

private:
    friend class engine::Subsystems;

    explicit TweenRunner(Engine& engine)
        : engine_(engine), hookId_(engine.addFrameHook(FramePhase::PreUpdate, [this] { step(); })) {}

    static bool legIsBackward(const TweenState& t) {
        return t.loopType == LoopType::Yoyo && (t.completedLoops % 2) == 1;
    }

    // Moves both ends by whole legs, keeping the change per leg. From 0 to 10 shifted by 2 becomes
    // 20 to 30.
    static void shiftBy(TweenState& t, int legs) {
        const double dx = (t.to.first - t.from.first) * legs, dy = (t.to.second - t.from.second) * legs;
        t.from.first += dx;
        t.to.first += dx;
        t.from.second += dy;
        t.to.second += dy;
    }

    void start(TweenState& t) {
        t.started = true;
        // A given start value wins over the getter; with neither, the tween starts at zero.
        t.from = t.givenFrom ? *t.givenFrom : (t.get ? t.get() : Tween::Values{0.0, 0.0});
        if (t.shortestAngle) {
            // The remainder lies within -180..180. From 350 to 10 the difference is -340, which
            // becomes 20, so the tween runs from 350 to 370.
            const double delta = std::remainder(t.to.first - t.from.first, 360.0);
            t.to.first = t.from.first + delta;
        }
    }

    // Writes the value at `progress` (0..1) of the current leg.
    static void write(TweenState& t, double progress, bool backward) {
        // A backward leg reverses the progress before easing, so it retraces the forward curve.
        // The eased value is not clamped and may overshoot the ends.
        const double e = easeValue(t.ease, backward ? 1.0 - progress : progress);
        Tween::Values v{t.from.first + (t.to.first - t.from.first) * e,
                        t.from.second + (t.to.second - t.from.second) * e};
        if (t.dimensions < 2) v.second = 0.0;
        if (t.set) t.set(v);
    }

    static void call(const std::function<void()>& fn) {
        if (!fn) return;
        auto copy = fn;  // the callback may replace its own tween's callbacks
        copy();
    }

    // Advances one tween by `dt`; callbacks may make, kill or complete tweens (this one too).
    void advance(TweenState& t, double dt) {
        if (!t.started) {
            t.delay -= dt;
            if (t.delay > kTimeTolerance) return;
            // Time beyond the delay goes into the first leg: a delay of 0.05 with a frame of 0.08
            // leaves 0.03. With no delay the whole frame passes through.
            dt = std::max(0.0, -t.delay);
            t.delay = 0.0;
            start(t);
        }
        t.elapsed += dt;
        // One long frame can finish several legs. An endless tween of 0.5 s given 1.2 s ends two
        // legs, then writes the third at 0.2 / 0.5 = 0.4.
        while (!t.ended) {
            // The duration test also keeps the division below from dividing by zero.
            if (t.duration > 0.0 && t.elapsed + kTimeTolerance < t.duration) {
                write(t, t.elapsed / t.duration, legIsBackward(t));
                call(t.onUpdate);
                return;
            }
            // The leg is over.
            write(t, 1.0, legIsBackward(t));
            // Counted after the write, which needs the finished leg's direction, and before the
            // callbacks, which then see the leg as completed.
            t.completedLoops += 1;
            call(t.onUpdate);
            // The callback may have killed this tween; going on would run further callbacks or
            // another leg.
            if (t.ended) return;
            call(t.onStepComplete);
            if (t.ended) return;
            // Uses >= because a callback or a handle may lower the loop count below the legs
            // already played.
            if (t.loops >= 0 && t.completedLoops >= t.loops) {
                t.ended = true;
                call(t.onComplete);
                return;
            }
            if (t.loopType == LoopType::Incremental) shiftBy(t, 1);
            if (t.duration <= 0.0) {
                t.elapsed = 0.0;
                return;  // an endless tween of no duration takes one leg a frame
            }
            t.elapsed = std::max(0.0, t.elapsed - t.duration);
            if (t.elapsed <= kTimeTolerance) {
                t.elapsed = 0.0;
                return;  // the leg ended with the frame: its end value shows until the next step
            }
        }
    }

    void step() {
        const TimeState& time = Engine::get().time();
        // Tweens made from here on (by callbacks) take their first step next frame.
        const size_t count = tweens_.size();
        for (size_t i = 0; i < count; ++i) {
            // Indexing and a raw pointer to the state survive callbacks that add tweens: the
            // vector may reallocate, but the states stay where they are on the heap.
            TweenState* t = tweens_[i].get();
            if (t->ended) continue;
            if (!t->target.alive()) {
                t->ended = true;  // its object is gone: stop quietly
                continue;
            }
            // An exception from a getter, setter or callback ends only the tween it came from; the
            // rest still step this frame.
            try {
                advance(*t, t->unscaled ? time.unscaledDeltaTime : time.deltaTime);
            } catch (const std::exception& e) {
                t->ended = true;
                Log::error(std::string("Exception in a tween callback: ") + e.what());
            } catch (...) {
                t->ended = true;
                Log::error("Exception in a tween callback");
            }
        }
        // The one place where states are removed, after all callbacks of the step have returned.
        // The map entry goes first, while the state and its id still exist.
        std::erase_if(tweens_, [this](const std::unique_ptr<TweenState>& t) {
            if (!t->ended) return false;
            byId_.erase(t->id);
            return true;
        });
    }

    Engine& engine_;
    int hookId_;
    std::vector<std::unique_ptr<TweenState>> tweens_;  // creation order
    std::unordered_map<uint64_t, TweenState*> byId_;
    // Starts at 1 because id 0 marks a handle that names no tween.
    uint64_t nextId_ = 1;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Making tweens

Tween Tween::make(Getter get, Setter set, int dimensions, Values end, double seconds, TweenTarget target,
                  std::optional<Values> from, bool shortestAngle) {
    TweenState& t = TweenRunner::get().add();
    t.get = std::move(get);
    t.set = std::move(set);
    t.dimensions = dimensions < 2 ? 1 : 2;
    t.to = end;
    t.givenFrom = from;
    t.shortestAngle = shortestAngle;
    // A negative, zero or non-finite duration becomes 0: each leg then ends on the step that plays
    // it.
    t.duration = std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
    t.target = std::move(target);
    return Tween(t.id);
}

Tween Tween::to(std::function<float()> get, std::function<void(float)> set, float end, double seconds,
                TweenTarget target) {
    // The wrapper is itself never empty, so a missing getter must be caught inside it; it reads as
    // 0.
    return make([get = std::move(get)] { return Values{get ? get() : 0.0f, 0.0}; },
                [set = std::move(set)](const Values& v) {
                    if (set) set(static_cast<float>(v.first));
                },
                1, Values{end, 0.0}, seconds, std::move(target));
}

Tween Tween::floatTo(float from, float to, double seconds, std::function<void(float)> onUpdate, TweenTarget target) {
    // Needs no getter, since the start value is passed as `from`.
    return make(nullptr,
                [fn = std::move(onUpdate)](const Values& v) {
                    if (fn) fn(static_cast<float>(v.first));
                },
                1, Values{to, 0.0}, seconds, std::move(target), Values{from, 0.0});
}

Tween Tween::rotateTo(std::function<float()> get, std::function<void(float)> set, float degrees, double seconds,
                      TweenTarget target) {
    // The last argument asks for the shortest way, which is worked out in start() once the current
    // angle is known.
    return make([get = std::move(get)] { return Values{get ? get() : 0.0f, 0.0}; },
                [set = std::move(set)](const Values& v) {
                    if (set) set(static_cast<float>(v.first));
                },
                1, Values{degrees, 0.0}, seconds, std::move(target), std::nullopt, true);
}

// ---------------------------------------------------------------------------------------------
// Finding and ending

int Tween::kill(const TweenTarget& target, bool complete) {
    TweenRunner* runner = TweenRunner::current();
    // An empty target has a null key, which would match every tween made without a target.
    if (!runner || target.empty()) return 0;
    int n = 0;
    for (TweenState* t : runner->active()) {
        // Checked again because a completion callback run earlier in this loop may have ended this
        // tween.
        if (t->ended || t->target.key() != target.key()) continue;
        runner->end(*t, complete);
        ++n;
    }
    return n;
}

int Tween::killAll(bool complete) {
    TweenRunner* runner = TweenRunner::current();
    if (!runner) return 0;
    int n = 0;
    for (TweenState* t : runner->active()) {
        if (t->ended) continue;
        runner->end(*t, complete);
        ++n;
    }
    return n;
}

bool Tween::isTweening(const TweenTarget& target) {
    TweenRunner* runner = TweenRunner::current();
    if (!runner || target.empty()) return false;
    // Tweens of a freed object remain listed until the next step, and a new object may sit at the
    // same address, so liveness is checked too.
    for (TweenState* t : runner->active())
        if (t->target.key() == target.key() && t->target.alive()) return true;
    return false;
}

size_t Tween::activeCount() {
    TweenRunner* runner = TweenRunner::current();
    return runner ? runner->activeCount() : 0;
}

// ---------------------------------------------------------------------------------------------
// Settings and state

namespace {
TweenState* stateOf(uint64_t id) {
    TweenRunner* runner = TweenRunner::current();
    return runner && id != 0 ? runner->find(id) : nullptr;
}
}  // namespace

Tween& Tween::setEase(Ease ease) {
    if (TweenState* t = stateOf(id_)) t->ease = ease;
    return *this;
}

Tween& Tween::setLoops(int loops, LoopType type) {
    if (TweenState* t = stateOf(id_)) {
        // Any negative count means endless, and 0 counts as 1.
        t->loops = loops < 0 ? -1 : std::max(loops, 1);
        t->loopType = type;
    }
    return *this;
}

Tween& Tween::setDelay(double seconds) {
    // Replaces whatever wait remains and is ignored once the tween has started; a non-finite value
    // counts as 0.
    if (TweenState* t = stateOf(id_); t && !t->started) t->delay = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0;
    return *this;
}

Tween& Tween::setUnscaled(bool unscaled) {
    if (TweenState* t = stateOf(id_)) t->unscaled = unscaled;
    return *this;
}

Tween& Tween::setTarget(TweenTarget target) {
    // Changes both which kill finds the tween and whose lifetime stops it; the getter and setter
    // keep acting on what they captured.
    if (TweenState* t = stateOf(id_)) t->target = std::move(target);
    return *this;
}

Tween& Tween::onUpdate(std::function<void()> fn) {
    if (TweenState* t = stateOf(id_)) t->onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::onStepComplete(std::function<void()> fn) {
    if (TweenState* t = stateOf(id_)) t->onStepComplete = std::move(fn);
    return *this;
}

Tween& Tween::onComplete(std::function<void()> fn) {
    if (TweenState* t = stateOf(id_)) t->onComplete = std::move(fn);
    return *this;
}

bool Tween::isActive() const { return stateOf(id_) != nullptr; }

void Tween::kill(bool complete) {
    TweenRunner* runner = TweenRunner::current();
    // A state can only be found through a runner, so `runner` is not null here.
    if (TweenState* t = stateOf(id_)) runner->end(*t, complete);
}

double Tween::elapsed() const {
    // Reads 0 once the tween has ended, including inside its own onComplete.
    const TweenState* t = stateOf(id_);
    return t ? t->elapsed : 0.0;
}

int Tween::completedLoops() const {
    const TweenState* t = stateOf(id_);
    return t ? t->completedLoops : 0;
}

}  // namespace engine
