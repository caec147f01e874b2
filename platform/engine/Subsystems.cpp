#include "platform/engine/Subsystems.h"

#include <mutex>
#include <utility>

namespace engine {

namespace {

std::mutex& runningMutex() {
    static std::mutex m;
    return m;
}

// Lives as long as the process: a thread copies the handle under the lock instead of reading an engine.
std::shared_ptr<Subsystems>& runningRegistry() {
    static std::shared_ptr<Subsystems> registry;
    return registry;
}

}  // namespace

std::shared_ptr<Subsystems> Subsystems::current() {
    std::lock_guard<std::mutex> lock(runningMutex());
    return runningRegistry();
}

void Subsystems::publish(std::shared_ptr<Subsystems> registry) {
    std::shared_ptr<Subsystems> previous;
    {
        std::lock_guard<std::mutex> lock(runningMutex());
        previous = std::exchange(runningRegistry(), std::move(registry));
    }
}

void Subsystems::clear() {
    for (;;) {
        Entry last;
        {
            std::lock_guard<std::recursive_mutex> lock(mutex_);
            closed_ = true;
            if (entries_.empty()) return;
            last = std::move(entries_.back());
            entries_.pop_back();
        }
        // Outside the lock: a shutdown step or a destructor may look up the subsystems made before it,
        // and a thread that shares the object keeps it until that thread lets go.
        if (last.shutdown) last.shutdown();
        last.object.reset();
    }
}

size_t Subsystems::size() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return entries_.size();
}

}  // namespace engine
