#pragma once
// What pointer events carry: the pointer, its positions and the objects it pressed, drags and hit.
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/Geometry.h"

namespace engine {

class Canvas;
class Graphic;

// One graphic under a screen point.
struct RaycastResult {
    Weak<GameObject> gameObject;  // the object of the graphic hit
    Weak<Graphic> graphic;
    Weak<Canvas> canvas;          // the canvas layer it was drawn in
    int sortingOrder = 0;         // that layer's sorting order
    int depth = 0;                // its place in the layer's drawing order (higher is in front)
    int index = 0;                // its place among the results, front-most 0
    Vector2 screenPosition;
    bool isValid() const { return gameObject.alive(); }
};

class PointerEventData {
public:
    int pointerId = 0;
    Vector2 position;       // where the pointer is now, in screen pixels
    Vector2 delta;          // how far it moved since the previous event
    Vector2 pressPosition;  // where it went down
    // The camera of the canvas the press hit (null for an overlay canvas).
    Weak<Camera> pressEventCamera;
    // The object under the pointer when it went down, the one that took the press (the nearest with a
    // down or click handler, from the one hit upwards), and the one being dragged.
    Weak<GameObject> rawPointerPress;
    Weak<GameObject> pointerPress;
    Weak<GameObject> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    bool dragging = false;
    // Down and up may still make a click: cleared once a drag begins.
    bool eligibleForClick = false;

    // The camera of the canvas under the pointer now.
    Weak<Camera> enterEventCamera;
};

}  // namespace engine
