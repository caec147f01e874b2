#pragma once
// Pointer input, injected by the host and by tests as a finger's touches would arrive. Injected events
// are queued and delivered in order in the input phase of the next frame (step 1 of Engine::step), to
// the current EventSystem. Screen points are pixels, origin bottom-left, y up.
//
// The held state answers what has been delivered: a pointer counts as held from the frame its down is
// delivered until the frame its up is. A down of a held pointer, or a move or up of one that is not
// held, is ignored at delivery with a warning line. Main thread.
#include <cstddef>
#include <optional>

#include "platform/engine/ui/Geometry.h"

namespace engine {

class Input {
public:
    // Refused with an error line: a negative id, a point that is not finite, no running engine.
    static void pointerDown(int pointerId, float x, float y);
    static void pointerMove(int pointerId, float x, float y);
    static void pointerUp(int pointerId, float x, float y);
    // Down and up at one point, both delivered at the next frame.
    static void tap(float x, float y, int pointerId = 0);

    // Pointers held now.
    static int touchCount();
    // Whether any pointer is held, or the given one.
    static bool isPointerHeld();
    static bool isPointerHeld(int pointerId);
    // Where a held pointer is; none when it is not held.
    static std::optional<Vector2> pointerPosition(int pointerId);
    // Events injected and not yet delivered.
    static size_t pendingCount();
};

}  // namespace engine
