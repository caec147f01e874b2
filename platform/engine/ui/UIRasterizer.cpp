/*
 * Renders the whole user interface to an image in memory, and to a PNG file on request. A frame is
 * made in a fixed order: size and clear the target, bring the layout up to date, paint the layers'
 * graphics, then paint the platform's overlays on top. One painter serves the whole frame and
 * carries both its per-element state and the pixel count.
 */
#include "platform/engine/ui/UIRasterizer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/LayoutRebuilder.h"
#include "platform/engine/ui/OverlayViews.h"
#include "platform/engine/ui/Png.h"
#include "platform/engine/EngineErrors.h"
#include "platform/engine/ui/UIPainter.h"
#include "platform/engine/ui/UITree.h"

namespace engine {

namespace {
uint8_t channel(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

void UIRasterizer::renderInto(Texture2D& target, Color background, RenderStats* stats) {
    if (!Engine::current()) {
        // This path empties the target and leaves the caller's stats unwritten.
        Log::error("UIRasterizer: no engine is running; nothing drawn");
        target = Texture2D{};
        return;
    }
    target.width = std::max(0, Screen::width());
    target.height = std::max(0, Screen::height());
    target.rgba.resize(static_cast<size_t>(target.width) * static_cast<size_t>(target.height) * 4);
    const uint8_t clear[4] = {channel(background.r), channel(background.g), channel(background.b), channel(background.a)};
    // Every pixel is written, because resize keeps the old contents when a caller reuses a target.
    for (size_t i = 0; i < target.rgba.size(); i += 4) std::copy(clear, clear + 4, target.rgba.begin() + static_cast<std::ptrdiff_t>(i));

    // Must precede collecting the layers, so that the rectangles painted below come from the
    // current layout.
    LayoutRebuilder::rebuildAll();
    UIPainter painter(target);
    RenderStats counted;
    for (const ui_detail::UILayer& layer : ui_detail::collectLayers()) {
        ++counted.layers;
        for (const ui_detail::UIElement& e : layer.elements) {
            if (e.alpha <= 0.0f) continue;
            ++counted.elements;
            painter.setElement(e.toScreen, e.alpha, e.graphic->stateTint());
            try {
                e.graphic->paint(painter, e.rect);
            } catch (...) {
                // Caught per element, so one failing graphic does not stop the rest; whatever it
                // had already painted stays.
                detail::reportException(detail::describe(*e.graphic) + ".paint");
            }
        }
    }
    // The views the platform puts over the game come after every canvas.
    if (const auto* overlays = Engine::current()->subsystems().find<OverlayViews>())
        overlays->paint(painter, target.width, target.height);
    // Read after the overlays, so their pixels count too, although they add nothing to layers or
    // elements.
    counted.pixelsPainted = painter.pixelsPainted();
    if (stats) *stats = counted;
}

Texture2D UIRasterizer::render(Color background, RenderStats* stats) {
    Texture2D t;
    renderInto(t, background, stats);
    return t;
}

Status UIRasterizer::screenshot(const std::filesystem::path& file, Color background) {
    const Texture2D image = render(background);
    Status status = Png::write(image, file);
    // The failure is logged here and also returned, so callers need not log it again.
    if (!status) Log::error("Screenshot not written: " + status.error());
    return status;
}

}  // namespace engine
