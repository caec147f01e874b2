/*
 * Runs click listeners for a button. A pointer click and a click from code both go through
 * press(), which checks that the button is interactable before the event calls its listeners.
 */
#include "platform/engine/ui/Button.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/EngineErrors.h"

namespace engine {

UIEvent::ListenerId UIEvent::addListener(std::function<void()> listener) {
    if (!listener) {
        Log::error("UIEvent.addListener: an empty listener; refused");
        return 0;
    }
    // Ids start at 1 and are not reused after a removal, so 0 can mean a refused listener.
    const ListenerId id = nextId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

bool UIEvent::removeListener(ListenerId id) {
    const auto before = listeners_.size();
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    return listeners_.size() != before;
}

void UIEvent::removeAllListeners() { listeners_.clear(); }

void UIEvent::invoke() const {
    // A copy: a listener may add or remove listeners, or destroy the object that holds this event.
    const auto snapshot = listeners_;
    for (const auto& [id, fn] : snapshot) {
        try {
            fn();
        } catch (...) {
            detail::reportException("click listener");
        }
    }
}

void Button::onPointerClick(PointerEventData&) { press(); }

std::unique_ptr<Component> Button::clone() const {
    // onClick_ is left out on purpose; only the Selectable settings are carried over.
    auto copy = std::make_unique<Button>();
    copySelectableTo(*copy);
    return copy;
}

bool Button::press() {
    if (!isInteractable()) return false;
    // A listener may destroy this button, so no member may be touched after this call.
    onClick_.invoke();
    return true;
}

}  // namespace engine
