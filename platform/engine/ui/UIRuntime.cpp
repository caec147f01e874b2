/*
 * Fits UI work into the engine's frame: pointer input queued under a lock is delivered in the
 * Input phase, and layout runs in PostLateUpdate as well as before any non-empty delivery. Each
 * delivered event is checked against held_, offered to the overlay views, and otherwise passed to
 * the current event system. Event systems and layout controllers are held as weak references in
 * registration order, and dead entries are dropped whenever a list is edited. Unforced layout is
 * skipped while its inputs match those of the last settled pass.
 */
#include "platform/engine/ui/UIRuntime.h"

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneChanges.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/LayoutController.h"
#include "platform/engine/ui/OverlayViews.h"

namespace engine::ui_detail {

namespace {
std::string describePoint(Vector2 p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }
}  // namespace

UIRuntime* UIRuntime::get() {
    Engine* engine = Engine::current();
    return engine ? &engine->subsystem<UIRuntime>() : nullptr;
}

UIRuntime* UIRuntime::existing() {
    Engine* engine = Engine::current();
    return engine ? engine->subsystems().find<UIRuntime>() : nullptr;
}

UIRuntime::UIRuntime(Engine& engine) : engine_(&engine) {
    // Both hooks capture this, so their ids are kept for the destructor: a hook left behind would
    // call into a freed runtime.
    inputHook_ = engine.addFrameHook(FramePhase::Input, [this] { deliverInput(); });
    lateHook_ = engine.addFrameHook(FramePhase::PostLateUpdate, [this] { runLayout(); });
}

UIRuntime::~UIRuntime() {
    // Freed with the engine's subsystems: queued input and held pointers go with it.
    engine_->removeFrameHook(inputHook_);
    engine_->removeFrameHook(lateHook_);
}

void UIRuntime::queue(PointerInput input) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(input);
}

size_t UIRuntime::pendingCount() const {
    std::lock_guard<std::mutex> lock(queueMutex_);
    return queue_.size();
}

std::optional<Vector2> UIRuntime::heldPosition(int id) const {
    const auto it = held_.find(id);
    if (it == held_.end()) return std::nullopt;
    return it->second;
}

void UIRuntime::addEventSystem(EventSystem& system) {
    // Removing first keeps one entry per system and moves a re-added one to the end, where
    // currentEventSystem looks first.
    removeEventSystem(system);
    eventSystems_.emplace_back(&system);
}

void UIRuntime::removeEventSystem(EventSystem& system) {
    std::erase_if(eventSystems_, [&](const Weak<EventSystem>& w) { return !w.alive() || w.get() == &system; });
}

EventSystem* UIRuntime::currentEventSystem() {
    // Newest first: with A added before B, B is returned while it is active and enabled, and A
    // otherwise.
    for (auto it = eventSystems_.rbegin(); it != eventSystems_.rend(); ++it)
        if (EventSystem* es = it->get(); es && es->isActiveAndEnabled()) return es;
    return nullptr;
}

void UIRuntime::addLayoutController(Component& controller) {
    // Counts as a structure change, so the next unforced runLayout finds different inputs and does
    // not skip the new controller.
    SceneChanges::structureChanged();
    removeLayoutController(controller);
    layoutControllers_.emplace_back(&controller);
}

void UIRuntime::removeLayoutController(Component& controller) {
    SceneChanges::structureChanged();
    std::erase_if(layoutControllers_,
                  [&](const Weak<Component>& w) { return !w.alive() || w.get() == &controller; });
}

UIRuntime::LayoutInputs UIRuntime::currentLayoutInputs() {
    return {SceneChanges::structure(), SceneChanges::values(), Screen::width(), Screen::height()};
}

void UIRuntime::runLayout(bool force) {
    if (layingOut_) return;  // a controller that asks for a rebuild while one runs
    const LayoutInputs before = currentLayoutInputs();
    if (!force && settled_ && before == settledInputs_) return;
    layingOut_ = true;
    std::vector<LayoutController*> controllers;
    controllers.reserve(layoutControllers_.size());
    // A dead reference yields null, which dynamic_cast passes on, so expired entries and
    // components that are not layout controllers both drop out here.
    for (auto& w : layoutControllers_)
        if (auto* c = dynamic_cast<LayoutController*>(w.get())) controllers.push_back(c);
    runLayoutPass(std::move(controllers));
    layingOut_ = false;
    // A pass that moved or resized something may move more in the next one (as a pass every frame would).
    settledInputs_ = currentLayoutInputs();
    settled_ = settledInputs_ == before;
}

void UIRuntime::deliverInput() {
    std::vector<PointerInput> batch;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        // Swapping empties the queue in one step and frees the lock before any handler runs; input
        // queued by a handler waits for the next delivery.
        batch.swap(queue_);
    }
    if (batch.empty()) return;
    runLayout();  // hits see the tree as it was built between frames
    for (const PointerInput& in : batch) {
        const bool held = isHeld(in.id);
        const char* kind = in.kind == PointerInput::Kind::Down ? "down" : in.kind == PointerInput::Kind::Move ? "move" : "up";
        // One test catches both bad orders: a Down for a pointer already held (true == true), and
        // a Move or Up for one that is not (false == false).
        if (held == (in.kind == PointerInput::Kind::Down)) {
            Log::warning(std::string("Input: pointer ") + std::to_string(in.id) + (held ? " is already down" : " is not down") +
                         "; its " + kind + " at " + describePoint(in.position) + " is ignored");
            continue;
        }
        // Stored before dispatch, so heldPosition already gives this event's position while its
        // handlers run.
        held_[in.id] = in.position;
        // Views over the game take their pointers before the game sees them (looked up per event: a tap
        // handler may be the first to put a view up).
        if (auto* overlays = engine_->subsystems().find<OverlayViews>(); overlays && overlays->takePointer(in)) {
            if (in.kind == PointerInput::Kind::Up) held_.erase(in.id);
            continue;
        }
        EventSystem* es = currentEventSystem();
        switch (in.kind) {
            case PointerInput::Kind::Down:
                if (es) es->pointerDown(in.id, in.position);
                break;
            case PointerInput::Kind::Move:
                if (es) es->pointerMove(in.id, in.position);
                break;
            case PointerInput::Kind::Up:
                if (es) es->pointerUp(in.id, in.position);
                // Erased after pointerUp, so the pointer still counts as held inside that handler,
                // and is released even when no event system is active.
                held_.erase(in.id);
                break;
        }
    }
}

}  // namespace engine::ui_detail
