#include "platform/engine/Engine.h"

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <typeinfo>

#include "platform/engine/Component.h"
#include "platform/engine/DeviceState.h"
#include "platform/engine/EngineErrors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/InvokeScheduler.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/SceneChanges.h"
#include "platform/engine/SettingsStore.h"

namespace engine {

namespace {

// Read from other threads (Java callbacks ask for the engine's clock or queue native messages).
std::atomic<Engine*> currentEngine{nullptr};

// Hooks may add components and children to a tree that is being freed; those are torn down with it
// in further rounds, with their hooks for this many rounds and silently after that.
constexpr int kTeardownRoundsWithHooks = 8;

}  // namespace

namespace detail {

namespace {
std::string typeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}
}  // namespace

std::string describe(const Component& component) {
    return typeName(typeid(component)) + " on '" + component.gameObject().name() + "'";
}

void reportException(const std::string& where) {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error("Exception in " + where + ": " + e.what());
    } catch (...) {
        Log::error("Exception in " + where + ": unknown exception");
    }
}

}  // namespace detail

using detail::describe;
using detail::reportException;

// ---------------------------------------------------------------------------------------------
// Life of the engine

Engine::Engine(Options options)
    : options_(std::move(options)),
      clock_(options_.clock),
      routines_(std::make_unique<RoutineScheduler>(time_)),
      invokes_(std::make_unique<InvokeScheduler>(time_)) {
    if (currentEngine) throw std::logic_error("an engine is already running");
    if (!clock_) throw std::invalid_argument("Engine needs a clock");
    if (options_.persistentDataPath.empty()) {
        settings_ = std::make_unique<SettingsStore>();
    } else {
        std::error_code ec;
        std::filesystem::create_directories(options_.persistentDataPath, ec);
        if (ec) Log::error("cannot create the data folder " + options_.persistentDataPath.string() + ": " + ec.message());
        settings_ = std::make_unique<SettingsStore>(options_.persistentDataPath / "settings.db");
    }
    resources_ = std::make_unique<ResourceRegistry>();
    device_ = std::make_unique<DeviceState>();
    Subsystems::publish(subsystems_);
    currentEngine = this;
}

Engine::~Engine() {
    // Background loads that never switched end as failed, so that whoever holds one stops waiting.
    ending_ = true;
    for (const auto& load : std::exchange(sceneLoads_, {})) {
        Log::debug("Scene load of build index " + std::to_string(load->buildIndex()) + " dropped: the engine ended");
        load->fail();
    }
    // onDestroy hooks may make new objects; those are destroyed too.
    for (int round = 0; round < kTeardownRoundsWithHooks && (!roots_.empty() || !pendingComponents_.empty()); ++round)
        destroyAll(false);
    routines_->clear();
    // Then the subsystems, the last made first, while this engine is still the running one.
    subsystems_->clear();
    Subsystems::publish(nullptr);
    currentEngine = nullptr;
}

Engine* Engine::current() { return currentEngine; }

Engine& Engine::get() {
    Engine* engine = currentEngine.load();
    if (!engine) throw NoEngineError();
    return *engine;
}

// ---------------------------------------------------------------------------------------------
// Frame loop

