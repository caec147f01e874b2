#pragma once
// The software rasteriser: draws every canvas (see Canvas for the order) into an RGBA texture the size of
// the screen, graphics in scene order within a canvas, each by its paint(). Layout is brought up to date
// first; the overlay views (OverlayViews) are drawn over them all. Used for the product's screenshots.
#include <filesystem>

#include "platform/engine/Result.h"
#include "platform/engine/Texture.h"
#include "platform/engine/ui/Geometry.h"

namespace engine {

struct RenderStats {
    int layers = 0;
    int elements = 0;       // graphics drawn
    int pixelsPainted = 0;  // pixel writes, overdraw included
};

class UIRasterizer {
public:
    // Needs a running engine (without one: an empty texture and an error line).
    static Texture2D render(Color background = Color::black(), RenderStats* stats = nullptr);
    // Draws into `target`, resized to the screen and cleared to `background` first.
    static void renderInto(Texture2D& target, Color background = Color::black(), RenderStats* stats = nullptr);
    // render() written as a PNG file.
    static Status screenshot(const std::filesystem::path& file, Color background = Color::black());
};

}  // namespace engine
