#pragma once
// Helpers for the UI tests: a small screen, canvases, boxes placed by their lower-left corner, and a
// component that records every pointer event it gets as "<frame>:<object>.<event>".
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

namespace uitest {

using engine::Rect;
using engine::RectTransform;
using engine::Vector2;

// A root canvas (the screen is whatever the test set).
inline engine::Canvas& makeCanvas(const std::string& name, int sortingOrder = 0) {
    auto& canvas = engine::GameObject::create(name).addComponent<engine::Canvas>();
    canvas.setSortingOrder(sortingOrder);
    return canvas;
}

// A child placed by its lower-left corner in the parent's rectangle (anchors and pivot at 0, 0), so that
// under a screen-sized canvas `r` is in screen pixels.
inline RectTransform& box(RectTransform& parent, const std::string& name, Rect r) {
    RectTransform& rt = RectTransform::create(name, &parent);
    rt.setAnchors({0, 0}, {0, 0});
    rt.setPivot({0, 0});
    rt.setAnchoredPosition({r.x, r.y});
    rt.setSizeDelta({r.width, r.height});
    return rt;
}

inline engine::Image& imageBox(RectTransform& parent, const std::string& name, Rect r,
                               engine::Color color = engine::Color::white()) {
    auto& image = box(parent, name, r).gameObject().addComponent<engine::Image>();
    image.setColor(color);
    return image;
}

inline void expectNear(Vector2 actual, Vector2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

inline void expectRectNear(const Rect& actual, const Rect& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

class Recorder : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler,
                 public engine::IDropHandler {
public:
    explicit Recorder(std::vector<std::string>& trace) : trace_(&trace) {}

    void onPointerDown(engine::PointerEventData& e) override { note("down", e); }
    void onPointerUp(engine::PointerEventData& e) override { note("up", e); }
    void onPointerClick(engine::PointerEventData& e) override { note("click", e); }
    void onBeginDrag(engine::PointerEventData& e) override { note("beginDrag", e); }
    void onDrag(engine::PointerEventData& e) override { note("drag", e); }
    void onEndDrag(engine::PointerEventData& e) override { note("endDrag", e); }
    void onDrop(engine::PointerEventData& e) override { note("drop", e); }

    std::vector<engine::PointerEventData> seen;  // copies of the event data, in order

private:
    void note(const char* what, engine::PointerEventData& e) {
        trace_->push_back(std::to_string(engine::Time::frameCount()) + ":" + name() + "." + what);
        seen.push_back(e);
    }
    std::vector<std::string>* trace_;
};

}  // namespace uitest
