#pragma once
// The engine: owns the scene, the clocks, the frame time, the schedulers and the subsystems (see
// Subsystems.h), and runs one frame per step().
//
// Frame order (step):
//   1. input: native messages, then the Input hooks (pointer events)
//   2. start() of components that have not started
//   3. PreUpdate hooks, then update() of every active component, in creation order
//   4. routines, then delayed calls, that are due
//   5. lateUpdate(), end-of-frame waits, then the PostLateUpdate hooks
//   6. destruction of what was destroyed during the frame, then a requested scene load, then the first
//      background scene load (readied; switched when its activation is allowed)
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneLoadOperation.h"
#include "platform/engine/Subsystems.h"
#include "platform/engine/Time.h"

namespace engine {

class Component;
class GameObject;
class SettingsStore;
class ResourceRegistry;
struct DeviceState;
class InvokeScheduler;
class RoutineScheduler;

enum class FramePhase { Input, PreUpdate, PostLateUpdate };

// Raised by Engine::get() when no engine exists: system code was called outside a running engine.
class NoEngineError : public std::logic_error {
public:
    NoEngineError() : std::logic_error("no engine is running") {}
};

class Engine {
public:
    struct Options {
        Clock* clock = nullptr;                   // required; not owned
        std::filesystem::path persistentDataPath; // empty: settings live in memory only
        std::filesystem::path resourcesPath;      // the product's resources folder (text assets)
    };

    explicit Engine(Options options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The one engine that exists; null when none does.
    static Engine* current();
    static Engine& get();

    // Runs one frame of `dt` real seconds (negative counts as 0).
    void step(double dt);
    bool inFrame() const { return phase_ != Phase::Idle; }

    Clock& clock() const { return *clock_; }
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }

    const std::filesystem::path& persistentDataPath() const { return options_.persistentDataPath; }
    const std::filesystem::path& resourcesPath() const { return options_.resourcesPath; }
    SettingsStore& settings() { return *settings_; }
    ResourceRegistry& resources() { return *resources_; }
    DeviceState& device() { return *device_; }

    // The engine's subsystems and process-wide state, one object per type, made on first use and freed
    // in reverse order of creation when the engine ends (after its objects).
    Subsystems& subsystems() { return *subsystems_; }
    template <typename T>
    T& subsystem() {
        return subsystems_->get<T>();
    }

    // Scenes. The host registers a builder per build index; loadScene between frames builds at once,
    // during a frame at the end of it. Roots kept by dontDestroyOnLoad survive the load.
    void registerScene(int buildIndex, std::string name, std::function<void()> builder);
    bool loadScene(int buildIndex);
    // Whether a builder is registered for the build index.
    bool hasScene(int buildIndex) const;
    // A background load of a registered scene, never switched within the call: at the end of a frame
    // the load is readied (progress 0.9) and, when its activation is allowed, the scene is switched as
    // loadScene switches it (kept roots survive), then the operation is done. Loads asked for while one
    // is under way wait in order: each is readied at the end of the frame after the one before it was
    // switched, so a held load holds those behind it. An index that is not registered answers an
    // operation already done and failed, with an error line. Loads not yet switched when the engine ends
    // are done and failed. Never null.
    std::shared_ptr<SceneLoadOperation> loadSceneAsync(int buildIndex);
    int activeSceneIndex() const { return activeScene_; }
    int sceneCount() const { return static_cast<int>(scenes_.size()); }

    std::vector<GameObject*> roots() const;

    // Native messages: callable from any thread; delivered on the main thread at the next frame to the
    // handlers registered under `method` by the live components of the active object named `objectName`.
    void sendMessage(std::string objectName, std::string method, std::string text);

    // Platform code that must run at a fixed point of every frame (input delivery, web polling). A hook
    // added during a pass first runs in the next one; a hook removed during a pass is not called again.
    // addFrameHook may be called from any thread; removeFrameHook only on the main thread.
    int addFrameHook(FramePhase phase, std::function<void()> hook);
    void removeFrameHook(int id);

    // Application notices, forwarded to every active and enabled component.
    void applicationPause(bool paused);
    void lowMemory();

    // Counts for benchmarks and diagnostics.
    size_t componentCount() const;
    size_t routineCount() const;
    size_t pendingInvokeCount() const;

private:
    friend class GameObject;
    friend class Component;
    friend struct detail::WaitAwaiter;
    friend void destroy(GameObject&);
    friend void destroy(Component&);

    enum class Phase { Idle, Input, Start, Update, Routines, LateUpdate, EndOfFrame, Destroy };

