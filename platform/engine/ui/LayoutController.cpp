/*
 * Makes a layout controller known to the UI runtime while it is enabled and takes it off when
 * disabled; without a runtime, both do nothing.
 */
#include "platform/engine/ui/LayoutController.h"

#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UIRuntime.h"

namespace engine {

void LayoutController::onEnable() {
    if (auto* runtime = ui_detail::UIRuntime::get()) runtime->addLayoutController(*this);
}

void LayoutController::onDisable() {
    if (auto* runtime = ui_detail::UIRuntime::existing()) runtime->removeLayoutController(*this);
}

RectTransform& LayoutController::rectTransform() const { return RectTransform::ensure(gameObject()); }

}  // namespace engine
