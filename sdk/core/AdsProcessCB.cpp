#include "sdk/core/AdsProcessCB.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "platform/engine/Engine.h"
#include "sdk/core/SdkUtil.h"

namespace mygame::sdk {

namespace {

// A record taken out during a pass keeps its place until the pass ends, so that a walk costs one visit
// per record and a pass with nothing due neither moves nor allocates anything.
struct Slot {
    AdsCBPro record;
    bool taken = false;
};

struct Queue {
    std::mutex lock;
    std::vector<Slot> records;
    size_t taken = 0;
    int walkers = 0;  // passes under way (a pass may run inside another component's action)
};

// The list belongs to the running engine: it ends with it.
using Registration = MainThreadQueue<AdsProcessCB, Queue>;

}  // namespace

AdsProcessCB& AdsProcessCB::Instance() {
    return Registration::instance(
        "AdsProcessCB could not find the AdsProcessCB object. Please ensure you have added the "
        "main-thread executor object (an AdsProcessCB component) to your scene.");
}

bool AdsProcessCB::Exists() { return Registration::exists(); }

void AdsProcessCB::awake() { Registration::enter(*this); }

void AdsProcessCB::onDestroy() { Registration::leave(*this); }

void AdsProcessCB::Enqueue(std::function<void()> action) { append(AdsCBPro{std::move(action), 0, SdkUtil::CurrentTimeMilis()}); }

void AdsProcessCB::Enqueue(std::function<void()> action, float time) {
    double millis = static_cast<double>(time) * 1000.0;
    if (std::isnan(millis)) {
        SdkUtil::logW("AdsProcessCB Enqueue: the delay is not a number; the action runs at once");
        millis = 0.0;
    }
    // An infinite or huge delay waits for ever rather than overflowing the conversion.
    millis = std::clamp(millis, -9.0e18, 9.0e18);
    const int64_t delay = static_cast<int64_t>(millis);  // truncated toward zero
    append(AdsCBPro{std::move(action), delay, SdkUtil::CurrentTimeMilis()});
}

void AdsProcessCB::append(AdsCBPro record) {
    auto state = Registration::state();
    if (!state) {
        // No engine runs, or it is ending: nothing would ever run the action.
        SdkUtil::logW("AdsProcessCB Enqueue: no engine is running; the action is dropped");
        return;
    }
    Queue& q = state->queue;
    std::lock_guard<std::mutex> g(q.lock);
    q.records.push_back(Slot{std::move(record), false});
}

size_t AdsProcessCB::pendingCount() {
    auto state = Registration::state();
    if (!state) return 0;
    Queue& q = state->queue;
    std::lock_guard<std::mutex> g(q.lock);
    return q.records.size() - q.taken;
}

void AdsProcessCB::update() {
    auto state = Registration::state();
    if (!state) return;
    Queue& q = state->queue;
    // The lock is held while the walk looks for the next due record and let go only while an action runs,
    // so a pass with nothing due takes it once.
    std::unique_lock<std::mutex> lock(q.lock);
    if (q.records.size() == q.taken) return;
    ++q.walkers;
    tcurr = SdkUtil::CurrentTimeMilis();
    // Drops the taken slots once the last pass ends, also when an action raised and the pass was abandoned.
    struct EndOfPass {
        Queue& q;
        std::unique_lock<std::mutex>& lock;
        ~EndOfPass() {
            if (!lock.owns_lock()) lock.lock();
            if (--q.walkers == 0 && q.taken > 0) {
                std::erase_if(q.records, [](const Slot& s) { return s.taken; });
                q.taken = 0;
            }
        }
    } endOfPass{q, lock};

    // The length is read again at every step: records queued during the walk are visited in this frame.
    for (size_t i = 0; i < q.records.size(); ++i) {
        Slot& slot = q.records[i];
        if (slot.taken) continue;
        const AdsCBPro& r = slot.record;
        if (r.timeDelay != 0 && tcurr - r.tAddCb < r.timeDelay) continue;
        slot.taken = true;
        ++q.taken;
        std::function<void()> action = std::move(slot.record.cb);
        lock.unlock();
        if (action) action();  // an error raised here abandons the pass; the engine reports it
        action = nullptr;      // what it holds is let go of outside the lock, as it may queue again
        lock.lock();
    }
}

}  // namespace mygame::sdk
