/*
 * Passes a component's requests to the engine of the object it is attached to. Without an object,
 * requests that start work or destroy are refused with an error line, while stopping and
 * cancelling do nothing. Delayed calls and message handlers are kept on the component, so queries
 * and cancels by name work on its own lists.
 */
#include "platform/engine/Component.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneChanges.h"

namespace engine {

Component::~Component() = default;

Engine* Component::engineFor(const char* operation) const {
    if (gameObject_) return gameObject_->engine_;
    Log::error(std::string(operation) + ": the component is not on a game object; refused");
    return nullptr;
}

const std::string& Component::name() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    return gameObject_ ? gameObject_->name() : none;
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Set before the hooks run: Engine::activate calls onEnable only if the flag is already on. On
    // an inactive object just the flag changes.
    enabled_ = enabled;
    SceneChanges::structureChanged();
    if (!gameObject_ || !gameObject_->activeInHierarchy()) return;
    if (enabled) gameObject_->engine_->activate(*this);
    else gameObject_->engine_->deactivate(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

RoutineHandle Component::startRoutine(Routine routine) {
    Engine* engine = engineFor("startRoutine");
    return engine ? engine->startRoutine(*this, std::move(routine)) : RoutineHandle{};
}

void Component::stopRoutine(RoutineHandle handle) {
    if (gameObject_) gameObject_->engine_->stopRoutine(*this, handle);
}

void Component::stopAllRoutines() {
    if (gameObject_) gameObject_->engine_->stopRoutinesOf(*this);
}

void Component::invoke(std::string name, double seconds, std::function<void()> fn) {
    // The rate of 0 makes it a single call.
    if (Engine* engine = engineFor("invoke")) engine->scheduleInvoke(*this, std::move(name), seconds, 0.0, std::move(fn));
}

void Component::invokeRepeating(std::string name, double seconds, double rate, std::function<void()> fn) {
    if (Engine* engine = engineFor("invokeRepeating"))
        engine->scheduleInvoke(*this, std::move(name), seconds, rate, std::move(fn));
}

void Component::cancelInvoke(std::string_view name) {
    if (!gameObject_) return;
    auto& q = invokes_;
    const size_t before = q.size();
    std::erase_if(q, [&](const std::shared_ptr<InvokeEntry>& e) {
        if (e->name != name) return false;
        // Erasing drops only this list's reference; the flag still tells any other holder of the
        // entry.
        e->cancelled = true;
        return true;
    });
    // Reports how many went: with three entries, two of them named "tick", cancelling "tick"
    // reports 3 - 1 = 2.
    gameObject_->engine_->invokeCancelled(before - q.size());
}

void Component::cancelInvoke() {
    if (!gameObject_) return;
    for (auto& e : invokes_) e->cancelled = true;
    // Must come before clear(), or the count would be 0.
    gameObject_->engine_->invokeCancelled(invokes_.size());
    invokes_.clear();
}

bool Component::isInvoking(std::string_view name) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const auto& e) { return e->name == name; });
}

bool Component::isInvoking() const { return !invokes_.empty(); }

void Component::registerMessage(std::string method, std::function<void(const std::string&)> handler) {
    // An empty handler unregisters the method. A handler may do this to itself while running,
    // since deliverMessages calls a copy.
    if (!handler) {
        messages_.erase(method);
        return;
    }
    messages_[std::move(method)] = std::move(handler);
}

void destroy(Component& component) {
    // Only queues it: onDestroy and the freeing come in the engine's destroy phase, and a repeated
    // call changes nothing.
    if (Engine* engine = component.engineFor("destroy")) engine->markDestroy(component);
}

}  // namespace engine