void Engine::step(double dt) {
    if (phase_ != Phase::Idle) {
        Log::error("Engine::step called during a frame; ignored");
        return;
    }
    if (!(dt >= 0.0) || !std::isfinite(dt)) dt = 0.0;
    time_.frameCount += 1;
    time_.unscaledDeltaTime = dt;
    time_.deltaTime = dt * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += dt;

    phase_ = Phase::Input;
    deliverMessages();
    runHooks(FramePhase::Input);

    phase_ = Phase::Start;
    startPass();

    phase_ = Phase::Update;
    runHooks(FramePhase::PreUpdate);
    runComponentPass(updaters_, &Component::update, "update");

    phase_ = Phase::Routines;
    routines_->run(RoutineScheduler::Pass::Routines);
    invokes_->run();

    phase_ = Phase::LateUpdate;
    runComponentPass(lateUpdaters_, &Component::lateUpdate, "lateUpdate");

    phase_ = Phase::EndOfFrame;
    routines_->run(RoutineScheduler::Pass::EndOfFrame);
    runHooks(FramePhase::PostLateUpdate);

    phase_ = Phase::Destroy;
    runDestroyPhase();
    if (pendingScene_ >= 0) {
        const int scene = std::exchange(pendingScene_, -1);
        phase_ = Phase::Idle;
        loadScene(scene);
    }
    phase_ = Phase::Idle;
    if (!sceneLoads_.empty()) advanceSceneLoad();
}

template <typename Fn>
void Engine::guarded(Component& component, const char* hook, Fn&& fn) {
    detail::callHook(component, hook, std::forward<Fn>(fn));
}

void Engine::joinPass(std::vector<PassEntry>& list, Component& c) {
    const PassEntry entry{c.creationSeq_, &c};
    if (list.empty() || list.back().seq < entry.seq) {
        list.push_back(entry);
        return;
    }
    list.insert(std::upper_bound(list.begin(), list.end(), entry.seq,
                                 [](uint64_t seq, const PassEntry& e) { return seq < e.seq; }),
                entry);
}

void Engine::leavePass(std::vector<PassEntry>& list, const Component& c) {
    auto it = std::lower_bound(list.begin(), list.end(), c.creationSeq_,
                               [](const PassEntry& e, uint64_t seq) { return e.seq < seq; });
    if (it != list.end() && it->component == &c) it->component = nullptr;
}

void Engine::runComponentPass(const std::vector<PassEntry>& list, void (Component::*hook)(), const char* name) {
    // Components that start during the pass (none do: starts come before it) would join behind `count`.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i].component;
        if (c && c->started_ && c->enabled_ && c->gameObject_->activeInHierarchy_ && !c->destroyPending_)
            guarded(*c, name, [c, hook] { (c->*hook)(); });
    }
}

int Engine::addFrameHook(FramePhase phase, std::function<void()> hook) {
    // Any thread: a subsystem made by another thread's first use registers its hook from there. The hook
    // joins the list at the start of the next pass, on the main thread.
    std::lock_guard<std::mutex> lock(hookMutex_);
    const int id = nextHookId_++;
    addedHooks_.push_back(Hook{id, phase, std::move(hook)});
    return id;
}

void Engine::removeFrameHook(int id) {
    std::function<void()> dropped;  // freed outside the lock
    {
        std::lock_guard<std::mutex> lock(hookMutex_);
        for (auto it = addedHooks_.begin(); it != addedHooks_.end(); ++it) {
            if (it->id != id) continue;
            dropped = std::move(it->fn);
            addedHooks_.erase(it);
            return;
        }
    }
    for (auto& h : hooks_) {
        if (h.id != id || h.removed) continue;
        h.removed = true;  // erased after the current pass
        // A hook that removes itself keeps its function until it returns.
        if (&h != runningHook_) h.fn = nullptr;
    }
}

void Engine::runHooks(FramePhase phase) {
    {
        std::lock_guard<std::mutex> lock(hookMutex_);
        for (Hook& added : addedHooks_) hooks_.push_back(std::move(added));
        addedHooks_.clear();
    }
    // Hooks added during the pass wait in addedHooks_ and first run in the next pass.
    const size_t count = hooks_.size();
    for (size_t i = 0; i < count; ++i) {
        Hook& hook = hooks_[i];
        if (hook.phase != phase || hook.removed || !hook.fn) continue;
        runningHook_ = &hook;
        try {
            hook.fn();
        } catch (...) {
            reportException("frame hook");
        }
        runningHook_ = nullptr;
    }
    std::erase_if(hooks_, [](const Hook& h) { return h.removed; });
}

