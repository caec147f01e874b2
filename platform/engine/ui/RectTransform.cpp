/*
 * Works out where a UI element lies on the screen from its local values, and works back from
 * screen or parent measures to those values. No world map is kept: a query has parentFrame walk up
 * the parents and multiply their maps from the top down, then frame adds the element's own map and
 * rectangle. Edits that touch several fields at once take a snapshot with values first and call
 * noteChange last, so one edit gives at most one change signal, and none when the numbers stay the
 * same.
 */
#include "platform/engine/ui/RectTransform.h"

#include <cmath>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/SceneChanges.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/LayoutController.h"

namespace engine {

RectTransform& RectTransform::create(std::string name, RectTransform* parent) {
    GameObject& object = GameObject::create(std::move(name), parent ? &parent->gameObject() : nullptr);
    return object.addComponent<RectTransform>();
}

RectTransform* RectTransform::of(const GameObject& object) { return object.getComponent<RectTransform>(); }

RectTransform& RectTransform::ensure(GameObject& object) {
    if (RectTransform* rt = object.getComponent<RectTransform>()) return *rt;
    return object.addComponent<RectTransform>();
}

void RectTransform::awake() {
    // A lookup gives one component per object, so a duplicate finds the other one here. It is
    // reported but stays attached.
    if (RectTransform* first = of(gameObject()); first && first != this)
        Log::error("'" + gameObject().name() + "' already has a RectTransform; the second one is ignored");
}

// The fields are written directly, not through the setters: the copy sends no change signal, and
// the placement setters would ask for a game object, which the copy has not been given here.
std::unique_ptr<Component> RectTransform::clone() const {
    auto copy = std::make_unique<RectTransform>();
    copy->anchorMin_ = anchorMin_;
    copy->anchorMax_ = anchorMax_;
    copy->pivot_ = pivot_;
    copy->anchoredPosition_ = anchoredPosition_;
    copy->sizeDelta_ = sizeDelta_;
    copy->localScale_ = localScale_;
    copy->localEuler_ = localEuler_;
    return copy;
}

// Answers true when the caller must stop. A NaN let in would spread through localToParent to the
// maps of all descendants, and as NaN never equals itself, noteChange would then see a change
// after every edit.
bool RectTransform::refuseNonFinite(const char* what, bool finite) const {
    if (finite) return false;
    Log::error(std::string("RectTransform.") + what + " of '" + name() + "': value not finite; refused");
    return true;
}

void RectTransform::setAnchorMin(Vector2 v) {
    if (!refuseNonFinite("anchorMin", v.isFinite())) assign(anchorMin_, v);
}
void RectTransform::setAnchorMax(Vector2 v) {
    if (!refuseNonFinite("anchorMax", v.isFinite())) assign(anchorMax_, v);
}
void RectTransform::setPivot(Vector2 v) {
    if (!refuseNonFinite("pivot", v.isFinite())) assign(pivot_, v);
}
void RectTransform::setAnchoredPosition(Vector2 v) {
    if (!refuseNonFinite("anchoredPosition", v.isFinite())) assignPlacement(anchoredPosition_, v);
}
void RectTransform::setSizeDelta(Vector2 v) {
    if (!refuseNonFinite("sizeDelta", v.isFinite())) assign(sizeDelta_, v);
}
void RectTransform::setLocalScale(Vector3 v) {
    if (!refuseNonFinite("localScale", v.isFinite())) assignPlacement(localScale_, v);
}
void RectTransform::setLocalEulerAngles(Vector3 v) {
    if (!refuseNonFinite("localEulerAngles", v.isFinite())) assignPlacement(localEuler_, v);
}

// Looks at this object and its direct parent object only; a controller higher up does not count.
bool RectTransform::layoutMayDrive() const {
    const GameObject& g = gameObject();
    if (g.getComponent<LayoutController>() || g.getComponent<Canvas>()) return true;
    const GameObject* parent = g.parent();
    return parent && parent->getComponent<LayoutController>();
}

// With position (10, 0), size delta (100, 50) and pivot (0.5, 0.5) this gives (-40, -25), and
// offsetMax gives (60, 25).
Vector2 RectTransform::offsetMin() const { return anchoredPosition_ - Vector2::scale(sizeDelta_, pivot_); }

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition_ + Vector2::scale(sizeDelta_, Vector2::one() - pivot_);
}

