#include "platform/engine/Engine.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <typeinfo>

#include "platform/engine/Component.h"
#include "platform/engine/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SettingsStore.h"

namespace engine {

namespace {

Engine* currentEngine = nullptr;

// Time comparisons allow for the rounding of many summed frame times: 120 frames of 1/60 s are 2 s.
constexpr double kTimeEpsilon = 1e-9;

std::string typeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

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

}  // namespace

struct RoutineEntry {
    uint64_t id = 0;
    Component* host = nullptr;
    Routine::Handle root;
    bool stopped = false;
    bool running = false;

    Routine::Handle leaf() const {
        Routine::Handle h = root;
        while (h.promise().child) h = h.promise().child;
        return h;
    }
    void destroyFrame() {
        if (root) root.destroy();
        root = nullptr;
    }
};

// Delayed calls ordered by due time, then by the order they were made; cancelled ones are dropped lazily.
struct Engine::InvokeQueue {
    struct Item {
        double due;
        uint64_t id;
        std::shared_ptr<InvokeEntry> entry;
    };
    static bool later(const Item& a, const Item& b) { return a.due != b.due ? a.due > b.due : a.id > b.id; }

    std::vector<Item> heap;
    uint64_t nextId = 1;
    size_t live = 0;

    void push(std::shared_ptr<InvokeEntry> entry) {
        heap.push_back(Item{entry->due, entry->id, std::move(entry)});
        std::push_heap(heap.begin(), heap.end(), later);
    }
    Item pop() {
        std::pop_heap(heap.begin(), heap.end(), later);
        Item item = std::move(heap.back());
        heap.pop_back();
        return item;
    }
};

// ---------------------------------------------------------------------------------------------
// Life of the engine

Engine::Engine(Options options)
    : options_(std::move(options)), clock_(options_.clock), invokes_(std::make_unique<InvokeQueue>()) {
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
    currentEngine = this;
}

Engine::~Engine() {
    destroyAll(false);
    for (auto& r : routines_) r->destroyFrame();
    routines_.clear();
    currentEngine = nullptr;
}

Engine* Engine::current() { return currentEngine; }

Engine& Engine::get() {
    if (!currentEngine) throw NoEngineError();
    return *currentEngine;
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
    // Components made from here on (by start() or update()) wait for the next frame's start pass.
    std::vector<Weak<Component>> starting;
    starting.swap(unstarted_);
    for (auto& weak : starting) {
        Component* c = weak.get();
        if (!c || c->started_ || c->destroyPending()) continue;
        if (!c->awoken_ || !c->isActiveAndEnabled()) {
            unstarted_.push_back(weak);  // starts once it is first active and enabled
            continue;
        }
        c->started_ = true;
        guarded(*c, "start", [c] { c->start(); });
    }

    phase_ = Phase::Update;
    runHooks(FramePhase::PreUpdate);
    const size_t count = registry_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = registry_[i];
        if (c && c->started_ && c->enabled_ && c->gameObject_->activeInHierarchy_ && !c->destroyPending_)
            guarded(*c, "update", [c] { c->update(); });
    }

    phase_ = Phase::Routines;
    runRoutines(Phase::Routines);
    runInvokes();

    phase_ = Phase::LateUpdate;
    const size_t lateCount = registry_.size();
    for (size_t i = 0; i < lateCount; ++i) {
        Component* c = registry_[i];
        if (c && c->started_ && c->enabled_ && c->gameObject_->activeInHierarchy_ && !c->destroyPending_)
            guarded(*c, "lateUpdate", [c] { c->lateUpdate(); });
    }

    phase_ = Phase::EndOfFrame;
    runRoutines(Phase::EndOfFrame);
    runHooks(FramePhase::PostLateUpdate);

    phase_ = Phase::Destroy;
    runDestroyPhase();
    if (pendingScene_ >= 0) {
        const int scene = std::exchange(pendingScene_, -1);
        phase_ = Phase::Idle;
        loadScene(scene);
    }
    phase_ = Phase::Idle;
}

template <typename Fn>
void Engine::guarded(Component& component, const char* hook, Fn&& fn) {
    try {
        fn();
    } catch (...) {
        reportException(describe(component) + "." + hook);
    }
}

int Engine::addFrameHook(FramePhase phase, std::function<void()> hook) {
    const int id = nextHookId_++;
    hooks_.push_back(Hook{id, phase, std::move(hook)});
    return id;
}

void Engine::removeFrameHook(int id) {
    for (auto& h : hooks_)
        if (h.id == id) h.fn = nullptr;  // erased after the current pass
}

void Engine::runHooks(FramePhase phase) {
    const size_t count = hooks_.size();
    for (size_t i = 0; i < count; ++i) {
        if (hooks_[i].phase != phase || !hooks_[i].fn) continue;
        auto fn = hooks_[i].fn;  // the hook may add or remove hooks
        try {
            fn();
        } catch (...) {
            reportException("frame hook");
        }
    }
    std::erase_if(hooks_, [](const Hook& h) { return !h.fn; });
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
    object.parent_ = nullptr;
    return owned;
}

