#pragma once
// EventSystem: turns pointer input into UI events. The most recently enabled one is current; input
// reaches the UI only through it.
//
// For each pointer, in the frame's input phase:
//   down   raycast at the point; onPointerDown on the nearest object (from the one hit upwards) with a
//          down handler, or else the press is taken by the nearest click handler; the nearest drag
//          handler becomes the drag candidate.
//   move   once the pointer is `pixelDragThreshold` pixels or more from where it went down, onBeginDrag
//          on the candidate (the press stops being a click; a press target other than the dragged
//          object gets its onPointerUp now), then onDrag on every move.
//   up     the release point is first delivered as a move; then onPointerUp on the press target,
//          onPointerClick when still eligible and the click handler under the point is the press
//          target, and after a drag onDrop under the point, then onEndDrag on the dragged object.
// An exception from a handler is logged and the delivery goes on.
#include <map>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/EventData.h"
#include "platform/engine/ui/EventHandlers.h"

namespace engine {

namespace ui_detail {
class UIRuntime;
}

class EventSystem : public Component {
public:
    void onEnable() override;
    void onDisable() override;

    // The current event system, or null.
    static EventSystem* current();

    float pixelDragThreshold() const { return dragThreshold_; }
    // Below 0, or not finite: refused with a log line.
    void setPixelDragThreshold(float pixels);

    // Every graphic that takes pointers at the point, front-most first: canvases of higher sorting order
    // first (equal orders: the later canvas in the scene), inside a canvas later siblings and children
    // before earlier ones and parents.
    std::vector<RaycastResult> raycastAll(Vector2 screenPosition) const;
    void raycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;

    // Whether the pointer (any pointer for -1) is held and over a graphic.
    bool isPointerOverGameObject(int pointerId = -1) const;
    // The live event data of a held pointer, or null.
    const PointerEventData* pointerData(int pointerId) const;

private:
    friend class ui_detail::UIRuntime;
    void pointerDown(int id, Vector2 position);
    void pointerMove(int id, Vector2 position);
    void pointerUp(int id, Vector2 position);
    void release(int id, PointerEventData& data);
    void cancelAll();
    // Whether the gesture of `id` is still this one: a handler may have ended it by switching the event
    // system off.
    bool ongoing(int id, const PointerEventData& data) const;

    float dragThreshold_ = 10.0f;
    // Shared, so that a gesture ended by a handler stays readable until its delivery returns.
    std::map<int, std::shared_ptr<PointerEventData>> pointers_;
};

// Delivery of one event to an object: every active, enabled component on it that implements the
// handler gets the call.
class ExecuteEvents {
public:
    template <typename Handler>
    static bool canHandle(const GameObject& object) {
        for (Component* c : object.getComponents<Component>())
            if (c->isActiveAndEnabled() && dynamic_cast<Handler*>(c)) return true;
        return false;
    }
    // Calls fn(handler) on each such component; an exception is logged as coming from `hook` and the
    // next component still gets the call. Answers whether any component took the event.
    template <typename Handler, typename Fn>
    static bool execute(GameObject* object, const char* hook, Fn&& fn) {
        if (!object || !object->activeInHierarchy()) return false;
        std::vector<Weak<Component>> targets;
        for (Component* c : object->getComponents<Component>())
            if (c->isActiveAndEnabled() && dynamic_cast<Handler*>(c)) targets.emplace_back(c);
        for (auto& weak : targets) {
            Component* c = weak.get();
            if (!c || !c->isActiveAndEnabled()) continue;  // switched off by an earlier handler
            try {
                fn(*dynamic_cast<Handler*>(c));
            } catch (...) {
                report(*c, hook);
            }
        }
        return !targets.empty();
    }
    // The nearest object, from `object` upwards, that can handle the event; null when none can.
    template <typename Handler>
    static GameObject* getEventHandler(GameObject* object) {
        for (GameObject* g = object; g; g = g->parent())
            if (canHandle<Handler>(*g)) return g;
        return nullptr;
    }

private:
    static void report(const Component& component, const char* hook);
};

}  // namespace engine