// Moves the lower-left corner while offsetMax stays put: the size loses the shift and the pivot
// takes the share of it that lies on its lower side. With size delta 100, pivot 0.5 and position
// 0, going from -50 to -30 is a shift of 20, so the size delta becomes 80 and the position 10; the
// upper offset is still 10 + 40 = 50.
void RectTransform::setOffsetMin(Vector2 v) {
    if (refuseNonFinite("offsetMin", v.isFinite())) return;
    const Vector2 shift = v - offsetMin();
    const Values before = values();
    sizeDelta_ -= shift;
    anchoredPosition_ += Vector2::scale(shift, Vector2::one() - pivot_);
    noteChange(before);
}

void RectTransform::setOffsetMax(Vector2 v) {
    if (refuseNonFinite("offsetMax", v.isFinite())) return;
    const Vector2 shift = v - offsetMax();
    const Values before = values();
    // The mirror case: the size gains the shift and the pivot moves by its own fraction of it,
    // which leaves offsetMin unchanged.
    sizeDelta_ += shift;
    anchoredPosition_ += Vector2::scale(shift, pivot_);
    noteChange(before);
}

void RectTransform::stretchToParent() {
    const Values before = values();
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {0, 0};
    anchoredPosition_ = {0, 0};
    noteChange(before);
}

// Solves rectIn for the size delta. In a parent 400 wide with anchors at 0.25 and 0.75, the
// anchors already span 200, so a size of 150 needs a delta of -50.
void RectTransform::setSizeWithCurrentAnchors(Axis axis, float size) {
    if (refuseNonFinite("size", std::isfinite(size))) return;
    Affine2D unused;
    Rect parentRect;
    parentFrame(unused, parentRect);
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const float parentSize = i == 0 ? parentRect.width : parentRect.height;
    const float span = i == 0 ? anchorMax_.x - anchorMin_.x : anchorMax_.y - anchorMin_.y;
    const Values before = values();
    (i == 0 ? sizeDelta_.x : sizeDelta_.y) = size - parentSize * span;
    noteChange(before);
}

void RectTransform::setInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    if (refuseNonFinite("inset or size", std::isfinite(inset) && std::isfinite(size))) return;
    const bool horizontal = edge == Edge::Left || edge == Edge::Right;
    const bool far = edge == Edge::Right || edge == Edge::Top;  // anchored at 1 along the axis
    const Values before = values();
    float& aMin = horizontal ? anchorMin_.x : anchorMin_.y;
    float& aMax = horizontal ? anchorMax_.x : anchorMax_.y;
    // With both anchors on the same edge their span is 0, so the size delta below is the size
    // itself, whatever the parent measures.
    aMin = aMax = far ? 1.0f : 0.0f;
    (horizontal ? sizeDelta_.x : sizeDelta_.y) = size;
    // The position is that of the pivot, not of the edge. With inset 10, size 100 and pivot 0.5,
    // the left edge gives 10 + 50 = 60 and the right edge gives -10 - 50 = -60.
    const float p = horizontal ? pivot_.x : pivot_.y;
    (horizontal ? anchoredPosition_.x : anchoredPosition_.y) = far ? -inset - size * (1.0f - p) : inset + size * p;
    noteChange(before);
}

// noteChange compares just what is listed here, so a new local field must be added or edits to it
// will go unnoticed.
RectTransform::Values RectTransform::values() const {
    return {anchorMin_.x, anchorMin_.y, anchorMax_.x, anchorMax_.y, pivot_.x, pivot_.y, anchoredPosition_.x,
            anchoredPosition_.y, sizeDelta_.x, sizeDelta_.y, localScale_.x, localScale_.y, localScale_.z,
            localEuler_.x, localEuler_.y, localEuler_.z};
}

void RectTransform::noteChange(const Values& before) const {
    if (values() != before) SceneChanges::valuesChanged();
}

// Local (0, 0) is the pivot, hence the negative origin. In a parent 200 wide, anchors 0 to 1,
// delta -20 and pivot 0.5 give a width of 180 starting at x = -90.
Rect RectTransform::rectIn(const Rect& parentRect) const {
    const float w = parentRect.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
    const float h = parentRect.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
    return {-pivot_.x * w, -pivot_.y * h, w, h};
}