void Engine::registerComponent(Component& component) {
    component.registryIndex_ = registry_.size();
    registry_.push_back(&component);
    unstarted_.emplace_back(&component);
}

void Engine::activate(Component& c) {
    if (!c.awoken_) {
        c.awoken_ = true;
        guarded(c, "awake", [&c] { c.awake(); });
    }
    if (c.enabled_ && !c.enabledCalled_ && !c.destroyPending_ && c.gameObject_->activeInHierarchy_) {
        c.enabledCalled_ = true;
        guarded(c, "onEnable", [&c] { c.onEnable(); });
    }
}

void Engine::deactivate(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    guarded(c, "onDisable", [&c] { c.onDisable(); });
}

void Engine::markDestroy(GameObject& object) {
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    pendingObjects_.emplace_back(&object);
}

void Engine::markDestroy(Component& component) {
    if (component.destroyPending_) return;
    component.destroyPending_ = true;
    pendingComponents_.emplace_back(&component);
}

void Engine::teardownComponent(Component& c) {
    stopRoutinesOf(c);
    for (auto& e : c.invokes_) e->cancelled = true;
    invokes_->live -= c.invokes_.size();
    c.invokes_.clear();
    c.messages_.clear();
    registry_[c.registryIndex_] = nullptr;
    ++freedSlots_;
    c.markDead();
}

void Engine::freeObject(std::unique_ptr<GameObject> object) {
    // Every component of the tree is disabled first, then destroyed, then the tree is freed.
    std::vector<GameObject*> tree;
    std::vector<GameObject*> todo{object.get()};
    while (!todo.empty()) {
        GameObject* g = todo.back();
        todo.pop_back();
        tree.push_back(g);
        g->destroyPending_ = true;
        for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it) todo.push_back(it->get());
    }
    std::vector<Component*> components;
    for (GameObject* g : tree)
        for (auto& c : g->components_) components.push_back(c.get());
    for (Component* c : components) deactivate(*c);
    for (Component* c : components) {
        c->destroyPending_ = true;
        if (c->awoken_) guarded(*c, "onDestroy", [c] { c->onDestroy(); });
    }
    for (Component* c : components) teardownComponent(*c);
    for (GameObject* g : tree) g->markDead();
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
        freedSlots_ = 0;
    }
    std::erase_if(routines_, [](const auto& r) { return !r->root; });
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

bool Engine::loadScene(int buildIndex) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const Scene& s) { return s.index == buildIndex; });
    if (it == scenes_.end()) {
        Log::error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded: it is not registered");
        return false;
    }
    if (phase_ != Phase::Idle) {
        pendingScene_ = buildIndex;  // at the end of this frame
        return true;
    }
    destroyAll(true);
    activeScene_ = buildIndex;
    auto builder = it->builder;
    try {
        builder();
    } catch (...) {
        reportException("building scene '" + it->name + "'");
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Routines

RoutineHandle Engine::startRoutine(Component& host, Routine routine) {
    if (!routine.valid()) return {};
    if (host.destroyPending_ || !host.gameObject_->activeInHierarchy_) {
        Log::error("Coroutine couldn't be started because the game object '" + host.gameObject_->name() +
                   "' is inactive!");
        return {};
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = nextRoutineId_++;
    entry->host = &host;
    entry->root = routine.release();
    RoutineEntry& ref = *entry;
    routines_.push_back(std::move(entry));
    const RoutineHandle handle{ref.id};
    resumeRoutine(ref);  // runs up to its first wait
    return handle;
}

bool Engine::resumeRoutine(RoutineEntry& entry) {
    Routine::Handle leaf = entry.leaf();
    leaf.promise().wait = RoutineWait{};
    RoutineEntry* previous = std::exchange(runningRoutine_, &entry);
    entry.running = true;
    leaf.resume();
    entry.running = false;
    runningRoutine_ = previous;
    if (entry.root.done()) {
        if (auto error = entry.root.promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (...) {
                reportException("routine of " + describe(*entry.host));
            }
        }
        entry.destroyFrame();
        return false;
    }
    if (entry.stopped) {
        entry.destroyFrame();
        return false;
    }
    return true;
}

void Engine::stopRoutine(Component& host, RoutineHandle handle) {
    for (auto& r : routines_) {
        if (r->id != handle.id || r->host != &host || !r->root) continue;
        if (r->running) r->stopped = true;  // ends when it next waits
        else r->destroyFrame();
    }
}

void Engine::stopRoutinesOf(const Component& host) {
    for (auto& r : routines_) {
        if (r->host != &host || !r->root) continue;
        if (r->running) r->stopped = true;
        else r->destroyFrame();
    }
}

bool Engine::waitIsOver(const RoutineWait& wait, Phase phase) const {
    using Kind = RoutineWait::Kind;
    if (wait.kind == Kind::EndOfFrame) return phase == Phase::EndOfFrame && time_.frameCount >= wait.frame;
    if (phase != Phase::Routines) return false;
    if (wait.kind == Kind::None) return true;
    if (time_.frameCount <= wait.frame) return false;  // never in the frame the wait began
    switch (wait.kind) {
        case Kind::ScaledUntil: return time_.time + kTimeEpsilon >= wait.until;
        case Kind::RealUntil: return time_.unscaledTime + kTimeEpsilon >= wait.until;
        case Kind::NextFrame: return true;
        case Kind::Until: return wait.predicate();
        case Kind::Async: return !wait.operation || wait.operation->isDone();
        default: return false;
    }
}

void Engine::runRoutines(Phase phase) {
    // Routines started during this pass already ran their first step.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineEntry& entry = *routines_[i];
        if (!entry.root || entry.stopped) continue;
        if (!entry.host->alive() || !entry.host->gameObject_->activeInHierarchy_) {
            entry.destroyFrame();
            continue;
        }
        bool over = false;
        try {
            over = waitIsOver(entry.leaf().promise().wait, phase);
        } catch (...) {
            reportException("wait condition of a routine of " + describe(*entry.host));
            entry.destroyFrame();
            continue;
        }
        if (over) resumeRoutine(entry);
    }
}

size_t Engine::routineCount() const {
    return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(), [](const auto& r) { return r->root; }));
}

