/*
 * Keeps delayed calls as shared entries, held both in a time-ordered heap and in their host's own
 * list. Cancelling flags the entry and leaves it in the heap, and run() discards it once it
 * reaches the top. The live count therefore follows the host lists and can be lower than the
 * heap's size.
 */
#include "platform/engine/InvokeScheduler.h"

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/EngineErrors.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace engine {

namespace {
// Time comparisons allow for the rounding of many summed frame times: 120 frames of 1/60 s are 2 s.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

InvokeScheduler::InvokeScheduler(const TimeState& time) : time_(time) {}

InvokeScheduler::~InvokeScheduler() = default;

// The braces evaluate left to right, so `due` and `id` are read before the pointer is moved.
void InvokeScheduler::push(std::shared_ptr<InvokeEntry> entry) {
    heap_.push_back(Item{entry->due, entry->id, std::move(entry)});
    std::push_heap(heap_.begin(), heap_.end(), later);
}

// The heap must not be empty. pop_heap moves the earliest item to the back, where it can be taken
// out.
InvokeScheduler::Item InvokeScheduler::pop() {
    std::pop_heap(heap_.begin(), heap_.end(), later);
    Item item = std::move(heap_.back());
    heap_.pop_back();
    return item;
}

void InvokeScheduler::schedule(Component& host, std::string name, double delay, double rate, std::function<void()> fn) {
    if (!fn) {
        Log::error("invoke '" + name + "' on " + detail::describe(host) + ": no function to call; refused");
        return;
    }
    if (host.destroyPending()) return;  // a destroyed host takes no new calls
    auto entry = std::make_shared<InvokeEntry>();
    entry->id = nextId_++;
    entry->host = &host;
    entry->name = std::move(name);
    // A negative delay counts as 0.
    entry->due = time_.time + std::max(0.0, delay);
    entry->rate = rate;
    entry->frameSet = time_.frameCount;
    entry->fn = std::move(fn);
    host.invokes_.push_back(entry);
    live_ += 1;
    push(std::move(entry));
}

void InvokeScheduler::cancelAllOf(Component& host) {
    for (auto& e : host.invokes_) e->cancelled = true;
    // Each entry in the host's list must still be counted in `live_`, which is why run() removes a
    // one-shot from both together.
    live_ -= host.invokes_.size();
    host.invokes_.clear();
}

void InvokeScheduler::run() {
    std::vector<Item> deferred;  // due, but made in this frame
    while (!heap_.empty()) {
        const Item& top = heap_.front();
        if (top.entry->cancelled) {
            pop();
            continue;
        }
        // The top is the earliest item, so nothing behind it is due either.
        if (time_.time + kTimeEpsilon < top.due) break;
        Item item = pop();
        InvokeEntry& e = *item.entry;
        if (e.frameSet >= time_.frameCount) {
            // Set aside until the loop ends: pushed back now, it would return to the top and the
            // loop would never finish.
            deferred.push_back(std::move(item));
            continue;
        }
        Component& host = *e.host;
        const bool repeating = e.rate > 0.0;
        if (!repeating) {
            // Unlisted before the call, so a function that cancels its host's calls does not count
            // this one twice.
            std::erase(host.invokes_, item.entry);
            live_ -= 1;
            e.cancelled = true;
        }
        // A repeating entry is called through a copy, as it needs its function again.
        auto fn = repeating ? e.fn : std::move(e.fn);
        detail::callHook(host, ("invoke '" + e.name + "'").c_str(), fn);
        // The call itself may have cancelled the entry.
        if (repeating && !e.cancelled) {
            // Added to the old due time, not to the current time, so late frames cause no drift.
            // With a rate of 0.1 and frames of 0.25, missed calls are caught up one per frame.
            e.due += e.rate;
            e.frameSet = time_.frameCount;  // at most one call per frame
            push(std::move(item.entry));
        }
    }
    for (auto& item : deferred) push(std::move(item.entry));
}

}  // namespace engine
