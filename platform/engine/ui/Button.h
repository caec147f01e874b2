#pragma once
// Button: calls its click listeners when clicked (pointer down and up on it, no drag) while it is
// interactable.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/ui/Selectable.h"

namespace engine {

// An ordered list of listeners with no arguments.
class UIEvent {
public:
    using ListenerId = uint64_t;

    // Answers an id for removeListener. An empty function is refused with a log line (id 0).
    ListenerId addListener(std::function<void()> listener);
    bool removeListener(ListenerId id);
    void removeAllListeners();
    size_t listenerCount() const { return listeners_.size(); }
    // Calls every listener in the order added. Listeners added or removed meanwhile take effect on the
    // next call; an exception from one is logged and the next one still runs.
    void invoke() const;

private:
    std::vector<std::pair<ListenerId, std::function<void()>>> listeners_;
    ListenerId nextId_ = 1;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent& onClick() { return onClick_; }
    const UIEvent& onClick() const { return onClick_; }

    void onPointerClick(PointerEventData& eventData) override;
    // A click from code: the listeners run when the button is interactable. Answers whether they ran.
    bool press();

    // A button with the same settings and no listeners: a copy never runs the original's actions.
    std::unique_ptr<Component> clone() const override;

private:
    UIEvent onClick_;
};

}  // namespace engine
