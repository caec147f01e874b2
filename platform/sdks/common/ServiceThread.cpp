#include "platform/sdks/common/ServiceThread.h"

#include <exception>
#include <utility>

#include "platform/engine/Log.h"

namespace vendor {

ServiceThread::ServiceThread(std::string name) : name_(std::move(name)), worker_([this] { run(); }) {}

ServiceThread::~ServiceThread() { stop(); }

void ServiceThread::post(std::function<void()> work) {
    if (!work) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        work_.push_back(std::move(work));
    }
    wake_.notify_all();
}

bool ServiceThread::waitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    return idle_.wait_for(lock, timeout, [&] { return work_.empty() && !running_; });
}

void ServiceThread::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (!worker_.joinable()) return;
    // The last owner of a service may be work running on its own thread: it cannot join itself.
    if (worker_.get_id() == std::this_thread::get_id()) worker_.detach();
    else worker_.join();
}

void ServiceThread::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return stop_ || !work_.empty(); });
        if (work_.empty()) return;  // stopping, and everything posted has run
        std::function<void()> work = std::move(work_.front());
        work_.pop_front();
        running_ = true;
        lock.unlock();
        try {
            work();
        } catch (const std::exception& e) {
            engine::Log::error(name_ + ": an event handler raised: " + e.what());
        }
        work = nullptr;  // what the work held is let go of outside the lock
        lock.lock();
        running_ = false;
        if (work_.empty()) idle_.notify_all();
    }
}

}  // namespace vendor
