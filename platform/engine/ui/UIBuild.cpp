/*
 * Assembles pieces of user interface in code, so that callers need not repeat the same component
 * setup. The rectangle helpers create a child object, and the image and label helpers then add a
 * component to that rectangle's object. Each returns a reference to what it made, for further
 * settings or as the parent of the next piece.
 */
#include "platform/engine/ui/UIBuild.h"

#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine::uibuild {

RectTransform& node(std::string name, RectTransform& parent, Vector2 anchor, Vector2 pivot, Vector2 position,
                    Vector2 size) {
    RectTransform& rect = RectTransform::create(std::move(name), &parent);
    // Both anchors are one point, so the size delta set below is the rectangle's size itself.
    rect.setAnchors(anchor, anchor);
    rect.setPivot(pivot);
    rect.setAnchoredPosition(position);
    rect.setSizeDelta(size);
    return rect;
}

RectTransform& stretched(std::string name, RectTransform& parent) {
    RectTransform& rect = RectTransform::create(std::move(name), &parent);
    rect.stretchToParent();
    return rect;
}

Image& image(RectTransform& rect, Color color, bool raycast) {
    Image& img = rect.gameObject().addComponent<Image>();
    img.setColor(color);
    img.setRaycastTarget(raycast);
    return img;
}

Text& label(RectTransform& rect, std::string value, float size, Color color, TextAnchor alignment) {
    Text& t = rect.gameObject().addComponent<Text>();
    t.setText(std::move(value));
    t.setFontSize(size);
    t.setColor(color);
    t.setAlignment(alignment);
    t.setRaycastTarget(false);
    // This turns off wrapping only; '\n' still breaks lines. Vertical overflow stays at Truncate,
    // so a rectangle lower than one line shows nothing: size 20 in a height of 18 fits floor(0.9)
    // = 0 lines.
    t.setHorizontalOverflow(Text::HorizontalOverflow::Overflow);
    return t;
}

Canvas& scaledCanvas(std::string name, GameObject& parent, int sortingOrder, Vector2 reference) {
    GameObject& object = GameObject::create(std::move(name), &parent);
    Canvas& canvas = object.addComponent<Canvas>();
    canvas.setSortingOrder(sortingOrder);
    auto& scaler = object.addComponent<CanvasScaler>();
    scaler.setUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.setReferenceResolution(reference);
    scaler.setMatchWidthOrHeight(0.0f);
    return canvas;
}

}  // namespace engine::uibuild
