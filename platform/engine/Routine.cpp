/*
 * Makes the awaiters a routine can co_await. Each carries only the kind of wait and its data;
 * frame and clock are read when the routine suspends.
 */
#include "platform/engine/Routine.h"

#include <algorithm>

namespace engine {

namespace {
detail::WaitAwaiter make(RoutineWait::Kind kind, double seconds = 0.0) {
    detail::WaitAwaiter a;
    a.wait.kind = kind;
    // A negative duration becomes 0, which still waits for a later frame.
    a.wait.until = std::max(0.0, seconds);  // made absolute when the routine suspends
    return a;
}
}  // namespace

detail::WaitAwaiter waitSeconds(double seconds) { return make(RoutineWait::Kind::ScaledUntil, seconds); }
detail::WaitAwaiter waitSecondsRealtime(double seconds) { return make(RoutineWait::Kind::RealUntil, seconds); }
detail::WaitAwaiter nextFrame() { return make(RoutineWait::Kind::NextFrame); }
detail::WaitAwaiter endOfFrame() { return make(RoutineWait::Kind::EndOfFrame); }

detail::WaitAwaiter waitUntil(std::function<bool()> condition) {
    auto a = make(RoutineWait::Kind::Until);
    // Calling an empty function would throw in the scheduler, so an empty condition counts as
    // already met.
    a.wait.predicate = condition ? std::move(condition) : [] { return true; };
    return a;
}

detail::WaitAwaiter waitFor(std::shared_ptr<const AsyncOperation> operation) {
    auto a = make(RoutineWait::Kind::Async);
    a.wait.operation = std::move(operation);
    return a;
}

}  // namespace engine
