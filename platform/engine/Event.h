#pragma once
// A multicast event that any thread may raise while the main thread subscribes and unsubscribes.
//
// The handler list is an immutable snapshot replaced on every change; a raise only copies the pointer
// to the current snapshot (under a lock held for that copy alone) and calls the handlers unlocked.
// (libstdc++ 12's std::atomic<std::shared_ptr> guards itself with a lock bit that ThreadSanitizer
// cannot see, so a plain mutex does the same job here, visibly.) Once unsubscribe() returns (or the Subscription is destroyed)
// the handler is not running on any other thread and is never called again, even by a raise that is
// under way; a handler may unsubscribe itself or others while it runs.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class Event {
    struct Slot {
        explicit Slot(std::function<void(Args...)> f) : fn(std::move(f)) {}
        std::function<void(Args...)> fn;
        std::atomic<bool> alive{true};
        std::recursive_mutex running;  // held while the handler runs; recursive so it may unsubscribe itself
    };
    using List = std::vector<std::shared_ptr<Slot>>;
    struct State {
        std::shared_ptr<const List> list = std::make_shared<const List>();
        mutable std::mutex pointer;  // guards `list` itself, never a call
        std::mutex writers;          // serialises the copy-on-write of add and remove

        std::shared_ptr<const List> load() const {
            std::lock_guard<std::mutex> lock(pointer);
            return list;
        }
        void store(std::shared_ptr<const List> next) {
            std::shared_ptr<const List> old;
            {
                std::lock_guard<std::mutex> lock(pointer);
                old = std::exchange(list, std::move(next));
            }
        }  // the old snapshot is released outside the lock
        void remove(const std::shared_ptr<Slot>& slot) {
            std::lock_guard<std::mutex> lock(writers);
            auto current = load();
            auto next = std::make_shared<List>();
            next->reserve(current->size());
            for (const auto& s : *current)
                if (s != slot) next->push_back(s);
            store(std::move(next));
        }
    };

public:
    using Handler = std::function<void(Args...)>;

    // Ends the subscription when destroyed. Move-only.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&& other) noexcept
            : state_(std::move(other.state_)), slot_(std::move(other.slot_)) {}
        Subscription& operator=(Subscription&& other) noexcept {
            if (this != &other) {
                unsubscribe();
                state_ = std::move(other.state_);
                slot_ = std::move(other.slot_);
            }
            return *this;
        }
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription() { unsubscribe(); }

        bool active() const { return slot_ && slot_->alive.load(std::memory_order_acquire); }

        void unsubscribe() {
            if (!slot_) return;
            slot_->alive.store(false, std::memory_order_release);
            if (auto state = state_.lock()) state->remove(slot_);
            // Wait for a call under way on another thread to finish.
            { std::lock_guard<std::recursive_mutex> wait(slot_->running); }
            slot_.reset();
            state_.reset();
        }

    private:
        friend class Event;
        Subscription(std::weak_ptr<State> state, std::shared_ptr<Slot> slot)
            : state_(std::move(state)), slot_(std::move(slot)) {}
        std::weak_ptr<State> state_;
        std::shared_ptr<Slot> slot_;
    };

    Event() : state_(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription subscribe(Handler handler) {
        auto slot = std::make_shared<Slot>(std::move(handler));
        {
            std::lock_guard<std::mutex> lock(state_->writers);
            auto current = state_->load();
            auto next = std::make_shared<List>(*current);
            next->push_back(slot);
            state_->store(std::move(next));
        }
        return Subscription(state_, std::move(slot));
    }

    // Calls every handler subscribed when the raise began, in subscription order, on the calling thread.
    void raise(Args... args) const {
        const auto snapshot = state_->load();
        for (const auto& slot : *snapshot) {
            if (!slot->alive.load(std::memory_order_acquire)) continue;
            std::lock_guard<std::recursive_mutex> lock(slot->running);
            if (!slot->alive.load(std::memory_order_acquire)) continue;
            slot->fn(args...);
        }
    }

    size_t handlerCount() const { return state_->load()->size(); }
    bool empty() const { return handlerCount() == 0; }

private:
    std::shared_ptr<State> state_;
};

}  // namespace engine