// ---------------------------------------------------------------------------------------------
// Object model

std::vector<GameObject*> Engine::roots() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_) out.push_back(r.get());
    return out;
}

void Engine::addRoot(std::unique_ptr<GameObject> object) { roots_.push_back(std::move(object)); }

std::unique_ptr<GameObject> Engine::detach(GameObject& object) {
    auto& siblings = object.parent_ ? object.parent_->children_ : roots_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == siblings.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    siblings.erase(it);
    SceneChanges::structureChanged();
    object.parent_ = nullptr;
    return owned;
}

namespace {
template <typename List, typename Key>
auto firstAfter(List& list, double key, Key keyOf) {
    return std::upper_bound(list.begin(), list.end(), key, [&](double k, const auto& e) { return k < keyOf(e); });
}
}  // namespace

void Engine::registerComponent(Component& component) {
    component.registryIndex_ = registry_.size();
    registry_.push_back(&component);
    component.creationSeq_ = nextCreationSeq_++;
    component.startKey_ = keyForNewComponent();
    const double key = component.startKey_;
    if (unstarted_.empty() || unstarted_.back().key <= key)
        unstarted_.push_back({key, Weak<Component>(&component)});
    else
        unstarted_.insert(firstAfter(unstarted_, key, [](const Unstarted& e) { return e.key; }),
                          Unstarted{key, Weak<Component>(&component)});
}

double Engine::keyForNewComponent() {
    if (phase_ != Phase::Start || startingAt_ >= starting_.size()) return nextStartKey_++;
    // Made by a start(): it takes that component's place, before whatever waited after it (as the
    // order of a list that every pass rebuilds, putting back what is not ready, would have it).
    double next = nextStartKey_;
    if (startingAt_ + 1 < starting_.size()) next = std::min(next, starting_[startingAt_ + 1].key);
    auto parked = firstAfter(parked_, insertAfter_, [](const Component* c) { return c->startKey_; });
    if (parked != parked_.end()) next = std::min(next, (*parked)->startKey_);
    const double key = insertAfter_ + (next - insertAfter_) / 2;  // equal keys keep the order they were given
    insertAfter_ = key;
    return key;
}

void Engine::startPass() {
    // Components made from here on (by start() or update()) wait for the next frame's start pass.
    starting_.swap(unstarted_);
    for (startingAt_ = 0; startingAt_ < starting_.size(); ++startingAt_) {
        Component* c = starting_[startingAt_].component.get();
        if (!c || c->started_) continue;
        if (!c->awoken_ || !c->isActiveAndEnabled() || c->destroyPending_) {
            // Starts once it is first active and enabled, or once it is saved from a pending destroy
            // (moved out from under a destroyed parent); dropped when it is freed.
            park(*c);
            continue;
        }
        c->started_ = true;
        if (c->runsUpdate_) joinPass(updaters_, *c);
        if (c->runsLateUpdate_) joinPass(lateUpdaters_, *c);
        insertAfter_ = c->startKey_;
        guarded(*c, "start", [c] { c->start(); });
    }
    starting_.clear();  // keeps its room for the next frame
    startingAt_ = 0;
}

void Engine::park(Component& c) {
    c.parked_ = true;
    parked_.insert(firstAfter(parked_, c.startKey_, [](const Component* p) { return p->startKey_; }), &c);
}

void Engine::unpark(Component& c, bool requeue) {
    if (!c.parked_) return;
    c.parked_ = false;
    auto it = std::lower_bound(parked_.begin(), parked_.end(), c.startKey_,
                               [](const Component* p, double k) { return p->startKey_ < k; });
    while (it != parked_.end() && *it != &c) ++it;
    if (it != parked_.end()) parked_.erase(it);
    if (!requeue || c.started_ || !c.alive()) return;
    // Behind the entry whose start() runs it is still taken in this pass, as it would have been had it
    // waited in the list.
    const bool thisPass = phase_ == Phase::Start && startingAt_ < starting_.size() &&
                          c.startKey_ > starting_[startingAt_].key;
    auto& list = thisPass ? starting_ : unstarted_;
    const auto keyOf = [](const Unstarted& e) { return e.key; };
    list.insert(firstAfter(list, c.startKey_, keyOf), Unstarted{c.startKey_, Weak<Component>(&c)});
}

