#pragma once
// The asynchronous answers of the vendor stand-ins.
//
// A service answers a call with a Task that it completes later. Continuations run on the main thread,
// always in a later frame than the one in which the task completed (or in which the continuation was
// added, when it was added after completion), the way the originals deliver their completions to the
// game's main thread. Tasks belong to the running engine: when it ends, tasks still pending never
// complete and queued continuations are dropped, as they would be at the end of a process.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vendor {

// Continuations queued for the main thread. Main thread only (the stand-ins complete their tasks there).
class MainThreadCompletions {
public:
    // Runs `fn` in the PreUpdate pass of the first frame after the current one (between frames: the
    // next frame). Requires a running engine; without one the call is dropped.
    static void post(std::function<void()> fn);
    // Continuations waiting for their frame.
    static size_t pending();
};

enum class TaskStatus { Pending, Completed, Canceled };

// "Pending", "Completed" or "Canceled".
const char* toString(TaskStatus status);

template <typename T>
class Task {
    struct State {
        TaskStatus status = TaskStatus::Pending;
        std::optional<T> result;
        std::vector<std::function<void(const Task&)>> continuations;
    };

public:
    Task() : state_(std::make_shared<State>()) {}

    TaskStatus status() const { return state_->status; }
    // Finished with a result (a canceled task has none).
    bool isCompleted() const { return state_->status == TaskStatus::Completed; }
    bool isCanceled() const { return state_->status == TaskStatus::Canceled; }
    bool isPending() const { return state_->status == TaskStatus::Pending; }
    // The result of a completed task; empty otherwise.
    const std::optional<T>& result() const { return state_->result; }

    // Calls `fn` with this task on the main thread once it has finished, in a later frame.
    void continueWithOnMainThread(std::function<void(const Task&)> fn) const {
        if (!fn) return;
        if (state_->status == TaskStatus::Pending) {
            state_->continuations.push_back(std::move(fn));
            return;
        }
        Task self = *this;
        MainThreadCompletions::post([self, fn = std::move(fn)] { fn(self); });
    }

    // The service's side. A task finishes once; later calls change nothing.
    void complete(T value) const { finish(TaskStatus::Completed, std::move(value)); }
    void cancel() const { finish(TaskStatus::Canceled, std::nullopt); }

private:
    void finish(TaskStatus status, std::optional<T> value) const {
        if (state_->status != TaskStatus::Pending) return;
        state_->status = status;
        state_->result = std::move(value);
        auto continuations = std::move(state_->continuations);
        state_->continuations.clear();
        Task self = *this;
        for (auto& fn : continuations) MainThreadCompletions::post([self, fn = std::move(fn)] { fn(self); });
    }

    std::shared_ptr<State> state_;
};

// A task with no value of its own.
struct Done {};

}  // namespace vendor
