#pragma once
// The one thread of a vendor service on which it raises its events: work posted from any thread runs
// there in posting order. Stopping runs what was already posted, then ends the thread; a handler that
// throws is logged with the service's name and the next work still runs.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace vendor {

class ServiceThread {
public:
    // `name` starts the log line of a handler that throws ("ironsource").
    explicit ServiceThread(std::string name);
    ~ServiceThread();  // stop()
    ServiceThread(const ServiceThread&) = delete;
    ServiceThread& operator=(const ServiceThread&) = delete;

    // Runs `work` on the thread, after what was posted before it. Any thread.
    void post(std::function<void()> work);
    // Waits until everything posted so far has run; false on time-out.
    bool waitIdle(std::chrono::milliseconds timeout);
    // Runs what was posted, then ends the thread (detached when called on the thread itself). Once.
    void stop();
    std::thread::id id() const { return worker_.get_id(); }

private:
    void run();

    const std::string name_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::function<void()>> work_;
    bool running_ = false;
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace vendor
