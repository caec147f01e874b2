/*
 * Finds the graphics under a point and drives each pointer's gesture from press to release.
 * pointerDown stores the gesture's data in pointers_, pointerMove updates it and may turn it into
 * a drag, and pointerUp hands over to release and then erases the entry. Handlers run in the
 * middle of these steps and may end the gesture, so the three entry points hold their own
 * reference to the data, and ongoing() is checked before any further delivery.
 */
#include "platform/engine/ui/EventSystem.h"

#include <cmath>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/EngineErrors.h"
#include "platform/engine/ui/UIRuntime.h"
#include "platform/engine/ui/UITree.h"

namespace engine {

void ExecuteEvents::report(const Component& component, const char* hook) {
    detail::reportException(detail::describe(component) + "." + hook);
}

void EventSystem::onEnable() {
    if (auto* runtime = ui_detail::UIRuntime::get()) runtime->addEventSystem(*this);
}

void EventSystem::onDisable() {
    // A gesture under way ends without its up, click or end-of-drag events.
    cancelAll();
    if (auto* runtime = ui_detail::UIRuntime::existing()) runtime->removeEventSystem(*this);
}

EventSystem* EventSystem::current() {
    auto* runtime = ui_detail::UIRuntime::existing();
    return runtime ? runtime->currentEventSystem() : nullptr;
}

void EventSystem::setPixelDragThreshold(float pixels) {
    if (!(pixels >= 0.0f) || !std::isfinite(pixels)) {
        Log::error("EventSystem.pixelDragThreshold " + std::to_string(pixels) + " refused");
        return;
    }
    dragThreshold_ = pixels;
}

std::vector<RaycastResult> EventSystem::raycastAll(Vector2 screenPosition) const {
    std::vector<RaycastResult> results;
    if (!screenPosition.isFinite()) return results;
    const auto layers = ui_detail::collectLayers();
    // Layers and their elements come in drawing order, back to front, so both are walked from the
    // end to get the front-most hit first.
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        for (size_t i = layer->elements.size(); i-- > 0;) {
            const ui_detail::UIElement& e = layer->elements[i];
            if (!e.raycastable) continue;
            Affine2D inverse;
            // A transform without an inverse, for instance one with a scale of 0, covers no area
            // and cannot be hit.
            if (!e.toScreen.inverse(inverse)) continue;
            // Taking the point into the element's own space lets a rotated or scaled graphic be
            // tested as a plain rectangle.
            if (!e.rect.contains(inverse.apply(screenPosition))) continue;
            RaycastResult r;
            r.gameObject = &e.graphic->gameObject();
            r.graphic = e.graphic;
            r.canvas = layer->canvas;
            r.sortingOrder = layer->sortingOrder;
            r.depth = static_cast<int>(i);
            r.index = static_cast<int>(results.size());
            r.screenPosition = screenPosition;
            results.push_back(std::move(r));
        }
    }
    return results;
}

void EventSystem::raycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    results = raycastAll(eventData.position);
}

bool EventSystem::isPointerOverGameObject(int pointerId) const {
    // Uses the hit stored by each pointer's last event, without a new raycast; a hit whose object
    // has since been destroyed no longer counts.
    for (const auto& [id, data] : pointers_)
        if ((pointerId < 0 || id == pointerId) && data->pointerCurrentRaycast.isValid()) return true;
    return false;
}

const PointerEventData* EventSystem::pointerData(int pointerId) const {
    const auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.get();
}

namespace {
RaycastResult firstHit(const EventSystem& es, Vector2 position) {
    auto hits = es.raycastAll(position);
    return hits.empty() ? RaycastResult{} : hits.front();
}

Camera* cameraOf(const RaycastResult& hit) {
    Canvas* canvas = hit.canvas.get();
    return canvas ? canvas->eventCamera() : nullptr;
}
}  // namespace

bool EventSystem::ongoing(int id, const PointerEventData& data) const {
    const auto it = pointers_.find(id);
    // Comparing addresses as well as ids tells this gesture from a newer one under the same id.
    // The caller's shared pointer keeps the old data alive, so its address cannot be reused
    // meanwhile.
    return it != pointers_.end() && it->second.get() == &data;
}