    // Object model.
    void addRoot(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> detach(GameObject& object);
    void registerComponent(Component& component);
    void activate(Component& component);      // awake (once), then onEnable when enabled
    void deactivate(Component& component);    // onDisable when onEnable ran
    void markDestroy(GameObject& object);
    void markDestroy(Component& component);
    // Sets destroyPending on `object`, its components and its descendants from their own destroy()
    // calls and their ancestors' (after a destroy or a move to another parent).
    void refreshDestroyPending(GameObject& object, bool parentPending);
    void freeObject(std::unique_ptr<GameObject> object);
    void teardownComponent(Component& component);
    void runDestroyPhase();
    void destroyAll(bool keepSurvivors);
    void advanceSceneLoad();

    // Calls a hook, reporting what it throws as an engine error.
    template <typename Fn>
    void guarded(Component& component, const char* hook, Fn&& fn);

    // The started components whose class has its own update (or lateUpdate), in creation order; null
    // where one was freed. A component joins when it starts.
    struct PassEntry {
        uint64_t seq;
        Component* component;
    };
    // Calls `hook` (update or lateUpdate) on every started, enabled and active component of `list` in
    // creation order; components made during the pass wait for the next frame.
    void runComponentPass(const std::vector<PassEntry>& list, void (Component::*hook)(), const char* name);
    static void joinPass(std::vector<PassEntry>& list, Component& component);
    static void leavePass(std::vector<PassEntry>& list, const Component& component);

    // Routines and delayed calls, for Component.
    RoutineHandle startRoutine(Component& host, Routine routine);
    void stopRoutine(Component& host, RoutineHandle handle);
    void stopRoutinesOf(const Component& host);
    void scheduleInvoke(Component& host, std::string name, double delay, double rate, std::function<void()> fn);
    void invokeCancelled(size_t count);

    void deliverMessages();
    void runHooks(FramePhase phase);

    Options options_;
    Clock* clock_;
    TimeState time_;
    Phase phase_ = Phase::Idle;

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> registry_;  // creation order; null where a component was freed
    uint64_t nextCreationSeq_ = 0;
    std::vector<PassEntry> updaters_;
    std::vector<PassEntry> lateUpdaters_;
    size_t freedSlots_ = 0;
    // Components that have not started, in the order the start pass takes them (by key). Those found
    // not ready (inactive, disabled, or pending destruction) are set aside in `parked_`, in the same
    // order, and put back when they are next activated or saved from destruction: they cost nothing per
    // frame until then.
    struct Unstarted {
        double key;
        Weak<Component> component;
    };
    std::vector<Unstarted> unstarted_;  // for the next start pass
    std::vector<Unstarted> starting_;   // the one running
    size_t startingAt_ = 0;             // the entry whose start() runs
    std::vector<Component*> parked_;    // by startKey_
    double nextStartKey_ = 0.0;         // above every key given
    double insertAfter_ = 0.0;          // during a start(): where the components it makes go
    void park(Component& component);
    void unpark(Component& component, bool requeue = true);
    void startPass();
    double keyForNewComponent();
    std::vector<Weak<GameObject>> pendingObjects_;
    std::vector<Weak<Component>> pendingComponents_;

    struct Scene {
        int index;
        std::string name;
        std::function<void()> builder;
    };
    std::vector<Scene> scenes_;
    int activeScene_ = -1;
    int pendingScene_ = -1;
    std::deque<std::shared_ptr<SceneLoadOperation>> sceneLoads_;  // in the order asked for
    bool ending_ = false;

    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<InvokeScheduler> invokes_;

    struct Message {
        std::string object, method, text;
    };
    std::mutex messageMutex_;
    std::vector<Message> messages_;

    struct Hook {
        int id;
        FramePhase phase;
        std::function<void()> fn;
        bool removed = false;
    };
    std::deque<Hook> hooks_;  // main thread; a deque, so that the running hook stays in place
    const Hook* runningHook_ = nullptr;
    std::mutex hookMutex_;      // guards the two below
    std::vector<Hook> addedHooks_;  // added since the last pass began (any thread)
    int nextHookId_ = 1;

    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<ResourceRegistry> resources_;
    std::unique_ptr<DeviceState> device_;
    // Emptied explicitly in ~Engine, before the members above; shared so that a thread that holds the
    // registry (Subsystems::shareRunning) never holds a freed one.
    std::shared_ptr<Subsystems> subsystems_ = std::make_shared<Subsystems>(*this);
};

}  // namespace engine
