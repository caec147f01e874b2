#pragma once
// The engine's delayed calls (Component::invoke and invokeRepeating): a min-heap by due time in scaled
// time, then by the order they were made, so a frame with nothing due costs one comparison. A call is
// never made in the frame it was scheduled, a repeating one at most once a frame. Cancelled calls are
// dropped lazily. Main thread only. Owned by the Engine.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;
struct InvokeEntry;
struct TimeState;

class InvokeScheduler {
public:
    explicit InvokeScheduler(const TimeState& time);
    ~InvokeScheduler();
    InvokeScheduler(const InvokeScheduler&) = delete;
    InvokeScheduler& operator=(const InvokeScheduler&) = delete;

    // Refused with an error line without a function; a host being destroyed takes no new calls.
    void schedule(Component& host, std::string name, double delay, double rate, std::function<void()> fn);
    // Makes every call that is due.
    void run();
    // `count` pending calls of a host were cancelled.
    void cancelled(size_t count) { live_ -= count; }
    // Cancels every pending call of a host that is being torn down.
    void cancelAllOf(Component& host);
    size_t pending() const { return live_; }

private:
    struct Item {
        double due;
        uint64_t id;
        std::shared_ptr<InvokeEntry> entry;
    };
    static bool later(const Item& a, const Item& b) { return a.due != b.due ? a.due > b.due : a.id > b.id; }
    void push(std::shared_ptr<InvokeEntry> entry);
    Item pop();

    const TimeState& time_;
    std::vector<Item> heap_;
    uint64_t nextId_ = 1;
    size_t live_ = 0;
};

}  // namespace engine
