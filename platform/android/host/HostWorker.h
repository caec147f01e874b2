#pragma once
// A thread of the simulated Java side: runs posted tasks one after another, in posting order, the way a
// plugin's background thread or handler would. What a task throws is logged at debug level and the
// thread goes on.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace android::host {

class HostWorker {
public:
    explicit HostWorker(std::string name);
    // Runs the tasks already posted, then ends the thread. When the last owner lets go of the worker from
    // one of its own tasks, the thread ends after that task instead.
    ~HostWorker();
    HostWorker(const HostWorker&) = delete;
    HostWorker& operator=(const HostWorker&) = delete;

    void post(std::function<void()> task);
    // Waits until every task posted so far has run; false when `timeout` passed first.
    bool waitIdle(std::chrono::milliseconds timeout) const;

private:
    struct State;
    std::shared_ptr<State> state_;
    std::thread thread_;
};

}  // namespace android::host