void EventSystem::pointerDown(int id, Vector2 position) {
    auto hold = std::make_shared<PointerEventData>();
    // Stored before any handler runs, so pointerData() and ongoing() already see the gesture; an
    // older entry under this id is replaced.
    pointers_[id] = hold;
    PointerEventData& data = *hold;
    data.pointerId = id;
    data.position = data.pressPosition = position;
    data.pointerCurrentRaycast = data.pointerPressRaycast = firstHit(*this, position);
    data.pressEventCamera = data.enterEventCamera = cameraOf(data.pointerPressRaycast);
    data.eligibleForClick = true;

    GameObject* over = data.pointerCurrentRaycast.gameObject.get();
    data.rawPointerPress = over;
    data.pointerDrag = ExecuteEvents::getEventHandler<IDragHandler>(over);
    GameObject* pressed = ExecuteEvents::getEventHandler<IPointerDownHandler>(over);
    if (!pressed) pressed = ExecuteEvents::getEventHandler<IPointerClickHandler>(over);
    data.pointerPress = pressed;
    // The press may have gone to an object with only a click handler, which gets no down event.
    if (pressed && ExecuteEvents::canHandle<IPointerDownHandler>(*pressed))
        ExecuteEvents::execute<IPointerDownHandler>(pressed, "onPointerDown",
                                                    [&](IPointerDownHandler& h) { h.onPointerDown(data); });
}

void EventSystem::pointerMove(int id, Vector2 position) {
    const auto it = pointers_.find(id);
    if (it == pointers_.end()) return;  // went down before this event system was current
    const auto hold = it->second;
    PointerEventData& data = *hold;
    data.delta = position - data.position;
    data.position = position;
    data.pointerCurrentRaycast = firstHit(*this, position);
    data.enterEventCamera = cameraOf(data.pointerCurrentRaycast);

    GameObject* drag = data.pointerDrag.get();
    if (!drag) return;
    if (!data.dragging) {
        // Squares are compared to spare a square root: with the default threshold of 10, a move of
        // 6 and 8 gives 36 + 64 = 100 and starts the drag.
        if ((position - data.pressPosition).sqrMagnitude() < dragThreshold_ * dragThreshold_) return;
        data.dragging = true;
        data.eligibleForClick = false;
        ExecuteEvents::execute<IBeginDragHandler>(drag, "onBeginDrag", [&](IBeginDragHandler& h) { h.onBeginDrag(data); });
        if (!ongoing(id, data)) return;
        // The press belongs to the drag now: another object that took it lets go of it.
        if (GameObject* press = data.pointerPress.get(); press && press != data.pointerDrag.get()) {
            ExecuteEvents::execute<IPointerUpHandler>(press, "onPointerUp", [&](IPointerUpHandler& h) { h.onPointerUp(data); });
            if (!ongoing(id, data)) return;
            // With the press cleared, release() does not send onPointerUp a second time.
            data.pointerPress.reset();
            data.rawPointerPress.reset();
        }
    }
    // Read again from the weak reference, because a handler above may have destroyed the object.
    if (GameObject* dragged = data.pointerDrag.get())
        ExecuteEvents::execute<IDragHandler>(dragged, "onDrag", [&](IDragHandler& h) { h.onDrag(data); });
}

void EventSystem::pointerUp(int id, Vector2 position) {
    const auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    const auto hold = it->second;
    PointerEventData& data = *hold;
    // This move can itself start the drag and so rule out the click; a release on the spot sends
    // no onDrag.
    if (position != data.position) pointerMove(id, position);
    else data.delta = {0, 0};
    if (!ongoing(id, data)) return;
    release(id, data);
    // Erasing by id alone could remove a gesture that replaced this one during a handler.
    if (ongoing(id, data)) pointers_.erase(id);
}

void EventSystem::release(int id, PointerEventData& data) {
    data.pointerCurrentRaycast = firstHit(*this, data.position);
    GameObject* over = data.pointerCurrentRaycast.gameObject.get();
    if (GameObject* press = data.pointerPress.get()) {
        ExecuteEvents::execute<IPointerUpHandler>(press, "onPointerUp", [&](IPointerUpHandler& h) { h.onPointerUp(data); });
        if (!ongoing(id, data)) return;
        // Sliding off a button before letting go leaves another click handler or none under the
        // point, so no click is sent.
        if (data.eligibleForClick && press == ExecuteEvents::getEventHandler<IPointerClickHandler>(over)) {
            ExecuteEvents::execute<IPointerClickHandler>(press, "onPointerClick",
                                                         [&](IPointerClickHandler& h) { h.onPointerClick(data); });
            if (!ongoing(id, data)) return;
        }
    }
    if (data.dragging) {
        if (GameObject* target = ExecuteEvents::getEventHandler<IDropHandler>(over)) {
            ExecuteEvents::execute<IDropHandler>(target, "onDrop", [&](IDropHandler& h) { h.onDrop(data); });
            if (!ongoing(id, data)) return;
        }
        if (GameObject* drag = data.pointerDrag.get())
            ExecuteEvents::execute<IEndDragHandler>(drag, "onEndDrag", [&](IEndDragHandler& h) { h.onEndDrag(data); });
    }
    data.dragging = false;
    data.eligibleForClick = false;
    data.pointerPress.reset();
    data.rawPointerPress.reset();
    data.pointerDrag.reset();
}

// A delivery under way keeps its data through its own shared pointer; its next ongoing() check
// fails and stops it.
void EventSystem::cancelAll() { pointers_.clear(); }

}  // namespace engine
