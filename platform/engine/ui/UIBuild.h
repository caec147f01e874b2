#pragma once
// Small constructors for user interface built in code (scene content, prefabs): a child rectangle placed
// by one anchor point, a child filling its parent, an image, a one-line label, and a canvas that scales
// a reference resolution to the screen.
#include <string>

#include "platform/engine/ui/Geometry.h"
#include "platform/engine/ui/Text.h"

namespace engine {

class Canvas;
class GameObject;
class Image;
class RectTransform;

namespace uibuild {

// A child of `parent` whose anchors meet at `anchor`, with its pivot at `pivot`, at `position`, of `size`.
RectTransform& node(std::string name, RectTransform& parent, Vector2 anchor, Vector2 pivot, Vector2 position,
                    Vector2 size);
// A child of `parent` stretched over it.
RectTransform& stretched(std::string name, RectTransform& parent);
// An image of `color` on the rectangle's object; `raycast`: it takes touches.
Image& image(RectTransform& rect, Color color, bool raycast = true);
// A label on the rectangle's object: one line that may overflow its width, taking no touches.
Text& label(RectTransform& rect, std::string value, float size, Color color,
            TextAnchor alignment = TextAnchor::MiddleCenter);
// A child object of `parent` with a canvas drawn at `sortingOrder` and a scaler from `reference` to the
// screen, matching the width.
Canvas& scaledCanvas(std::string name, GameObject& parent, int sortingOrder, Vector2 reference);

}  // namespace uibuild

}  // namespace engine
