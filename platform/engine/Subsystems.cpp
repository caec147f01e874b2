#include "platform/engine/Subsystems.h"

namespace engine {

void Subsystems::clear() {
    for (;;) {
        std::shared_ptr<void> last;
        {
            std::lock_guard<std::recursive_mutex> lock(mutex_);
            closed_ = true;
            if (entries_.empty()) return;
            last = std::move(entries_.back().object);
            entries_.pop_back();
        }
        // Freed outside the lock: its destructor may look up the subsystems made before it, and a thread
        // that shares it keeps it until that thread lets go.
        last.reset();
    }
}

size_t Subsystems::size() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return entries_.size();
}

}  // namespace engine
