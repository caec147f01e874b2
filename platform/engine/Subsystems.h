#pragma once
// The engine's subsystems and process-wide state: at most one object of each type, made on first use and
// freed in reverse order of creation when the engine ends (after every scene object is gone), so the
// state of one engine never reaches the next one.
//
// A type is made with `T(Engine&)` when it has that constructor, else with `T()`; a constructor may ask
// for other subsystems, which are then made first and freed after it. A type with a `shutdown()` member
// has it called on the main thread when the engine ends, before the engine lets go of the object: it is
// where a subsystem that another thread may still hold undoes what ties it to the engine.
//
// Lookups take a lock. Other threads never go through an `Engine*` (the engine may be freed between
// reading the pointer and using it): they call `Subsystems::shareRunning<T>()`, which holds the running
// registry itself, and keep the object alive while they use it, also while the engine ends. Once the
// engine has begun freeing them, `share` answers null and `get` refuses to make a new one.
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Engine;

class Subsystems {
public:
    explicit Subsystems(Engine& engine) : engine_(engine) {}
    ~Subsystems() { clear(); }
    Subsystems(const Subsystems&) = delete;
    Subsystems& operator=(const Subsystems&) = delete;

    // The engine's `T`, made now if it was not yet. Raises std::logic_error once the engine is ending
    // and `T` is gone or was never made.
    template <typename T>
    T& get() {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        if (T* found = lookup<T>()) return *found;
        if (closed_) throw std::logic_error("the engine is ending: a subsystem cannot be made now");
        std::shared_ptr<T> made = make<T>();  // may add the subsystems it needs first
        T& ref = *made;
        std::function<void()> shutdown;
        if constexpr (requires(T& t) { t.shutdown(); }) shutdown = [object = made.get()] { object->shutdown(); };
        entries_.push_back(Entry{key<T>(), std::move(made), std::move(shutdown)});
        return ref;
    }

    // The engine's `T` if it was made and is not freed yet; null otherwise. Never makes one.
    template <typename T>
    T* find() const {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        return lookup<T>();
    }

    // Shared ownership of the engine's `T`, made now if needed; null once the engine is ending.
    template <typename T>
    std::shared_ptr<T> share() {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        if (closed_) return nullptr;
        get<T>();
        for (const Entry& e : entries_)
            if (e.key == key<T>()) return std::static_pointer_cast<T>(e.object);
        return nullptr;
    }

    // The running engine's `T` for any thread: made now if needed; null without a running engine or once
    // it is ending. The engine's registry stays valid while the call uses it.
    template <typename T>
    static std::shared_ptr<T> shareRunning() {
        std::shared_ptr<Subsystems> running = current();
        return running ? running->share<T>() : nullptr;
    }

    // Frees every subsystem, the last made first, calling each one's `shutdown()` first; none can be made
    // afterwards. A destructor may still find the subsystems made before its own.
    void clear();

    // The registry of the running engine, which the engine publishes while it runs (any thread).
    static std::shared_ptr<Subsystems> current();
    static void publish(std::shared_ptr<Subsystems> registry);

    size_t size() const;

private:
    struct Entry {
        const void* key;
        std::shared_ptr<void> object;
        std::function<void()> shutdown;  // empty when the type has none
    };

    // One address per type, the same in every translation unit.
    template <typename T>
    static const void* key() {
        static const char tag = 0;
        return &tag;
    }

    template <typename T>
    T* lookup() const {
        for (const Entry& e : entries_)
            if (e.key == key<T>()) return static_cast<T*>(e.object.get());
        return nullptr;
    }

    // `new` rather than make_shared, so that a type may keep its constructor private and befriend this class.
    template <typename T>
    std::shared_ptr<T> make() {
        if constexpr (std::is_constructible_v<T, Engine&> || !std::is_default_constructible_v<T>)
            return std::shared_ptr<T>(new T(engine_));
        else
            return std::shared_ptr<T>(new T());
    }

    Engine& engine_;
    mutable std::recursive_mutex mutex_;
    std::vector<Entry> entries_;  // creation order
    bool closed_ = false;
};

}  // namespace engine
