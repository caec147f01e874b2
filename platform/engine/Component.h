#pragma once
// Components: the behaviour attached to a GameObject, driven by the engine through its hooks.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace engine {

class Engine;
class GameObject;
class Component;

// A pending delayed call (see Component::invoke).
struct InvokeEntry {
    uint64_t id = 0;
    Component* host = nullptr;
    std::string name;
    double due = 0.0;   // scaled time of the next call
    double rate = 0.0;  // above 0: repeating
    int64_t frameSet = 0;
    std::function<void()> fn;
    bool cancelled = false;
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    // Turning a component off stops its update calls (onDisable runs); its routines and delayed calls go on.
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Hooks, called by the engine. See docs/architecture.md for when each runs.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onLowMemory() {}

    // A new component carrying this one's settings, not yet on any object, for engine::instantiate. The
    // default copies nothing (null): a component that holds references, listeners or running state is
    // left out of a copy unless its class says how to copy it.
    virtual std::unique_ptr<Component> clone() const { return nullptr; }

    // Kind bits of the few component classes the engine looks up every frame (see GameObject's lookups):
    // a class that has a bit declares kComponentKinds (its own bit plus its base's) and overrides
    // componentKinds(); a subclass inherits both. Read once when the component is attached.
    enum Kind : uint32_t {
        KindRectTransform = 1u << 0,
        KindLayoutElement = 1u << 1,
        KindLayoutController = 1u << 2,
        KindLayoutGroup = 1u << 3,
        KindGraphic = 1u << 4,
        KindCanvas = 1u << 5,
    };
    static constexpr uint32_t kComponentKinds = 0;
    virtual uint32_t componentKinds() const { return kComponentKinds; }
    uint32_t cachedKinds() const { return kinds_; }

    // Routines hosted by this component. They end when it is destroyed or its object is deactivated.
    // Starting one on an inactive object is refused with an error line and an invalid handle.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

    // Delayed calls by name, in scaled game time. They end when the component is destroyed.
    void invoke(std::string name, double seconds, std::function<void()> fn);
    // First call after `seconds`, then every `rate` seconds (a rate of 0 or less calls once).
    void invokeRepeating(std::string name, double seconds, double rate, std::function<void()> fn);
    void cancelInvoke(std::string_view name);
    void cancelInvoke();
    bool isInvoking(std::string_view name) const;
    bool isInvoking() const;

    // Receives native messages sent to this component's object under `method` (see Engine::sendMessage).
    void registerMessage(std::string method, std::function<void(const std::string&)> handler);

    template <typename T>
    T* getComponent() const;

private:
    friend class Engine;
    friend class GameObject;
    friend class InvokeScheduler;
    friend void destroy(Component&);
    friend GameObject& instantiate(const GameObject&, GameObject*);

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable ran and onDisable has not yet
    bool destroyRequested_ = false;  // destroy() was called on this component itself
    size_t registryIndex_ = 0;
    // Whether the class has its own update / lateUpdate (see GameObject::addComponent): the engine's
    // passes call only those that do. True when unknown.
    bool runsUpdate_ = true;
    bool runsLateUpdate_ = true;
    uint32_t kinds_ = 0;  // componentKinds(), cached by GameObject::attach
    uint64_t creationSeq_ = 0;  // the order the engine's passes keep
    // Its place among the components waiting to start (see Engine's start pass), and whether it waits
    // set aside until it is next activated.
    double startKey_ = 0.0;
    bool parked_ = false;
    std::vector<std::shared_ptr<InvokeEntry>> invokes_;
    std::map<std::string, std::function<void(const std::string&)>, std::less<>> messages_;

    // The engine of the object this component is on; null, with an error line naming `operation`,
    // for a component that was never added to an object.
    Engine* engineFor(const char* operation) const;
};

// Marks an object or component for destruction at the end of the frame.
void destroy(Component& component);

namespace detail {
// True when T has Component's own (empty) update or lateUpdate: no class between them overrides it. A
// hook that T overrides, or that is not reachable from here, counts as its own.
template <typename T>
constexpr bool inheritsUpdate = requires { requires std::is_same_v<decltype(&T::update), void (Component::*)()>; };
template <typename T>
constexpr bool inheritsLateUpdate =
    requires { requires std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>; };
}  // namespace detail

}  // namespace engine

// Component::getComponent is defined at the end of GameObject.h.
#include "platform/engine/GameObject.h"
