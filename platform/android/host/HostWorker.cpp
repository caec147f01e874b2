#include "platform/android/host/HostWorker.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>

#include "platform/engine/Log.h"

namespace android::host {

struct HostWorker::State {
    std::string name;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::function<void()>> tasks;
    bool busy = false;
    bool stop = false;
};

HostWorker::HostWorker(std::string name) : state_(std::make_shared<State>()) {
    state_->name = std::move(name);
    // The thread shares the state, so that it may outlive the worker (see the destructor).
    thread_ = std::thread([state = state_] {
        std::unique_lock<std::mutex> lock(state->mutex);
        for (;;) {
            state->wake.wait(lock, [&] { return state->stop || !state->tasks.empty(); });
            if (state->tasks.empty()) return;  // stopping, nothing left
            auto task = std::move(state->tasks.front());
            state->tasks.pop_front();
            state->busy = true;
            lock.unlock();
            try {
                task();
            } catch (const std::exception& e) {
                engine::Log::debug("android host: a task of " + state->name + " failed: " + e.what());
            } catch (...) {
                engine::Log::debug("android host: a task of " + state->name + " failed");
            }
            task = nullptr;  // what the task held goes now, before the worker reports idle
            lock.lock();
            state->busy = false;
            state->idle.notify_all();
        }
    });
}

HostWorker::~HostWorker() {
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->stop = true;
    }
    state_->wake.notify_all();
    if (thread_.get_id() == std::this_thread::get_id()) {
        thread_.detach();  // destroyed by one of its own tasks: the thread ends when that task returns
    } else if (thread_.joinable()) {
        thread_.join();
    }
}

void HostWorker::post(std::function<void()> task) {
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->tasks.push_back(std::move(task));
    }
    state_->wake.notify_one();
}

bool HostWorker::waitIdle(std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(state_->mutex);
    return state_->idle.wait_for(lock, timeout, [&] { return state_->tasks.empty() && !state_->busy; });
}

}  // namespace android::host