void Routine::await_resume() {
    if (!handle_) return;
    if (auto parent = handle_.promise().parent) parent.promise().child = nullptr;
    if (auto error = handle_.promise().error) std::rethrow_exception(error);
}

void detail::WaitAwaiter::await_suspend(Routine::Handle h) {
    const Engine& engine = Engine::get();
    const TimeState& t = engine.time();
    RoutineWait w = std::move(wait);
    w.frame = t.frameCount;
    switch (w.kind) {
        case RoutineWait::Kind::ScaledUntil: w.until = t.time + w.until; break;
        case RoutineWait::Kind::RealUntil: w.until = t.unscaledTime + w.until; break;
        case RoutineWait::Kind::EndOfFrame:
            // Entered during the end-of-frame pass itself: the end of the next frame.
            if (engine.phase_ == Engine::Phase::EndOfFrame || engine.phase_ == Engine::Phase::Destroy ||
                engine.phase_ == Engine::Phase::Idle)
                w.frame = t.frameCount + 1;
            break;
        default: break;
    }
    h.promise().wait = std::move(w);
}

// ---------------------------------------------------------------------------------------------
// Delayed calls

void Engine::scheduleInvoke(Component& host, std::string name, double delay, double rate, std::function<void()> fn) {
    if (host.destroyPending_ || !fn) return;
    auto entry = std::make_shared<InvokeEntry>();
    entry->id = invokes_->nextId++;
    entry->host = &host;
    entry->name = std::move(name);
    entry->due = time_.time + std::max(0.0, delay);
    entry->rate = rate;
    entry->frameSet = time_.frameCount;
    entry->fn = std::move(fn);
    host.invokes_.push_back(entry);
    invokes_->live += 1;
    invokes_->push(std::move(entry));
}

void Engine::runInvokes() {
    InvokeQueue& q = *invokes_;
    std::vector<InvokeQueue::Item> deferred;  // due, but made in this frame
    while (!q.heap.empty()) {
        const InvokeQueue::Item& top = q.heap.front();
        if (top.entry->cancelled) {
            q.pop();
            continue;
        }
        if (time_.time + kTimeEpsilon < top.due) break;
        InvokeQueue::Item item = q.pop();
        InvokeEntry& e = *item.entry;
        if (e.frameSet >= time_.frameCount) {
            deferred.push_back(std::move(item));
            continue;
        }
        Component& host = *e.host;
        const bool repeating = e.rate > 0.0;
        if (!repeating) {
            std::erase(host.invokes_, item.entry);
            q.live -= 1;
            e.cancelled = true;
        }
        auto fn = repeating ? e.fn : std::move(e.fn);
        guarded(host, ("invoke '" + e.name + "'").c_str(), fn);
        if (repeating && !e.cancelled) {
            e.due += e.rate;
            e.frameSet = time_.frameCount;  // at most one call per frame
            q.push(std::move(item.entry));
        }
    }
    for (auto& item : deferred) q.push(std::move(item.entry));
}

size_t Engine::pendingInvokeCount() const { return invokes_->live; }

void Engine::invokeCancelled(size_t count) { invokes_->live -= count; }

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

void Engine::applicationPause(bool paused) {
    const size_t count = registry_.size();
    for (size_t i = 0; i < count; ++i)
        if (Component* c = registry_[i]; c && c->awoken_ && c->isActiveAndEnabled() && !c->destroyPending_)
            guarded(*c, "onApplicationPause", [c, paused] { c->onApplicationPause(paused); });
}

void Engine::lowMemory() {
    const size_t count = registry_.size();
    for (size_t i = 0; i < count; ++i)
        if (Component* c = registry_[i]; c && c->awoken_ && c->isActiveAndEnabled() && !c->destroyPending_)
            guarded(*c, "onLowMemory", [c] { c->onLowMemory(); });
}

}  // namespace engine
