#pragma once
// The click surface of a native-ad view showing a network ad: an invisible graphic over the view's own
// rectangle that takes the pointer clicks landing on the view (or on its children, which pass them up)
// and hands them to its click action. Its box size is what the view measured of its rectangle; it is
// kept for the layout and for reading, hits always cover the view's whole rectangle.
//
// Disabled, it draws nothing, takes no pointer and answers no click.
#include <functional>
#include <memory>

#include "platform/engine/ui/EventHandlers.h"
#include "platform/engine/ui/Geometry.h"
#include "platform/engine/ui/Graphic.h"

namespace mygame::sdk {

class NativeAdCollider : public engine::Graphic, public engine::IPointerClickHandler {
public:
    engine::Vector3 size() const { return size_; }
    void setSize(engine::Vector3 size) { size_ = size; }

    // What a click runs; empty: nothing.
    void setClickAction(std::function<void()> action) { action_ = std::move(action); }

    void onPointerClick(engine::PointerEventData& eventData) override;
    // Draws nothing: the view's own elements are what shows.
    void paint(engine::UIPainter& painter, const engine::Rect& rect) const override;

private:
    engine::Vector3 size_{0.0f, 0.0f, 0.1f};
    std::function<void()> action_;
};

}  // namespace mygame::sdk
