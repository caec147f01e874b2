/*
 * Fills and closes the no-connection warning, checking each element first, so a missing title or
 * message does not stop the other from being set.
 */
#include "sdk/core/PopupNoConnectionCtr.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace mygame::sdk {

namespace {
// Compared with size(), which counts bytes: "Error" has 5 and is replaced, "Notice" has 6 and is
// kept.
constexpr size_t kMinLength = 6;
}

void PopupNoConnectionCtr::show(const std::string& ti, const std::string& msg) {
    if (engine::RectTransform* rect = engine::RectTransform::of(gameObject())) rect->stretchToParent();
    if (engine::Text* text = title.get()) text->setText(ti.size() < kMinLength ? kDefaultTitle : ti);
    if (engine::Text* text = msgtxt.get()) text->setText(msg.size() < kMinLength ? kDefaultMessage : msg);
}

void PopupNoConnectionCtr::onClose() { gameObject().setActive(false); }

}  // namespace mygame::sdk