void Engine::activate(Component& c) {
    if (!c.alive()) return;  // torn down, waiting to be freed with its object
    if (!c.awoken_) {
        c.awoken_ = true;
        guarded(c, "awake", [&c] { c.awake(); });
    }
    if (c.enabled_ && !c.enabledCalled_ && !c.gameObject_->freeing_ && c.gameObject_->activeInHierarchy_) {
        c.enabledCalled_ = true;
        guarded(c, "onEnable", [&c] { c.onEnable(); });
    }
    if (c.parked_ && c.alive()) unpark(c);  // may be ready to start now
}

void Engine::deactivate(Component& c) {
    if (!c.enabledCalled_ || !c.alive()) return;
    c.enabledCalled_ = false;
    guarded(c, "onDisable", [&c] { c.onDisable(); });
}

void Engine::markDestroy(GameObject& object) {
    if (object.destroyRequested_ || !object.alive()) return;
    object.destroyRequested_ = true;
    pendingObjects_.emplace_back(&object);
    refreshDestroyPending(object, true);
}

void Engine::markDestroy(Component& component) {
    if (component.destroyRequested_ || !component.alive()) return;
    component.destroyRequested_ = true;
    component.destroyPending_ = true;
    SceneChanges::structureChanged();
    pendingComponents_.emplace_back(&component);
}

void Engine::refreshDestroyPending(GameObject& object, bool parentPending) {
    const bool pending = parentPending || object.destroyRequested_ || object.freeing_;
    if (pending == object.destroyPending_) return;  // then its subtree is already right too
    object.destroyPending_ = pending;
    SceneChanges::structureChanged();
    for (auto& c : object.components_) {
        c->destroyPending_ = pending || c->destroyRequested_ || !c->alive();
        if (!c->destroyPending_ && c->parked_) unpark(*c);  // saved from destruction: may start
    }
    for (auto& child : object.children_) refreshDestroyPending(*child, pending);
}

void Engine::teardownComponent(Component& c) {
    routines_->stopAllOf(c);
    invokes_->cancelAllOf(c);
    c.messages_.clear();
    registry_[c.registryIndex_] = nullptr;
    unpark(c, false);  // dead: not put back
    if (c.started_ && c.runsUpdate_) leavePass(updaters_, c);
    if (c.started_ && c.runsLateUpdate_) leavePass(lateUpdaters_, c);
    ++freedSlots_;
    c.markDead();
    SceneChanges::structureChanged();
}

void Engine::freeObject(std::unique_ptr<GameObject> object) {
    if (!object) return;
    // Every component of the tree is disabled first, then destroyed, then the tree is freed. The hooks
    // may add components or children to the tree: the tree is walked again until nothing new is found,
    // so that nothing is freed without being torn down.
    auto walk = [](GameObject& top) {
        std::vector<GameObject*> tree;
        std::vector<GameObject*> todo{&top};
        while (!todo.empty()) {
            GameObject* g = todo.back();
            todo.pop_back();
            tree.push_back(g);
            g->destroyPending_ = true;
            g->freeing_ = true;
            SceneChanges::structureChanged();
            for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it) todo.push_back(it->get());
        }
        return tree;
    };
    for (int round = 0;; ++round) {
        std::vector<Component*> components;
        for (GameObject* g : walk(*object))
            for (auto& c : g->components_)
                if (c->alive()) components.push_back(c.get());
        if (components.empty()) break;
        const bool hooks = round < kTeardownRoundsWithHooks;
        for (Component* c : components) c->destroyPending_ = true;
        if (hooks)
            for (Component* c : components) deactivate(*c);
        for (Component* c : components)
            if (hooks && c->awoken_ && c->alive()) guarded(*c, "onDestroy", [c] { c->onDestroy(); });
        for (Component* c : components)
            if (c->alive()) teardownComponent(*c);
    }
    for (GameObject* g : walk(*object)) g->markDead();
    object.reset();
}

