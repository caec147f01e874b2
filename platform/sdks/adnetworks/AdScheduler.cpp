#include "platform/sdks/adnetworks/AdScheduler.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Subsystems.h"

namespace vendor::adsim {

namespace {

// Summed frame times round: a time this close to its due time counts as come.
constexpr double kTolerance = 1e-9;

bool later(const auto& a, const auto& b) { return a.dueAt != b.dueAt ? a.dueAt > b.dueAt : a.order > b.order; }

}  // namespace

AdScheduler::AdScheduler(engine::Engine& engine)
    : engine_(&engine),
      hookId_(engine.addFrameHook(engine::FramePhase::PreUpdate, [this] { run(); })),
      now_(engine.time().unscaledTime) {}

bool AdScheduler::after(double seconds, std::function<void()> due) {
    auto scheduler = engine::Subsystems::shareRunning<AdScheduler>();
    if (!scheduler) return false;
    scheduler->schedule(seconds, std::move(due));
    return true;
}

void AdScheduler::schedule(double seconds, std::function<void()> due) {
    if (!due) return;
    if (!(seconds >= 0.0) || !std::isfinite(seconds)) seconds = 0.0;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!engine_) return;  // the engine has ended: no frame would ever run it
    heap_.push_back(Entry{now_ + seconds, nextOrder_++, std::move(due)});
    std::push_heap(heap_.begin(), heap_.end(), [](const Entry& a, const Entry& b) { return later(a, b); });
}

size_t AdScheduler::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return heap_.size();
}

void AdScheduler::shutdown() {
    std::vector<Entry> dropped;  // freed here, on the main thread, outside the lock
    std::lock_guard<std::mutex> lock(mutex_);
    if (!engine_) return;
    engine_->removeFrameHook(hookId_);
    engine_ = nullptr;
    dropped.swap(heap_);
}

void AdScheduler::run() {
    const auto byTime = [](const Entry& a, const Entry& b) { return later(a, b); };
    std::vector<Entry> due;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        now_ = engine_->time().unscaledTime;  // the hook runs only while the engine does
        // Only what is due now: work scheduled while this runs waits at least for the next frame.
        while (!heap_.empty() && heap_.front().dueAt <= now_ + kTolerance) {
            std::pop_heap(heap_.begin(), heap_.end(), byTime);
            due.push_back(std::move(heap_.back()));
            heap_.pop_back();
        }
    }
    for (Entry& entry : due) {
        try {
            entry.due();
        } catch (const std::exception& e) {
            engine::Log::error(std::string("ad networks: scheduled work raised: ") + e.what());
        }
    }
}

}  // namespace vendor::adsim
