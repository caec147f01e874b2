#pragma once
// RectTransform: the rectangle of a UI element, placed in the rectangle of its parent.
//
// The element's anchors (anchorMin, anchorMax) are fractions of the parent's rectangle; its size is the
// distance between its anchors plus sizeDelta; its pivot (a fraction of its own rectangle) sits at
// anchoredPosition from the anchor reference point (the point between the anchors, taken at the pivot's
// fractions). Scale and rotation (about z, degrees, counter-clockwise) turn about the pivot.
//
// The parent is the nearest ancestor object that carries a RectTransform; objects without one between
// them are passed through. A root canvas drives its own RectTransform to cover the screen. World space is
// screen pixels, origin bottom-left, y up.
#include <array>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneChanges.h"
#include "platform/engine/ui/Geometry.h"

namespace engine {

class Camera;
class Canvas;

class RectTransform : public Component {
public:
    static constexpr uint32_t kComponentKinds = Component::kComponentKinds | KindRectTransform;
    uint32_t componentKinds() const override { return kComponentKinds; }
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    // A new object named `name` under `parent`'s object (null: a scene root) with a RectTransform.
    static RectTransform& create(std::string name, RectTransform* parent = nullptr);
    // The object's RectTransform, or null.
    static RectTransform* of(const GameObject& object);
    // The object's RectTransform, added when it has none.
    static RectTransform& ensure(GameObject& object);

    void awake() override;
    // Every local value (anchors, pivot, position, size, scale, turn).
    std::unique_ptr<Component> clone() const override;

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localEuler_; }
    // Setters refuse values that are not finite, with a log line.
    void setAnchorMin(Vector2 v);
    void setAnchorMax(Vector2 v);
    void setAnchors(Vector2 min, Vector2 max) {
        setAnchorMin(min);
        setAnchorMax(max);
    }
    void setPivot(Vector2 v);
    void setAnchoredPosition(Vector2 v);
    void setSizeDelta(Vector2 v);
    void setLocalScale(Vector3 v);
    void setLocalEulerAngles(Vector3 v);

    // The lower-left and upper-right corners relative to the anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void setOffsetMin(Vector2 v);
    void setOffsetMax(Vector2 v);
    // Stretches the element over its whole parent: anchors (0, 0) to (1, 1), size delta 0, position 0.
    void stretchToParent();
    // Sets the size along one axis, keeping the anchors and the pivot's place.
    void setSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the element to one edge of its parent, `inset` from it, with `size` along that axis.
    void setInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The element's rectangle in its own local space (measured from the pivot).
    Rect rect() const;
    // World (screen) corners: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector2, 4> worldCorners() const;
    // The screen-aligned rectangle that holds the four world corners.
    Rect worldRect() const;
    // The pivot in world space; setting it moves the element (its anchored position) to put it there.
    Vector3 position() const;
    void setPosition(Vector3 world);
    Vector2 transformPoint(Vector2 local) const;
    // False when the element's scale is 0 (no local point maps there).
    bool inverseTransformPoint(Vector2 world, Vector2& local) const;
    // Local space to world space, and the parent's rectangle (its local space) that this element is placed in.
    Affine2D localToWorld() const;

    // The parent's RectTransform (see the header comment), or null.
    RectTransform* parent() const;
    // Moves this object under `parent`'s object (null: a scene root), as its last child. With
    // worldPositionStays the element keeps its place, size and turn on the screen (its anchors and pivot
    // are kept and the other values recomputed); without it, every local value is kept. Answers false, with
    // a log line, when the move is refused (a cycle, or an object being destroyed).
    bool setParent(RectTransform* parent, bool worldPositionStays = true);
    size_t childCount() const { return gameObject().childCount(); }
    // The RectTransform of the index-th child object, or null (out of range, or the child has none).
    RectTransform* child(size_t index) const;
    int siblingIndex() const { return gameObject().siblingIndex(); }
    void setSiblingIndex(int index) { gameObject().setSiblingIndex(index); }
    void setAsFirstSibling() { gameObject().setAsFirstSibling(); }
    void setAsLastSibling() { gameObject().setAsLastSibling(); }

    // Internal: the parent-space map and rectangle of this element inside a parent rectangle.
    Affine2D localToParent(const Rect& parentRect) const;
    Rect rectIn(const Rect& parentRect) const;

private:
    // The world map and the rectangle of the parent space this element lives in.
    void parentFrame(Affine2D& toWorld, Rect& parentRect) const;
    void frame(Affine2D& toWorld, Rect& ownRect) const;
    bool refuseNonFinite(const char* what, bool finite) const;
    // Every local value, to tell whether an edit changed any (layout is redone only after a change).
    using Values = std::array<float, 16>;
    Values values() const;
    void noteChange(const Values& before) const;
    template <typename V>
    static void assign(V& field, const V& value) {
        const bool changed = !(field == value);
        field = value;
        if (changed) SceneChanges::valuesChanged();
    }

    // The place, turn and scale of an element change no layout result unless a pass writes them back: an
    // element under a layout controller's object (a group places it) or one carrying a controller or a
    // canvas (it sizes or places itself). Only for those do these edits ask for a layout pass.
    bool layoutMayDrive() const;
    template <typename V>
    void assignPlacement(V& field, const V& value) {
        const bool changed = !(field == value);
        field = value;
        if (changed && layoutMayDrive()) SceneChanges::valuesChanged();
    }

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{};
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector3 localScale_{1.0f, 1.0f, 1.0f};
    Vector3 localEuler_{};
};

// Conversions between screen points and rectangles. UI world space is screen space for every canvas,
// so the camera is accepted for the callers that have one and changes nothing.
class RectTransformUtility {
public:
    // The point of `rect`'s local space under `screenPoint`; false when the element's scale is 0.
    static bool screenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                                   Vector2& localPoint);
    static bool screenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                                   Vector3& worldPoint);
    // True when the point lies inside the (possibly turned) rectangle, edges included.
    static bool rectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                             const Camera* camera = nullptr);
    static Vector2 worldToScreenPoint(const Camera* camera, Vector3 worldPoint);
};

}  // namespace engine