void Engine::runDestroyPhase() {
    // Hooks of what is destroyed may destroy more; go on until nothing is pending.
    while (!pendingComponents_.empty() || !pendingObjects_.empty()) {
        std::vector<Weak<Component>> components;
        components.swap(pendingComponents_);
        for (auto& weak : components) {
            Component* c = weak.get();
            if (!c) continue;
            deactivate(*c);
            if (c->awoken_) guarded(*c, "onDestroy", [c] { c->onDestroy(); });
            teardownComponent(*c);
            auto& list = c->gameObject_->components_;
            auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);
        }
        std::vector<Weak<GameObject>> objects;
        objects.swap(pendingObjects_);
        for (auto& weak : objects) {
            GameObject* g = weak.get();
            if (!g) continue;  // freed with an ancestor
            freeObject(detach(*g));
        }
    }
    // Drop the slots of freed components once they are many, keeping creation order.
    if (freedSlots_ > 64 && freedSlots_ * 4 > registry_.size()) {
        std::erase(registry_, nullptr);
        for (size_t i = 0; i < registry_.size(); ++i) registry_[i]->registryIndex_ = i;
        std::erase_if(updaters_, [](const PassEntry& e) { return !e.component; });
        std::erase_if(lateUpdaters_, [](const PassEntry& e) { return !e.component; });
        freedSlots_ = 0;
    }
    routines_->compact();
}

void Engine::destroyAll(bool keepSurvivors) {
    for (auto& r : roots_)
        if (!keepSurvivors || !r->surviveSceneLoad_) markDestroy(*r);
    const Phase saved = phase_;
    phase_ = Phase::Destroy;
    runDestroyPhase();
    phase_ = saved;
}

size_t Engine::componentCount() const { return registry_.size() - freedSlots_; }

// ---------------------------------------------------------------------------------------------
// Scenes

void Engine::registerScene(int buildIndex, std::string name, std::function<void()> builder) {
    std::erase_if(scenes_, [&](const Scene& s) { return s.index == buildIndex; });
    scenes_.push_back(Scene{buildIndex, std::move(name), std::move(builder)});
}

bool Engine::hasScene(int buildIndex) const {
    return std::any_of(scenes_.begin(), scenes_.end(), [&](const Scene& s) { return s.index == buildIndex; });
}

namespace {
void logUnknownScene(int buildIndex) {
    Log::error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded: it is not registered");
}
}  // namespace

bool Engine::loadScene(int buildIndex) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const Scene& s) { return s.index == buildIndex; });
    if (it == scenes_.end()) {
        logUnknownScene(buildIndex);
        return false;
    }
    if (phase_ != Phase::Idle) {
        pendingScene_ = buildIndex;  // at the end of this frame
        return true;
    }
    // A copy: the hooks of the old scene and the builder may register scenes.
    const Scene scene = *it;
    destroyAll(true);
    activeScene_ = buildIndex;
    try {
        scene.builder();
    } catch (...) {
        reportException("building scene '" + scene.name + "'");
    }
    return true;
}

std::shared_ptr<SceneLoadOperation> Engine::loadSceneAsync(int buildIndex) {
    auto load = std::make_shared<SceneLoadOperation>(buildIndex);
    if (ending_) {
        Log::warning("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded: the engine is ending");
        load->fail();
    } else if (std::none_of(scenes_.begin(), scenes_.end(), [&](const Scene& s) { return s.index == buildIndex; })) {
        logUnknownScene(buildIndex);
        load->fail();
    } else {
        sceneLoads_.push_back(load);
    }
    return load;
}

