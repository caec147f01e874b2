#pragma once
// Draws the skeletal character on its own object (an engine::SkeletonAnimation) as a simple figure: a
// body and a head in the colour of the skin it wears, tinted by the character's colour, arms raised
// while it is picked, and a mouth and a bounce that follow its animation. The skeleton holds the state;
// this is only how the rasteriser shows it.
#include <map>
#include <memory>
#include <string>

#include "platform/engine/ui/Graphic.h"

namespace engine {
class SkeletonAnimation;
}

class CharacterGraphic : public engine::Graphic {
public:
    using Palette = std::map<std::string, engine::Color, std::less<>>;

    // Skin name to body colour; a skin the palette does not name is drawn grey.
    std::shared_ptr<const Palette> palette;

    void paint(engine::UIPainter& painter, const engine::Rect& rect) const override;

private:
    const engine::SkeletonAnimation* skeleton() const;
};
