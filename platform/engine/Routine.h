#pragma once
// Routines: C++20 coroutines hosted by a component and resumed by the engine's frame loop.
//
//   engine::Routine blink(Lamp& lamp) {
//       while (true) {
//           lamp.toggle();
//           co_await engine::waitSeconds(0.5);
//       }
//   }
//   component.startRoutine(blink(lamp));
//
// A started routine runs at once up to its first wait. Every wait but endOfFrame() resumes on a
// later frame, never in the frame it was entered. A routine may co_await another Routine: the inner
// one runs at once and the outer one goes on when it ends (an error in the inner one reaches the outer).
#include <atomic>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

// Something that finishes in the background (a scene load, a web request); routines can wait for it.
// Completion may be reported from any thread.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    bool isDone() const { return done_.load(std::memory_order_acquire); }
    float progress() const { return isDone() ? 1.0f : progress_.load(std::memory_order_acquire); }
    void setProgress(float value) { progress_.store(value, std::memory_order_release); }
    void complete() { done_.store(true, std::memory_order_release); }

private:
    std::atomic<bool> done_{false};
    std::atomic<float> progress_{0.0f};
};

struct RoutineWait {
    enum class Kind { None, ScaledUntil, RealUntil, NextFrame, EndOfFrame, Until, Async };
    Kind kind = Kind::None;
    double until = 0.0;        // ScaledUntil / RealUntil: the time at which the wait is over
    int64_t frame = 0;         // the frame in which the wait began (EndOfFrame: the frame to end)
    std::function<bool()> predicate;
    std::shared_ptr<const AsyncOperation> operation;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::coroutine_handle<promise_type> child;   // the routine this one is waiting for
        std::coroutine_handle<promise_type> parent;  // the routine waiting for this one
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept {
                if (auto p = self.promise().parent) return p;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle release() { return std::exchange(handle_, nullptr); }

    // Awaiting a routine inside another runs it as a child.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        parent.promise().child = handle_;
        handle_.promise().parent = parent;
        return handle_;
    }
    void await_resume();

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = nullptr;
    }
    Handle handle_;
};

// Names one started routine, so that it can be stopped. A default handle names none.
struct RoutineHandle {
    uint64_t id = 0;
    bool valid() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
// Records the wait on the awaiting routine's promise; the scheduler decides when it is over.
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits this many seconds of scaled game time (frozen while the time scale is 0).
detail::WaitAwaiter waitSeconds(double seconds);
// Waits this many seconds of real (unscaled) time.
detail::WaitAwaiter waitSecondsRealtime(double seconds);
// Waits for the next frame's routine pass.
detail::WaitAwaiter nextFrame();
// Waits for the end of this frame, after every lateUpdate.
detail::WaitAwaiter endOfFrame();
// Checks the condition once a frame and goes on in the first frame it holds.
detail::WaitAwaiter waitUntil(std::function<bool()> condition);
// Goes on in the first frame after the operation reports that it is done.
detail::WaitAwaiter waitFor(std::shared_ptr<const AsyncOperation> operation);

}  // namespace engine
