#pragma once
// Base of everything that lives in a scene, and weak handles that tell whether it still does.
#include <cstdint>
#include <memory>
#include <type_traits>

namespace engine {

// Shared between an object and every handle to it; outlives the object so a handle can ask.
struct Liveness {
    bool alive = true;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the life of the process.
    uint64_t instanceId() const { return id_; }
    // True from creation until the object is actually freed (the end of the frame it was destroyed in).
    bool alive() const { return life_->alive; }
    // True once destroy() was called on the object, or on an object that holds it (and false again for
    // an object moved out from under a destroyed parent before the end of the frame).
    bool destroyPending() const { return destroyPending_; }

    const std::shared_ptr<Liveness>& liveness() const { return life_; }

protected:
    void markDead() { life_->alive = false; }
    bool destroyPending_ = false;

private:
    std::shared_ptr<Liveness> life_;
    uint64_t id_;
    friend class Engine;
};

// A handle that answers null once its object is gone. Main thread only.
template <typename T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(T* object) : ptr_(object), life_(object ? object->liveness() : nullptr) {}
    Weak(T& object) : Weak(&object) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Weak(const Weak<U>& other) : ptr_(other.get()), life_(other.get() ? other.get()->liveness() : nullptr) {}

    bool alive() const { return ptr_ != nullptr && life_ && life_->alive; }
    explicit operator bool() const { return alive(); }
    T* get() const { return alive() ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }
    // Two handles are equal when they name the same object (dead handles compare by address).
    bool operator==(const Weak& other) const { return ptr_ == other.ptr_; }
    bool operator==(const T* other) const { return get() == other; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<const Liveness> life_;
};

}  // namespace engine
