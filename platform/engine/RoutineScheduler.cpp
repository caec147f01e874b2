/*
 * Owns the frames of started routines and steps them from the frame loop. start() runs a routine
 * to its first wait, which WaitAwaiter::await_suspend stores on the promise of the innermost
 * routine; run() finds it there through leaf(), tests it and resumes. Ending a routine destroys
 * its frame and empties `root`, but the entry stays listed until compact() or clear(), so a pass
 * can go on over the list.
 */
#include "platform/engine/RoutineScheduler.h"

#include <algorithm>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineErrors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"

namespace engine {

using detail::describe;
using detail::reportException;

namespace {
// Time comparisons allow for the rounding of many summed frame times: 120 frames of 1/60 s are 2 s.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

struct RoutineEntry {
    uint64_t id = 0;
    Component* host = nullptr;  // names the host; ask `hostRef` whether it still lives
    Weak<Component> hostRef;
    Routine::Handle root;
    bool stopped = false;
    bool running = false;

    Routine::Handle leaf() const {
        // If A awaits B and B awaits C, this answers C, the one that is suspended on a wait and
        // has to be resumed.
        Routine::Handle h = root;
        while (h.promise().child) h = h.promise().child;
        return h;
    }
    void destroyFrame() {
        if (root) root.destroy();
        root = nullptr;
    }
    std::string owner() const {
        const Component* h = hostRef.get();
        return h ? describe(*h) : std::string("a destroyed component");
    }
};

RoutineScheduler::RoutineScheduler(const TimeState& time) : time_(time) {}

// Coroutine handles do not own their frames, so dropping the entries alone would leak them.
RoutineScheduler::~RoutineScheduler() { clear(); }

RoutineHandle RoutineScheduler::start(Component& host, Routine routine) {
    if (!routine.valid()) {
        Log::error("startRoutine on " + describe(host) + ": the routine is empty; refused");
        return {};
    }
    if (!host.gameObject().activeInHierarchy()) {
        Log::error("Coroutine couldn't be started because the game object '" + host.gameObject().name() +
                   "' is inactive!");
        return {};
    }
    if (host.destroyPending()) {
        Log::error("Coroutine couldn't be started because " + describe(host) + " is being destroyed");
        return {};
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = nextId_++;
    entry->host = &host;
    entry->hostRef = Weak<Component>(host);
    // From here the entry owns the frame. On the refusals above, `routine` still owns it and
    // destroys it on return.
    entry->root = routine.release();
    // Stays valid if the routine's first step starts others and the vector grows, because the
    // entry itself is on the heap.
    RoutineEntry& ref = *entry;
    routines_.push_back(std::move(entry));
    const RoutineHandle handle{ref.id};
    resume(ref);  // runs up to its first wait
    return handle;
}

bool RoutineScheduler::resume(RoutineEntry& entry) {
    Routine::Handle leaf = entry.leaf();
    // Drops the finished wait, with its predicate or operation, before the routine records its
    // next one.
    leaf.promise().wait = RoutineWait{};
    // Saved and restored because a running routine may start another, which nests a second
    // resume() inside this one.
    RoutineEntry* previous = std::exchange(running_, &entry);
    entry.running = true;
    leaf.resume();
    entry.running = false;
    running_ = previous;
    // Only the root matters: a child that ends passes control to its parent within the same
    // leaf.resume(), and its error is rethrown there.
    if (entry.root.done()) {
        if (auto error = entry.root.promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (...) {
                reportException("routine of " + entry.owner());
            }
        }
        entry.destroyFrame();
        return false;
    }
    if (entry.stopped) {
        entry.destroyFrame();
        return false;
    }
    return true;
}

void RoutineScheduler::stop(Component& host, RoutineHandle handle) {
    for (auto& r : routines_) {
        // Ids start at 1, so a default handle matches nothing, and a handle given with another
        // host is ignored.
        if (r->id != handle.id || r->host != &host || !r->root) continue;
        // A coroutine may be destroyed only while suspended, so a running one is flagged and
        // resume() destroys it once it has given control back.
        if (r->running) r->stopped = true;  // ends when it next waits
        else r->destroyFrame();
    }
}

void RoutineScheduler::stopAllOf(const Component& host) {
    for (auto& r : routines_) {
        if (r->host != &host || !r->root) continue;
        if (r->running) r->stopped = true;
        else r->destroyFrame();
    }
}

bool RoutineScheduler::waitIsOver(const RoutineWait& wait, Pass pass) const {
    using Kind = RoutineWait::Kind;
    // A wait entered during frame 7's updates carries 7 and ends in that frame's pass; one entered
    // in the pass itself carries 8.
    if (wait.kind == Kind::EndOfFrame) return pass == Pass::EndOfFrame && time_.frameCount >= wait.frame;
    if (pass != Pass::Routines) return false;
    if (wait.kind == Kind::None) return true;
    // Even waitSeconds(0) entered in frame 7 is over in frame 8 at the earliest.
    if (time_.frameCount <= wait.frame) return false;  // never in the frame the wait began
    switch (wait.kind) {
        case Kind::ScaledUntil: return time_.time + kTimeEpsilon >= wait.until;
        case Kind::RealUntil: return time_.unscaledTime + kTimeEpsilon >= wait.until;
        case Kind::NextFrame: return true;
        case Kind::Until: return wait.predicate();
        case Kind::Async: return !wait.operation || wait.operation->isDone();
        default: return false;
    }
}

void RoutineScheduler::run(Pass pass) {
    // Routines started during this pass already ran their first step.
    const size_t count = routines_.size();
    // Goes by index because a resumed routine may start others and reallocate the vector.
    for (size_t i = 0; i < count; ++i) {
        RoutineEntry& entry = *routines_[i];
        if (!entry.root || entry.stopped) continue;
        const Component* host = entry.hostRef.get();
        // An inactive host ends the routine rather than pausing it, so activating the object again
        // does not continue it.
        if (!host || !host->gameObject().activeInHierarchy()) {
            entry.destroyFrame();
            continue;
        }
        bool over = false;
        try {
            // The predicate is the caller's code and may throw; that ends this routine, and the
            // pass goes on with the rest.
            over = waitIsOver(entry.leaf().promise().wait, pass);
        } catch (...) {
            reportException("wait condition of a routine of " + entry.owner());
            entry.destroyFrame();
            continue;
        }
        if (over) resume(entry);
    }
}

void RoutineScheduler::compact() {
    // Must not be called from within run(), whose count and entry references rely on nothing being
    // erased.
    std::erase_if(routines_, [](const auto& r) { return !r->root; });
}

void RoutineScheduler::clear() {
    for (auto& r : routines_) r->destroyFrame();
    routines_.clear();
}

size_t RoutineScheduler::count() const {
    return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(), [](const auto& r) { return r->root; }));
}

void Routine::await_resume() {
    if (!handle_) return;
    // Unlinked before the rethrow: the parent may catch the error and wait again, and leaf() must
    // then stop at the parent, not at the finished child.
    if (auto parent = handle_.promise().parent) parent.promise().child = nullptr;
    if (auto error = handle_.promise().error) std::rethrow_exception(error);
}

void detail::WaitAwaiter::await_suspend(Routine::Handle h) {
    const Engine& engine = Engine::get();
    const TimeState& t = engine.time();
    RoutineWait w = std::move(wait);
    w.frame = t.frameCount;
    switch (w.kind) {
        // Turns the duration into a time: 0.5 entered at 10.0 becomes 10.5.
        case RoutineWait::Kind::ScaledUntil: w.until = t.time + w.until; break;
        case RoutineWait::Kind::RealUntil: w.until = t.unscaledTime + w.until; break;
        case RoutineWait::Kind::EndOfFrame:
            // Entered during the end-of-frame pass itself: the end of the next frame.
            if (engine.phase_ == Engine::Phase::EndOfFrame || engine.phase_ == Engine::Phase::Destroy ||
                engine.phase_ == Engine::Phase::Idle)
                w.frame = t.frameCount + 1;
            break;
        default: break;
    }
    h.promise().wait = std::move(w);
}

}  // namespace engine