// The map's translation is the pivot's place in the parent's local space. Only the z turn and the
// x and y scale take part; the other components are stored without effect here.
Affine2D RectTransform::localToParent(const Rect& parentRect) const {
    const Vector2 anchorPoint{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                              anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
    // The parent's rectangle is measured from the parent's own pivot, so its minimum has to be
    // added. For a parent from -100 to 100, anchors 0.25 and 0.75 and pivot 0, the reference is
    // -100 + 200 * 0.25 = -50.
    const Vector2 reference = parentRect.min() + Vector2::scale(parentRect.size(), anchorPoint);
    return Affine2D::trs(reference + anchoredPosition_, localEuler_.z, {localScale_.x, localScale_.y});
}

namespace {
// The enabled canvas on this object, if any.
Canvas* enabledCanvas(const GameObject& object) {
    return object.firstComponent<Canvas>([](const Canvas& c) { return c.enabled(); });
}
}  // namespace

// Covers what lies above this element and leaves the element itself out. With no rect transform
// above, the result is the identity map and a default Rect.
void RectTransform::parentFrame(Affine2D& toWorld, Rect& parentRect) const {
    // The chain of rect transforms above this one, nearest first.
    std::vector<const RectTransform*> chain;
    for (const RectTransform* p = parent(); p; p = p->parent()) chain.push_back(p);
    toWorld = Affine2D::identity();
    parentRect = Rect();
    bool canvasAbove = false;
    // Objects above the topmost rect transform can still carry a canvas. If one does, the canvases
    // in the chain are nested and must not reset the frame below.
    const GameObject& top = chain.empty() ? gameObject() : chain.back()->gameObject();
    for (const GameObject* g = top.parent(); g && !canvasAbove; g = g->parent()) canvasAbove = enabledCanvas(*g) != nullptr;
    // From the top down; the first canvas met is a root canvas and covers the screen.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const RectTransform& rt = **it;
        if (!canvasAbove) {
            if (Canvas* c = enabledCanvas(rt.gameObject())) {
                // Must run before localToParent and rectIn read this transform, since it sets the
                // values they use.
                c->driveRootTransform();
                canvasAbove = true;
                toWorld = Affine2D::identity();  // whatever holds it, a root canvas covers the screen
                parentRect = Rect();
            }
        }
        // The map comes first because it needs the rectangle of the level above, which the next
        // line overwrites.
        toWorld = toWorld * rt.localToParent(parentRect);
        parentRect = rt.rectIn(parentRect);
    }
}

// parentFrame does not look at this element, so a root canvas sitting on it gets the same drive
// and reset here, before its values are read.
void RectTransform::frame(Affine2D& toWorld, Rect& ownRect) const {
    Affine2D parentToWorld;
    Rect parentRect;
    parentFrame(parentToWorld, parentRect);
    if (Canvas* c = enabledCanvas(gameObject()); c && c->isRootCanvas()) {
        c->driveRootTransform();
        parentToWorld = Affine2D::identity();
        parentRect = Rect();
    }
    ownRect = rectIn(parentRect);
    toWorld = parentToWorld * localToParent(parentRect);
}

Rect RectTransform::rect() const {
    Affine2D unused;
    Rect own;
    frame(unused, own);
    return own;
}

Affine2D RectTransform::localToWorld() const {
    Affine2D m;
    Rect own;
    frame(m, own);
    return m;
}

std::array<Vector2, 4> RectTransform::worldCorners() const {
    Affine2D m;
    Rect r;
    frame(m, r);
    return {m.apply({r.xMin(), r.yMin()}), m.apply({r.xMin(), r.yMax()}), m.apply({r.xMax(), r.yMax()}),
            m.apply({r.xMax(), r.yMin()})};
}

Rect RectTransform::worldRect() const {
    const auto corners = worldCorners();
    // Starting from a real corner, not from 0, keeps the origin out of the result. A 100x100
    // square turned by 45 degrees yields a box of about 141x141.
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Vector2& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect::minMax(x0, y0, x1, y1);
}

Vector3 RectTransform::position() const { return Vector3(localToWorld().apply({0, 0})); }

// Uses x and y only. A parent map that cannot be inverted leaves the element where it is, as no
// anchored position could reach the point.
void RectTransform::setPosition(Vector3 world) {
    if (refuseNonFinite("position", world.isFinite())) return;
    Affine2D parentToWorld, inverse;
    Rect parentRect;
    parentFrame(parentToWorld, parentRect);
    if (!parentToWorld.inverse(inverse)) {
        Log::warning("RectTransform.position of '" + name() + "': its parent has a scale of 0; not moved");
        return;
    }
    const Vector2 inParent = inverse.apply(world.xy());
    const Vector2 current = localToParent(parentRect).apply({0, 0});
    // Anchored position is counted in parent units, so the step is taken there. Under an unturned
    // parent at the origin with scale 2, world x = 100 is 50 in the parent; a pivot now at 20
    // moves by 30.
    assignPlacement(anchoredPosition_, anchoredPosition_ + (inParent - current));
}