void Engine::advanceSceneLoad() {
    // One step a frame: the first load is readied, and switched once its activation is allowed.
    const std::shared_ptr<SceneLoadOperation> load = sceneLoads_.front();
    load->setProgress(SceneLoadOperation::kReadyProgress);
    if (!load->allowSceneActivation()) return;
    sceneLoads_.pop_front();
    // loadScene between frames switches at once; the operation is done once the new scene is built.
    if (!loadScene(load->buildIndex())) {
        load->fail();
        return;
    }
    load->complete();
}

// ---------------------------------------------------------------------------------------------
// Routines and delayed calls (RoutineScheduler, InvokeScheduler)

RoutineHandle Engine::startRoutine(Component& host, Routine routine) { return routines_->start(host, std::move(routine)); }

void Engine::stopRoutine(Component& host, RoutineHandle handle) { routines_->stop(host, handle); }

void Engine::stopRoutinesOf(const Component& host) { routines_->stopAllOf(host); }

size_t Engine::routineCount() const { return routines_->count(); }

void Engine::scheduleInvoke(Component& host, std::string name, double delay, double rate, std::function<void()> fn) {
    invokes_->schedule(host, std::move(name), delay, rate, std::move(fn));
}

void Engine::invokeCancelled(size_t count) { invokes_->cancelled(count); }

size_t Engine::pendingInvokeCount() const { return invokes_->pending(); }

// ---------------------------------------------------------------------------------------------
// Native messages and application notices

void Engine::sendMessage(std::string objectName, std::string method, std::string text) {
    std::lock_guard<std::mutex> lock(messageMutex_);
    messages_.push_back(Message{std::move(objectName), std::move(method), std::move(text)});
}

void Engine::deliverMessages() {
    std::vector<Message> batch;
    {
        std::lock_guard<std::mutex> lock(messageMutex_);
        batch.swap(messages_);
    }
    for (const Message& m : batch) {
        GameObject* target = GameObject::find(m.object);
        if (!target) {
            Log::warning("SendMessage: no active object named '" + m.object + "'; message '" + m.method + "' dropped");
            continue;
        }
        std::vector<Component*> receivers;
        for (auto& c : target->components_)
            if (!c->destroyPending_ && c->messages_.count(m.method)) receivers.push_back(c.get());
        if (receivers.empty()) {
            Log::warning("SendMessage " + m.method + " has no receiver on '" + m.object + "'; dropped");
            continue;
        }
        for (Component* c : receivers) {
            auto it = c->messages_.find(m.method);
            if (it == c->messages_.end()) continue;
            auto handler = it->second;
            guarded(*c, m.method.c_str(), [&] { handler(m.text); });
        }
    }
}

namespace {
// The live components in creation order, as handles: a notice may destroy (or, between frames, free by
// loading a scene) what comes after it in the walk.
std::vector<Weak<Component>> snapshot(const std::vector<Component*>& registry) {
    std::vector<Weak<Component>> out;
    out.reserve(registry.size());
    for (Component* c : registry)
        if (c) out.emplace_back(c);
    return out;
}
}  // namespace

void Engine::applicationPause(bool paused) {
    for (const auto& weak : snapshot(registry_))
        if (Component* c = weak.get(); c && c->awoken_ && c->isActiveAndEnabled() && !c->destroyPending_)
            guarded(*c, "onApplicationPause", [c, paused] { c->onApplicationPause(paused); });
}

void Engine::lowMemory() {
    for (const auto& weak : snapshot(registry_))
        if (Component* c = weak.get(); c && c->awoken_ && c->isActiveAndEnabled() && !c->destroyPending_)
            guarded(*c, "onLowMemory", [c] { c->onLowMemory(); });
}

}  // namespace engine
