/*
 * Paints a figure out of filled rectangles sized as fractions of the given rect, with y growing
 * upwards from feet to head. Each paint reads skin, tint and track 0 afresh from the skeleton and
 * keeps nothing between calls. Without a skeleton it still draws a grey figure in the resting
 * pose.
 */
#include "game/CharacterGraphic.h"

#include <cmath>
#include <string_view>

#include "platform/engine/GameObject.h"
#include "platform/engine/anim/SkeletonAnimation.h"
#include "platform/engine/ui/UIPainter.h"

namespace {

engine::Color toColor(const engine::SkeletonAnimation::Tint& t) { return {t.r, t.g, t.b, t.a}; }

engine::Color shade(engine::Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

}  // namespace

const engine::SkeletonAnimation* CharacterGraphic::skeleton() const {
    return getComponent<engine::SkeletonAnimation>();
}

void CharacterGraphic::paint(engine::UIPainter& painter, const engine::Rect& rect) const {
    const engine::SkeletonAnimation* character = skeleton();
    engine::Color body{0.6f, 0.6f, 0.6f, 1.0f};
    std::string_view animation;
    double phase = 0.0;  // 0..1 through the current animation
    if (character) {
        if (palette)
            if (auto found = palette->find(character->skin()); found != palette->end()) body = found->second;
        // The tint multiplies the palette colour, or the grey when the skin is not listed.
        body = body * toColor(character->color());
        if (const auto entry = character->current(0)) {
            animation = entry->animationName();
            const double d = entry->animationDuration();
            // Looping time is wrapped: 2.5 s into a 2 s animation gives 0.25. A zero duration
            // would make fmod return NaN, so the phase stays 0.
            phase = d > 0.0 ? std::fmod(entry->animationTime(), d) / d : 0.0;
        }
    }
    body = body * color();
    const engine::Color dark = shade(body, 0.35f);
    const bool picked = animation == "Base/Pick";
    // rfind from position 0 is a prefix test: a named animation outside "Base/" counts as a skill.
    const bool skill = !animation.empty() && animation.rfind("Base/", 0) != 0;
    const float w = rect.width, h = rect.height;
    // A skill animation bounces the figure; idles sway a little.
    const float bounce = static_cast<float>(std::fabs(std::sin(phase * 2.0 * 3.14159265358979))) *
                         (skill ? 0.05f : 0.015f) * h;
    // The head ends at 0.94 of the height, so even the largest bounce of 0.05 keeps the figure
    // inside the rect.
    const float x0 = rect.x, y0 = rect.y + bounce;

    const engine::Rect torso{x0 + 0.2f * w, y0, 0.6f * w, 0.55f * h};
    const engine::Rect head{x0 + 0.25f * w, y0 + 0.58f * h, 0.5f * w, 0.36f * h};
    painter.fillRect(torso, body);
    painter.fillRect(head, body);
    painter.fillRect({torso.x, torso.y + 0.42f * torso.height, torso.width, 0.08f * torso.height}, dark);
    // Arms: up while picked, down otherwise.
    const float armW = 0.12f * w, armH = 0.35f * h;
    const float armY = picked ? y0 + 0.45f * h : y0 + 0.12f * h;
    painter.fillRect({x0 + 0.06f * w, armY, armW, armH}, shade(body, 0.8f));
    painter.fillRect({x0 + 0.82f * w, armY, armW, armH}, shade(body, 0.8f));
    // Eyes and mouth.
    const float eye = 0.08f * w;
    painter.fillRect({head.x + 0.22f * head.width, head.y + 0.55f * head.height, eye, eye}, dark);
    painter.fillRect({head.x + 0.62f * head.width, head.y + 0.55f * head.height, eye, eye}, dark);
    // The mouth opens four times per cycle, twice as often as the bounce, between 0.06 and 0.22 of
    // the head's height. Its top reaches 0.42 at most, below the eyes at 0.55.
    const float open = skill ? 0.06f + 0.16f * static_cast<float>(std::fabs(std::sin(phase * 4.0 * 3.14159265358979))) : 0.05f;
    painter.fillRect({head.x + 0.3f * head.width, head.y + 0.2f * head.height, 0.4f * head.width, open * head.height},
                     dark);
}
