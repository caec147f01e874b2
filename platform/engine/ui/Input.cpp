/*
 * Checks injected pointer events and queues them on the UI runtime, and answers questions about
 * held pointers and waiting events from that same runtime. Down, move and up share one helper,
 * which logs and drops an event it can't accept. No state is kept here, so without a runtime the
 * queries answer zero, false or none.
 */
#include "platform/engine/ui/Input.h"

#include <cmath>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/ui/UIRuntime.h"

namespace engine {

namespace {
using ui_detail::PointerInput;

void inject(PointerInput::Kind kind, const char* what, int id, float x, float y) {
    // Checked before the runtime is looked up, so a bad event is reported as such even when no
    // engine is running.
    if (id < 0 || !std::isfinite(x) || !std::isfinite(y)) {
        Log::error(std::string("Input.") + what + "(" + std::to_string(id) + ", " + std::to_string(x) + ", " +
                   std::to_string(y) + ") refused: the pointer id must be 0 or above and the point finite");
        return;
    }
    auto* runtime = ui_detail::UIRuntime::get();
    if (!runtime) {
        Log::error(std::string("Input.") + what + " refused: no engine is running");
        return;
    }
    runtime->queue(PointerInput{kind, id, {x, y}});
}
}  // namespace

void Input::pointerDown(int pointerId, float x, float y) { inject(PointerInput::Kind::Down, "pointerDown", pointerId, x, y); }
void Input::pointerMove(int pointerId, float x, float y) { inject(PointerInput::Kind::Move, "pointerMove", pointerId, x, y); }
void Input::pointerUp(int pointerId, float x, float y) { inject(PointerInput::Kind::Up, "pointerUp", pointerId, x, y); }

void Input::tap(float x, float y, int pointerId) {
    // The down must be queued first: an up of a pointer that is not held is ignored at delivery.
    // Bad arguments are refused twice, with two error lines.
    pointerDown(pointerId, x, y);
    pointerUp(pointerId, x, y);
}

int Input::touchCount() {
    auto* runtime = ui_detail::UIRuntime::existing();
    return runtime ? runtime->heldCount() : 0;
}

bool Input::isPointerHeld() { return touchCount() > 0; }

bool Input::isPointerHeld(int pointerId) {
    auto* runtime = ui_detail::UIRuntime::existing();
    return runtime && runtime->isHeld(pointerId);
}

std::optional<Vector2> Input::pointerPosition(int pointerId) {
    auto* runtime = ui_detail::UIRuntime::existing();
    return runtime ? runtime->heldPosition(pointerId) : std::nullopt;
}

size_t Input::pendingCount() {
    auto* runtime = ui_detail::UIRuntime::existing();
    return runtime ? runtime->pendingCount() : 0;
}

}  // namespace engine
