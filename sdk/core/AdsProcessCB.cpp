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
// per record and a pass with nothing due neither moves nor allocates anything. What the walk reads of a
// record (its times and whether it was taken) lies apart from its action, in a dense list of its own; the
// two lists always have the same length and order.
struct Timing {
    int64_t timeDelay = 0;
    int64_t tAddCb = 0;
    bool taken = false;
};

struct Queue {
    std::mutex lock;
    std::vector<Timing> timings;
    std::vector<std::function<void()>> actions;
    size_t taken = 0;
    int walkers = 0;  // passes under way (a pass may run inside another component's action)

    // Drops the taken records, keeping the order of the others.
    void compact() {
        size_t kept = 0;
        for (size_t i = 0; i < timings.size(); ++i) {
            if (timings[i].taken) continue;
            if (kept != i) {
                timings[kept] = timings[i];
                actions[kept] = std::move(actions[i]);
            }
            ++kept;
        }
        timings.resize(kept);
        actions.resize(kept);
        taken = 0;
    }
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
    // Room for one more action first, so that the two lists cannot differ in length; the room grows
    // geometrically (a reserve of one more each time would move every action on every append).
    if (q.actions.size() == q.actions.capacity()) q.actions.reserve(std::max<size_t>(16, q.actions.capacity() * 2));
    q.timings.push_back(Timing{record.timeDelay, record.tAddCb, false});
    q.actions.push_back(std::move(record.cb));
}

size_t AdsProcessCB::pendingCount() {
    auto state = Registration::state();
    if (!state) return 0;
    Queue& q = state->queue;
    std::lock_guard<std::mutex> g(q.lock);
    return q.timings.size() - q.taken;
}

void AdsProcessCB::update() {
    auto state = Registration::state();
    if (!state) return;
    Queue& q = state->queue;
    // The lock is held while the walk looks for the next due record and let go only while an action runs,
    // so a pass with nothing due takes it once.
    std::unique_lock<std::mutex> lock(q.lock);
    if (q.timings.size() == q.taken) return;
    ++q.walkers;
    tcurr = SdkUtil::CurrentTimeMilis();
    // Drops the taken slots once the last pass ends, also when an action raised and the pass was abandoned.
    struct EndOfPass {
        Queue& q;
        std::unique_lock<std::mutex>& lock;
        ~EndOfPass() {
            if (!lock.owns_lock()) lock.lock();
            if (--q.walkers == 0 && q.taken > 0) q.compact();
        }
    } endOfPass{q, lock};

    // The length is read again after every action: records queued during the walk are visited in this
    // frame. Between actions the lock is held, so nothing but this walk touches the list.
    for (size_t i = 0;; ++i) {
        const Timing* timings = q.timings.data();
        const size_t size = q.timings.size();
        const int64_t now = tcurr;
        while (i < size && (timings[i].taken ||
                            (timings[i].timeDelay != 0 && now - timings[i].tAddCb < timings[i].timeDelay)))
            ++i;
        if (i >= size) break;
        q.timings[i].taken = true;
        ++q.taken;
        std::function<void()> action = std::move(q.actions[i]);
        lock.unlock();
        if (action) action();  // an error raised here abandons the pass; the engine reports it
        action = nullptr;      // what it holds is let go of outside the lock, as it may queue again
        lock.lock();
    }
}

}  // namespace mygame::sdk