Vector2 RectTransform::transformPoint(Vector2 local) const { return localToWorld().apply(local); }

// On false, local is left untouched.
bool RectTransform::inverseTransformPoint(Vector2 world, Vector2& local) const {
    Affine2D inverse;
    if (!localToWorld().inverse(inverse)) return false;
    local = inverse.apply(world);
    return true;
}

RectTransform* RectTransform::parent() const {
    for (GameObject* g = gameObject().parent(); g; g = g->parent())
        if (RectTransform* rt = of(*g)) return rt;
    return nullptr;
}

RectTransform* RectTransform::child(size_t index) const {
    GameObject* c = gameObject().child(index);
    return c ? of(*c) : nullptr;
}

bool RectTransform::setParent(RectTransform* newParent, bool worldPositionStays) {
    GameObject* target = newParent ? &newParent->gameObject() : nullptr;
    Affine2D oldToWorld;
    Rect oldRect;
    // Has to be read before the move, while the old ancestors still define the world map.
    if (worldPositionStays) frame(oldToWorld, oldRect);
    gameObject().setParent(target);
    // The object's setParent is judged by its outcome: the move counts as refused when the parent
    // is not the requested one.
    if (gameObject().parent() != target) return false;  // refused, with the object's own log line
    if (!worldPositionStays) return true;

    Affine2D parentToWorld, parentInverse;
    Rect parentRect;
    parentFrame(parentToWorld, parentRect);
    if (!parentToWorld.inverse(parentInverse)) {
        Log::warning("RectTransform.setParent of '" + name() + "': the new parent has a scale of 0; local values kept");
        // Still true, because the object has already moved; only the recomputing is skipped.
        return true;
    }
    // The new local map: parent⁻¹ · old world map, taken apart into turn, scale and position.
    const Affine2D local = parentInverse * oldToWorld;
    const Values before = values();
    // (a, b) is the turned x axis, so its length is the x scale and its direction the turn. The
    // length is never negative, so a mirrored map shows up as a negative sy through the
    // determinant. For a = 0, b = 2, c = -3, d = 0 this gives sx 2, 90 degrees and sy 6 / 2 = 3.
    const float sx = std::sqrt(local.a * local.a + local.b * local.b);
    const float degrees = std::atan2(local.b, local.a) * 180.0f / 3.14159265358979323846f;
    // With sx at 0 the division is impossible, so the length of the y axis is used instead.
    const float sy = sx > 0.0f ? local.determinant() / sx : std::sqrt(local.c * local.c + local.d * local.d);
    localScale_ = {sx, sy, localScale_.z};
    // Angles under 0.0001 degrees are taken as rounding noise and become exactly 0.
    localEuler_ = {localEuler_.x, localEuler_.y, std::fabs(degrees) < 1e-4f ? 0.0f : degrees};
    // Own units are unchanged, so the rectangle keeps its size in them.
    sizeDelta_ = {oldRect.width - parentRect.width * (anchorMax_.x - anchorMin_.x),
                  oldRect.height - parentRect.height * (anchorMax_.y - anchorMin_.y)};
    // Cleared first so that localToParent returns the bare anchor reference point; the distance
    // from there to the wanted translation is the new position.
    anchoredPosition_ = {0, 0};
    const Vector2 reference = localToParent(parentRect).apply({0, 0});
    anchoredPosition_ = Vector2{local.tx, local.ty} - reference;
    noteChange(before);
    return true;
}

bool RectTransformUtility::screenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera*, Vector2& localPoint) {
    return rect.inverseTransformPoint(screenPoint, localPoint);
}

bool RectTransformUtility::screenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera*, Vector3& worldPoint) {
    Vector2 local;
    // The inverse serves only as a test that the element has a usable scale; the local point is
    // dropped, since screen and world points coincide.
    if (!rect.inverseTransformPoint(screenPoint, local)) return false;
    worldPoint = Vector3(screenPoint);
    return true;
}

bool RectTransformUtility::rectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera*) {
    Vector2 local;
    // Taking the point into local space lets a plain rectangle test work for turned elements. The
    // order matters: local has no result to test when the inverse fails.
    return rect.inverseTransformPoint(screenPoint, local) && rect.rect().contains(local);
}

Vector2 RectTransformUtility::worldToScreenPoint(const Camera*, Vector3 worldPoint) { return worldPoint.xy(); }

}  // namespace engine
