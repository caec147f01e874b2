#pragma once
// The UI's share of the running engine: queued pointer input and the pointers held, the event systems,
// the layout controllers, and the frame hooks that deliver input (input phase) and lay out the tree
// (before input is delivered, and after lateUpdate). One of the engine's subsystems: made on first use,
// freed when that engine ends. Internal to platform/engine/ui; main thread only, but the queue takes a lock.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/ui/Geometry.h"

namespace engine {
class Component;
class LayoutController;
class Engine;
class EventSystem;
}  // namespace engine

namespace engine::ui_detail {

struct PointerInput {
    enum class Kind { Down, Move, Up };
    Kind kind;
    int id;
    Vector2 position;
};

// One layout pass over these controllers (see UIRuntime::runLayout); inactive ones are skipped.
void runLayoutPass(std::vector<LayoutController*> controllers);

class UIRuntime {
public:
    // The runtime of the running engine, made when needed; null when no engine runs.
    static UIRuntime* get();
    // The runtime if one was made for the running engine (no engine: null).
    static UIRuntime* existing();

    explicit UIRuntime(Engine& engine);
    ~UIRuntime();
    UIRuntime(const UIRuntime&) = delete;
    UIRuntime& operator=(const UIRuntime&) = delete;

    void queue(PointerInput input);
    size_t pendingCount() const;
    int heldCount() const { return static_cast<int>(held_.size()); }
    bool isHeld(int id) const { return held_.count(id) != 0; }
    std::optional<Vector2> heldPosition(int id) const;

    void addEventSystem(EventSystem& system);
    void removeEventSystem(EventSystem& system);
    EventSystem* currentEventSystem();

    void addLayoutController(Component& controller);
    void removeLayoutController(Component& controller);
    // Recomputes every active layout controller: inputs bottom-up, then sizes and places top-down,
    // first horizontally, then vertically. Without `force`, a pass is left out when nothing it reads has
    // changed since the last one ended (the scene's change counts and the screen's size are the same):
    // it would write the values it wrote then.
    void runLayout(bool force = false);

private:
    void deliverInput();

    Engine* engine_;
    int inputHook_ = 0;
    int lateHook_ = 0;
    mutable std::mutex queueMutex_;
    std::vector<PointerInput> queue_;
    std::map<int, Vector2> held_;
    std::vector<Weak<EventSystem>> eventSystems_;  // most recently enabled last
    std::vector<Weak<Component>> layoutControllers_;
    bool layingOut_ = false;
    // What the last pass read, taken as it ended; a pass that changed what it reads is not settled.
    struct LayoutInputs {
        uint64_t structure = 0;
        uint64_t values = 0;
        int screenWidth = 0;
        int screenHeight = 0;
        bool operator==(const LayoutInputs&) const = default;
    };
    static LayoutInputs currentLayoutInputs();
    LayoutInputs settledInputs_;
    bool settled_ = false;
};

}  // namespace engine::ui_detail
