#include "platform/engine/Component.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace engine {

Component::~Component() = default;

const std::string& Component::name() const { return gameObject_->name(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!gameObject_->activeInHierarchy()) return;
    if (enabled) gameObject_->engine_->activate(*this);
    else gameObject_->engine_->deactivate(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

RoutineHandle Component::startRoutine(Routine routine) { return gameObject_->engine_->startRoutine(*this, std::move(routine)); }

void Component::stopRoutine(RoutineHandle handle) { gameObject_->engine_->stopRoutine(*this, handle); }

void Component::stopAllRoutines() { gameObject_->engine_->stopRoutinesOf(*this); }

void Component::invoke(std::string name, double seconds, std::function<void()> fn) {
    gameObject_->engine_->scheduleInvoke(*this, std::move(name), seconds, 0.0, std::move(fn));
}

void Component::invokeRepeating(std::string name, double seconds, double rate, std::function<void()> fn) {
    gameObject_->engine_->scheduleInvoke(*this, std::move(name), seconds, rate, std::move(fn));
}

void Component::cancelInvoke(std::string_view name) {
    auto& q = invokes_;
    const size_t before = q.size();
    std::erase_if(q, [&](const std::shared_ptr<InvokeEntry>& e) {
        if (e->name != name) return false;
        e->cancelled = true;
        return true;
    });
    gameObject_->engine_->invokeCancelled(before - q.size());
}

void Component::cancelInvoke() {
    for (auto& e : invokes_) e->cancelled = true;
    gameObject_->engine_->invokeCancelled(invokes_.size());
    invokes_.clear();
}

bool Component::isInvoking(std::string_view name) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const auto& e) { return e->name == name; });
}

bool Component::isInvoking() const { return !invokes_.empty(); }

void Component::registerMessage(std::string method, std::function<void(const std::string&)> handler) {
    messages_[std::move(method)] = std::move(handler);
}

void destroy(Component& component) { component.gameObject_->engine_->markDestroy(component); }

}  // namespace engine
