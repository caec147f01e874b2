/*
 * Builds the game's content in code: it synthesises the sounds, paints their icons, and assembles
 * two phases, their characters and the interface sounds. The recipe lists are the source:
 * GameContent::make() renders every recipe to a clip, on several threads where it can, joins clip
 * and recipe by position into sounds, and derives categories, skins and colours from the same
 * lists. The result is made on the first get() and shared by later calls. addGameContent() builds
 * a stage from it and remembers that stage, which sceneStage() hands out until its root object is
 * gone.
 */
#include "app/content/GameContent.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "ads/orchestration/AdsNativeObject.h"
#include "ads/orchestration/AdsNativeWrapper.h"
#include "app/content/SoundSynth.h"
#include "game/GameCtrl.h"
#include "game/HomeScreen.h"
#include "game/QuilbetCtrl.h"
#include "game/QuilbetItem.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Texture.h"
#include "platform/engine/ui/BitmapFont.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UIBuild.h"

namespace app {

namespace {

using engine::Color;
using synth::Buffer;
using synth::Envelope;
using synth::Noise;
using synth::Vowel;
using synth::Wave;
using synth::kBar;
using synth::kBeat;
using synth::kSixteenth;

constexpr double kEighth = kBeat / 2;
// Every clip peaks at this level, so that a full stage of eight stays clear of clipping most of the time.
constexpr float kClipPeak = 0.25f;

// Takes a fractional note too, which lets a recipe detune: the 45.1 in h_drone lies a tenth of a
// semitone above 45.
double hz(double note) { return synth::midiToHz(note); }

// ---- Sprites ----------------------------------------------------------------------------------

Color categoryColor(SoundCategory category, Theme theme) {
    const bool horror = theme == Theme::HORROR;
    switch (category) {
        case SoundCategory::Beats: return horror ? Color::rgba8(150, 30, 40) : Color::rgba8(235, 90, 60);
        case SoundCategory::Bass: return horror ? Color::rgba8(30, 110, 120) : Color::rgba8(60, 110, 230);
        case SoundCategory::Melody: return horror ? Color::rgba8(110, 150, 40) : Color::rgba8(60, 190, 110);
        case SoundCategory::Effects: return horror ? Color::rgba8(110, 50, 160) : Color::rgba8(170, 80, 220);
        case SoundCategory::Voices: return horror ? Color::rgba8(190, 190, 200) : Color::rgba8(245, 200, 50);
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return Color::gray();
}

// A small RGBA picture that starts fully transparent. Painting replaces pixels without blending,
// so shapes have to be drawn from back to front.
class Canvas {
public:
    Canvas(int w, int h) : texture_(std::make_shared<engine::Texture2D>()) {
        texture_->width = w;
        texture_->height = h;
        texture_->rgba.assign(static_cast<size_t>(w * h * 4), 0);
    }
    // (x, y) from the top-left corner.
    void set(int x, int y, Color c) {
        // Pixels outside the picture are dropped, so shapes and text may run over an edge without
        // writing past the buffer.
        if (x < 0 || y < 0 || x >= texture_->width || y >= texture_->height) return;
        uint8_t* p = &texture_->rgba[static_cast<size_t>((y * texture_->width + x) * 4)];
        // Clamped first, because a value above 1 would not fit the byte; the added 0.5 then rounds
        // to nearest, so 0.5 becomes 128.
        p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f + 0.5f);
        p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f + 0.5f);
        p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f + 0.5f);
        p[3] = static_cast<uint8_t>(std::clamp(c.a, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
    // Asks `inside` about the centre of each pixel in unit coordinates, (0, 0) being the top-left
    // corner. Shapes are thus independent of the picture's size, but a circle is round only on a
    // square canvas.
    void fill(const std::function<bool(float, float)>& inside, Color c) {
        for (int y = 0; y < texture_->height; ++y)
            for (int x = 0; x < texture_->width; ++x)
                if (inside((x + 0.5f) / texture_->width, (y + 0.5f) / texture_->height)) set(x, y, c);
    }
    // `right` and `bottom` are the far edges of the text, so it grows to the left. The start lies
    // one advance per character left of `right`, less one font pixel; each font pixel becomes a
    // square of `scale` by `scale`.
    void text(const std::string& s, int right, int bottom, int scale, Color c) {
        const int advance = engine::BitmapFont::kAdvance * scale;
        int x0 = right - static_cast<int>(s.size()) * advance + scale;
        const int y0 = bottom - engine::BitmapFont::kGlyphHeight * scale;
        for (char ch : s) {
            for (int row = 0; row < engine::BitmapFont::kGlyphHeight; ++row)
                for (int col = 0; col < engine::BitmapFont::kGlyphWidth; ++col)
                    if (engine::BitmapFont::covers(ch, col, row))
                        for (int dy = 0; dy < scale; ++dy)
                            for (int dx = 0; dx < scale; ++dx) set(x0 + col * scale + dx, y0 + row * scale + dy, c);
            x0 += advance;
        }
    }
    // The texture is shared, not copied: painting on the canvas afterwards would change the
    // picture of a sprite already made from it.
    std::shared_ptr<const engine::Texture2D> texture() const { return texture_; }

private:
    std::shared_ptr<engine::Texture2D> texture_;
};

// Squeezes the brightness into a narrow band, from 0.25 for black to 0.60 for white, with slightly
// more blue. Base and highlight thereby stay distinguishable in the greyed icon, and alpha is
// kept.
Color grey(Color c) {
    const float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    return {0.25f + l * 0.35f, 0.25f + l * 0.35f, 0.27f + l * 0.35f, c.a};
}

// A skill icon: the category's colour, its shape, and the sound's number.
engine::SpritePtr icon(int id, SoundCategory category, Theme theme, bool on) {
    constexpr int kSize = 96;
    Canvas canvas(kSize, kSize);
    Color base = categoryColor(category, theme);
    // Halfway from the base colour to white: a channel of 0.2 becomes 0.6.
    Color light{std::min(1.0f, base.r * 0.5f + 0.5f), std::min(1.0f, base.g * 0.5f + 0.5f),
                std::min(1.0f, base.b * 0.5f + 0.5f), 1.0f};
    // Greyed only after the highlight has been derived, so both icons of a sound keep the same
    // relation between shape and ground.
    if (!on) {
        base = grey(base);
        light = grey(light);
    }
    canvas.fill([](float, float) { return true; }, base);
    auto circle = [](float cx, float cy, float r) {
        return [=](float u, float v) { return (u - cx) * (u - cx) + (v - cy) * (v - cy) <= r * r; };
    };
    switch (category) {
        case SoundCategory::Beats: canvas.fill(circle(0.45f, 0.42f, 0.28f), light); break;
        case SoundCategory::Bass:
            // A triangle standing on its point: the half-width is (0.7 - 0.2) * 0.7 = 0.35 at the
            // top edge and shrinks to 0 at v = 0.7.
            canvas.fill([](float u, float v) { return v > 0.2f && v < 0.7f && std::fabs(u - 0.45f) < (0.7f - v) * 0.7f; },
                        light);
            break;
        case SoundCategory::Melody:
            // A musical note from three fills: the round head, the stem on its right, and a short
            // bar at the top of the stem.
            canvas.fill(circle(0.35f, 0.62f, 0.14f), light);
            canvas.fill([](float u, float v) { return u > 0.45f && u < 0.52f && v > 0.15f && v < 0.62f; }, light);
            canvas.fill([](float u, float v) { return u > 0.45f && u < 0.7f && v > 0.15f && v < 0.24f; }, light);
            break;
        case SoundCategory::Effects:
            // The sum of the two distances bounds a diamond that reaches 0.3 from its centre along
            // each axis.
            canvas.fill([](float u, float v) { return std::fabs(u - 0.45f) + std::fabs(v - 0.42f) < 0.3f; }, light);
            break;
        case SoundCategory::Voices:
            canvas.fill([](float u, float v) {
                const float x = (u - 0.45f) / 0.32f, y = (v - 0.42f) / 0.2f;
                return x * x + y * y <= 1.0f;
            }, light);
            // The inner ellipse is painted in the base colour over the light one, which leaves a
            // ring in the shape of an open mouth.
            canvas.fill([](float u, float v) {
                const float x = (u - 0.45f) / 0.2f, y = (v - 0.42f) / 0.07f;
                return x * x + y * y <= 1.0f;
            }, base);
            break;
    }
    // Both phases number their sounds from 1 on the icon: 101 and 201 show "1", 110 shows "10".
    // The sprite's name below keeps the full id, so icons of the two phases do not share a name.
    canvas.text(std::to_string(id % 100), kSize - 6, kSize - 6, 3, on ? Color::white() : Color(0.8f, 0.8f, 0.8f, 1.0f));
    return engine::Sprite::fromTexture("icon_" + std::to_string(id) + (on ? "_on" : "_off"), canvas.texture());
}

// ---- Sounds -----------------------------------------------------------------------------------

struct SoundRecipe {
    // Has to be unique across both phases: it seeds the clip's noise and goes into the icon names,
    // the save key and the category lookup.
    int id;
    // Names the clip, the sound's skin and the character's skin and palette entry, so these stay
    // in step by coming from this one field.
    const char* skin;
    SoundCategory category;
    // The clip's length. A bar has 16 sixteenths, so note positions run from 0 to 15 in one bar
    // and to 31 in two.
    int bars;
    // A locked sound is bought with an ad and gets a save key; a free one has none.
    bool locked;
    float pan;
    // Adds the sound to an empty buffer. Only the balance between its gains counts, since
    // renderClip() normalises the sum. It may run on any thread, so it must not touch shared
    // state.
    std::function<void(Buffer&, Noise&)> render;
};

// These names have to match the animations that character() adds, because the sound carries the
// name and the character carries the animation.
const char* skillOf(SoundCategory category) {
    switch (category) {
        case SoundCategory::Beats: return "Skill/Beat";
        case SoundCategory::Bass: return "Skill/Bass";
        case SoundCategory::Melody: return "Skill/Melody";
        case SoundCategory::Effects: return "Skill/Effect";
        case SoundCategory::Voices: return "Skill/Voice";
    }
    return "Skill/Beat";
}

// Where the character moves while its sound plays: the beat bobs on every beat, bass and melody swing,
// effects jump, voices sway.
void setMotion(SoundQuilbet& s, SoundCategory category) {
    // POS motions are absolute heights around the character's resting y, while ROT motions are
    // values around 0. Hence y goes into the limits of the first kind only.
    const float y = QuilbetItem::kCharacterPosition.y;
    auto motion = [&s](TypeMove type, float from, float to, float legSeconds, bool loopAnim) {
        s.typeMove = type;
        s.valueMoveMin = from;
        s.valueMoveMax = to;
        s.dur = legSeconds;
        s.loopAnim = loopAnim;
    };
    switch (category) {
        // The duration is that of one leg: 0.25 s up and 0.25 s down make a bob of 0.5 s, the
        // length character() gives the "Skill/Beat" animation.
        case SoundCategory::Beats: motion(TypeMove::POS, y - 14.0f, y + 14.0f, 0.25f, true); break;
        case SoundCategory::Bass: motion(TypeMove::ROT, -6.0f, 6.0f, 0.5f, false); break;
        case SoundCategory::Melody: motion(TypeMove::ROT, -10.0f, 10.0f, 1.0f, true); break;
        case SoundCategory::Effects: motion(TypeMove::POS, y - 30.0f, y + 30.0f, 0.5f, false); break;
        case SoundCategory::Voices: motion(TypeMove::NONE, 0.0f, 0.0f, 0.0f, false); break;
    }
}

// A sound's clip: its recipe rendered with a noise seeded by its id alone, so that clips can be made in
// any order, on any thread.
engine::AudioClipPtr renderClip(const SoundRecipe& recipe) {
    Buffer buffer(recipe.bars * kBar);
    // The product wraps modulo 2^32, which is well defined for unsigned numbers, and spreads
    // neighbouring ids over distant seeds.
    Noise noise(static_cast<uint32_t>(recipe.id) * 2654435761u);
    recipe.render(buffer, noise);
    // Comes after the render, as the peak is not known before all parts have been added up.
    buffer.normalise(kClipPeak);
    return buffer.toClip(recipe.skin);
}

// The clips of all `recipes`, in their order. Synthesis is most of the content's making and every clip
// depends on its recipe alone, so the clips are shared out over a few threads; the result is the same
// as one thread's. An exception of a render is thrown here, after every thread has ended.
std::vector<engine::AudioClipPtr> renderClips(const std::vector<const SoundRecipe*>& recipes) {
    // Sized before any thread starts: each index is written by one thread alone and the vectors
    // never grow, so no lock is needed.
    std::vector<engine::AudioClipPtr> clips(recipes.size());
    std::vector<std::exception_ptr> errors(recipes.size());
    std::atomic<size_t> nextIndex{0};
    auto work = [&] {
        // The atomic increment hands every index out once. A thread that drew a short clip simply
        // comes back sooner for the next one.
        for (size_t i = nextIndex++; i < recipes.size(); i = nextIndex++) {
            // An exception that left a thread's function would end the program, so it is kept in
            // the slot of its recipe instead.
            try {
                clips[i] = renderClip(*recipes[i]);
            } catch (...) {
                errors[i] = std::current_exception();
            }
        }
    };
    // hardware_concurrency() may answer 0, which counts as 1 and gives no helpers. With 16 it is
    // capped at 8, which makes 7 helpers beside the calling thread.
    const size_t helpers = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), 8) - 1;
    std::vector<std::thread> threads;
    // Starts no more threads than there is work for: three recipes get two helpers at most, as the
    // caller takes a share too.
    for (size_t t = 0; t < helpers && t + 1 < recipes.size(); ++t) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: the ones started and this one do the rest
        }
    }
    work();
    // The threads use this function's local variables by reference, so all of them must have ended
    // before it returns or throws.
    for (std::thread& t : threads) t.join();
    // Searched in recipe order, so when several renders fail the one reported does not depend on
    // the threads' timing.
    for (const std::exception_ptr& e : errors)
        if (e) std::rethrow_exception(e);
    return clips;
}

// Turns a recipe and its finished clip into the sound object of a phase. `theme` affects nothing
// but the colours of the two icons.
SoundQuilbetPtr makeSound(const SoundRecipe& recipe, Theme theme, engine::AudioClipPtr clip) {
    auto sound = std::make_shared<SoundQuilbet>();
    sound->id = recipe.id;
    sound->sound = std::move(clip);
    sound->nameSkin = recipe.skin;
    sound->nameSkill = skillOf(recipe.category);
    sound->buyType = recipe.locked ? BuyType::ADS : BuyType::FREE;
    // The key is built from the id, so renumbering a recipe also changes the key of its unlock.
    if (recipe.locked) sound->keySave = "quilbet_unlock_" + std::to_string(recipe.id);
    sound->iconUIOn = icon(recipe.id, recipe.category, theme, true);
    sound->iconUIOff = icon(recipe.id, recipe.category, theme, false);
    setMotion(*sound, recipe.category);
    return sound;
}

// Notes on a grid: (start in sixteenths, MIDI note, length in sixteenths).
struct Note {
    // Counted from the start of the clip, so 16 is the beginning of the second bar.
    int at;
    double note;
    // Passed to the instrument as seconds. The struck instruments ignore it and ring for a time of
    // their own.
    int len;
};

void notes(Buffer& b, const std::vector<Note>& list, const std::function<synth::Mono(double hz, double seconds)>& make,
           float gain, float pan) {
    // Converts the grid to time and the note to a frequency, then mixes the result in. Notes with
    // the same start sound together, which is how the recipes write chords.
    for (const Note& n : list) b.add(make(hz(n.note), n.len * kSixteenth), n.at * kSixteenth, gain, pan);
}

// Lists the sounds 101 to 114 in the order in which the phase holds them. The stage demo picks
// sounds by index, so inserting or moving an entry may change what it plays.
std::vector<SoundRecipe> normalSounds() {
    std::vector<SoundRecipe> s;
    // Beats
    s.push_back({101, "n_kick", SoundCategory::Beats, 1, false, 0.0f, [](Buffer& b, Noise&) {
                     // The kick takes no noise, so one rendering serves all four beats.
                     const auto k = synth::kick(150, 48, 0.2);
                     for (int beat = 0; beat < 4; ++beat) b.add(k, beat * kBeat, 1.0f);
                 }});
    s.push_back({102, "n_snare", SoundCategory::Beats, 1, false, 0.1f, [](Buffer& b, Noise& n) {
                     // Snare and clap are made anew for every hit, each drawing on the noise
                     // generator, so that repeated hits are not identical copies. The order of the
                     // calls therefore affects the result.
                     for (double t : {kBeat, 3 * kBeat}) {
                         b.add(synth::snare(n), t, 1.0f, 0.05f);
                         b.add(synth::clap(n), t, 0.6f, -0.1f);
                     }
                     b.add(synth::snare(n, 200, 0.05), 3 * kBeat + 3 * kSixteenth, 0.25f);
                 }});
    s.push_back({103, "n_hats", SoundCategory::Beats, 1, false, 0.35f, [](Buffer& b, Noise& n) {
                     // Odd steps, which fall between the beats, are the loud ones. On the last of
                     // them a longer hat is laid over the short one.
                     for (int i = 0; i < 8; ++i) b.add(synth::hat(n, 0.03), i * kEighth, i % 2 ? 1.0f : 0.55f);
                     b.add(synth::hat(n, 0.18), 7 * kEighth, 0.7f);
                 }});
    s.push_back({104, "n_break", SoundCategory::Beats, 2, true, 0.0f, [](Buffer& b, Noise& n) {
                     const auto k = synth::kick(140, 50, 0.16);
                     // Positions run over two bars, 0 to 31, so 16 is the first beat of the second
                     // bar.
                     for (int at : {0, 6, 10, 16, 22, 26, 27}) b.add(k, at * kSixteenth, 1.0f);
                     for (int at : {4, 12, 20, 28}) b.add(synth::snare(n), at * kSixteenth, 0.9f);
                     for (int at : {7, 15, 23}) b.add(synth::snare(n, 210, 0.04), at * kSixteenth, 0.25f);
                     for (int i = 0; i < 32; ++i) b.add(synth::hat(n, 0.02), i * kSixteenth, i % 4 == 2 ? 0.5f : 0.25f, 0.3f);
                     // A closing fill on the last three sixteenths, 29 to 31: its pitch arguments
                     // step down from 220 and 110 to 140 and 70 while the hits move across from
                     // pan -0.3 to 0.3.
                     for (int i = 0; i < 3; ++i)
                         b.add(synth::kick(220 - 40 * i, 110 - 20 * i, 0.12), (29 + i) * kSixteenth, 0.6f, -0.3f + 0.3f * i);
                 }});
    // Bass
    s.push_back({105, "n_bass", SoundCategory::Bass, 2, false, 0.0f, [](Buffer& b, Noise&) {
                     const Envelope env{0.004, 0.12, 0.5, 0.05};
                     notes(b, {{0, 36, 2}, {3, 36, 1}, {6, 36, 2}, {10, 43, 2}, {12, 40, 3},
                               {16, 33, 2}, {19, 33, 1}, {22, 33, 2}, {26, 40, 2}, {28, 43, 3}},
                           [&](double f, double d) { return synth::tone(f, d, Wave::Saw, env, 7); }, 1.0f, 0.0f);
                 }});
    s.push_back({106, "n_sub", SoundCategory::Bass, 2, true, 0.0f, [](Buffer& b, Noise&) {
                     const Envelope env{0.02, 0.3, 0.8, 0.15};
                     notes(b, {{0, 24, 14}, {16, 21, 14}},
                           [&](double f, double d) { return synth::tone(f, d, Wave::Triangle, env, 5, 0.5, 0.004); }, 1.0f, 0.0f);
                 }});
    // Melody
    s.push_back({107, "n_lead", SoundCategory::Melody, 2, false, -0.2f, [](Buffer& b, Noise&) {
                     const Envelope env{0.005, 0.08, 0.4, 0.08};
                     std::vector<Note> line;
                     const double up[] = {72, 76, 79, 84, 79, 76, 79, 76};
                     const double down[] = {69, 72, 76, 81, 76, 72, 76, 79};
                     // Eight notes two sixteenths apart fill one bar, each held for one sixteenth;
                     // the second loop adds 16 to land in the second bar.
                     for (int i = 0; i < 8; ++i) line.push_back({i * 2, up[i], 1});
                     for (int i = 0; i < 8; ++i) line.push_back({16 + i * 2, down[i], 1});
                     notes(b, line, [&](double f, double d) { return synth::tone(f, d, Wave::Square, env, 9); }, 0.8f, -0.2f);
                 }});
    s.push_back({108, "n_chords", SoundCategory::Melody, 2, false, 0.0f, [](Buffer& b, Noise&) {
                     const Envelope env{0.25, 0.4, 0.7, 0.25};
                     auto pad = [&](double f, double d) { return synth::tone(f, d, Wave::Saw, env, 6, 4.0, 0.003); };
                     // Two chords of three notes: C major (60, 64, 67) in the first bar and A
                     // minor (57, 60, 64) in the second. Each is held for 14 of 16 sixteenths,
                     // leaving a little room before the next.
                     notes(b, {{0, 60, 14}, {0, 64, 14}, {0, 67, 14}, {16, 57, 14}, {16, 60, 14}, {16, 64, 14}}, pad, 0.6f, 0.0f);
                     // Follows the notes because an echo repeats what the buffer already holds.
                     b.echo(0.375, 0.3f, 2);
                 }});
    s.push_back({109, "n_bells", SoundCategory::Melody, 1, false, 0.3f, [](Buffer& b, Noise&) {
                     // The second parameter is there to fit notes(). The uneven frequency ratios,
                     // such as 2.76 and 5.4, give the metallic ring; the pluck below uses
                     // whole-number ratios and sounds like a string.
                     auto bell = [](double f, double) {
                         return synth::struck(f, {1.0, 2.76, 5.4, 8.93}, {1.0, 0.45, 0.25, 0.1}, 0.6, 1.2);
                     };
                     notes(b, {{0, 88, 1}, {6, 91, 1}, {8, 96, 1}, {12, 91, 1}, {14, 88, 1}}, bell, 0.8f, 0.3f);
                 }});
    s.push_back({110, "n_pluck", SoundCategory::Melody, 2, true, 0.25f, [](Buffer& b, Noise&) {
                     auto pluck = [](double f, double) {
                         return synth::struck(f, {1, 2, 3, 4, 5}, {1.0, 0.5, 0.3, 0.15, 0.08}, 0.35, 0.6);
                     };
                     notes(b, {{0, 67, 1}, {3, 72, 1}, {6, 74, 1}, {8, 76, 1}, {11, 74, 1}, {14, 72, 1},
                               {16, 69, 1}, {19, 72, 1}, {22, 76, 1}, {24, 79, 1}, {27, 76, 1}, {30, 72, 1}},
                           pluck, 0.8f, 0.25f);
                 }});
    // Effects
    s.push_back({111, "n_zap", SoundCategory::Effects, 1, false, 0.0f, [](Buffer& b, Noise&) {
                     // The two glides are half a bar apart and panned to opposite sides.
                     b.add(synth::glide(2200, 110, 0.18, 0.12), 3 * kEighth, 1.0f, -0.6f);
                     b.add(synth::glide(2600, 150, 0.18, 0.12), 7 * kEighth, 1.0f, 0.6f);
                 }});
    s.push_back({112, "n_riser", SoundCategory::Effects, 2, false, 0.0f, [](Buffer& b, Noise& n) {
                     // Two sweeps with different noise and slightly different ranges, one to each
                     // side, sound wide where a single one would sit in the middle.
                     b.add(synth::sweep(n, 3.7, 300, 7000, 3.0, {3.4, 0.1, 1.0, 0.2}), 0.0, 1.0f, -0.3f);
                     b.add(synth::sweep(n, 3.7, 400, 9000, 3.0, {3.4, 0.1, 1.0, 0.2}), 0.0, 1.0f, 0.3f);
                 }});
    // Voices
    s.push_back({113, "n_ooh", SoundCategory::Voices, 2, false, -0.1f, [](Buffer& b, Noise&) {
                     const Envelope env{0.3, 0.3, 0.8, 0.25};
                     auto ooh = [&](double f, double d) { return synth::vowel(f, d, Vowel::O, env, 0.012); };
                     notes(b, {{0, 60, 14}, {0, 67, 14}, {16, 57, 14}, {16, 64, 14}}, ooh, 0.7f, -0.1f);
                 }});
    s.push_back({114, "n_hey", SoundCategory::Voices, 1, true, 0.15f, [](Buffer& b, Noise& n) {
                     const Envelope env{0.01, 0.08, 0.6, 0.06};
                     for (double t : {3 * kEighth, 7 * kEighth}) {
                         // The breath of noise lasts 0.03 s and starts 0.03 s before t, so it ends
                         // just where the vowel begins. The first t is three eighths into the
                         // clip, so the start cannot be negative.
                         b.add(synth::sweep(n, 0.03, 1800, 1800, 1.5, {0.005, 0.01, 1.0, 0.02}), t - 0.03, 0.5f);
                         b.add(synth::vowel(hz(69), 0.16, Vowel::E, env, 0.0), t, 1.0f, 0.15f);
                     }
                 }});
    return s;
}

// Lists the sounds 201 to 214, with the same category and lock at each position as the normal list
// has, apart from the different instruments.
std::vector<SoundRecipe> horrorSounds() {
    std::vector<SoundRecipe> s;
    // Beats
    s.push_back({201, "h_heart", SoundCategory::Beats, 1, false, 0.0f, [](Buffer& b, Noise&) {
                     const auto lub = synth::kick(95, 38, 0.2), dub = synth::kick(80, 35, 0.16);
                     // A heartbeat twice a bar: the second, softer thump follows the first by a
                     // fixed 0.18 s and not by a step of the grid.
                     for (double t : {0.0, 2 * kBeat}) {
                         b.add(lub, t, 1.0f);
                         b.add(dub, t + 0.18, 0.7f);
                     }
                 }});
    s.push_back({202, "h_clank", SoundCategory::Beats, 1, false, -0.2f, [](Buffer& b, Noise& n) {
                     // The metal strike is rendered once and reused; the snare below it draws
                     // fresh noise for each hit.
                     const auto metal = synth::struck(310, {1.0, 1.48, 2.27, 3.1, 4.4}, {1.0, 0.7, 0.5, 0.35, 0.2}, 0.25, 0.7);
                     for (double t : {kBeat, 3 * kBeat}) {
                         b.add(metal, t, 1.0f, -0.2f);
                         b.add(synth::snare(n, 150, 0.08), t, 0.5f);
                     }
                     b.echo(0.375, 0.35f, 2);
                 }});
    s.push_back({203, "h_clock", SoundCategory::Beats, 1, false, 0.4f, [](Buffer& b, Noise&) {
                     for (int i = 0; i < 8; ++i)
                         b.add(synth::struck(i % 2 ? 1800 : 2500, {1.0, 2.1}, {1.0, 0.3}, 0.012, 0.06), i * kEighth, 1.0f,
                               i % 2 ? 0.4f : -0.4f);
                 }});
    s.push_back({204, "h_toms", SoundCategory::Beats, 2, true, 0.0f, [](Buffer& b, Noise&) {
                     // Counts hits, not grid positions: pitch arguments and pan repeat every three
                     // hits, with 190, 170 and 150 placed at -0.4, 0 and 0.4.
                     int i = 0;
                     for (int at : {0, 3, 6, 12, 13, 16, 19, 22, 26, 28, 29, 30}) {
                         b.add(synth::kick(190 - 20 * (i % 3), 95 - 10 * (i % 3), 0.22), at * kSixteenth, 1.0f,
                               -0.4f + 0.4f * static_cast<float>(i % 3));
                         ++i;
                     }
                 }});
    // Bass
    s.push_back({205, "h_drone", SoundCategory::Bass, 2, false, 0.0f, [](Buffer& b, Noise&) {
                     const Envelope env{0.6, 0.4, 0.8, 0.2};
                     auto drone = [&](double f, double d) { return synth::tone(f, d, Wave::Saw, env, 10, 0.3, 0.006); };
                     // A fifth above 38 would be 45; the extra 0.1 puts it slightly out of tune,
                     // so the two notes beat against each other. The second bar does the same with
                     // 34 and 41.1.
                     notes(b, {{0, 38, 14}, {0, 45.1, 14}, {16, 34, 14}, {16, 41.1, 14}}, drone, 0.7f, 0.0f);
                 }});
    s.push_back({206, "h_creep", SoundCategory::Bass, 2, true, 0.0f, [](Buffer& b, Noise&) {
                     const Envelope env{0.005, 0.15, 0.5, 0.08};
                     // A line of semitone steps, 38 39 38 37, repeated four semitones lower in the
                     // second bar as 34 35 34 33.
                     notes(b, {{0, 38, 3}, {4, 39, 3}, {8, 38, 3}, {12, 37, 3}, {16, 34, 3}, {20, 35, 3}, {24, 34, 3}, {28, 33, 3}},
                           [&](double f, double d) { return synth::tone(f, d, Wave::Square, env, 7); }, 1.0f, 0.0f);
                 }});
    // Melody
    s.push_back({207, "h_musicbox", SoundCategory::Melody, 2, false, 0.2f, [](Buffer& b, Noise&) {
                     auto box = [](double f, double) {
                         return synth::struck(f, {1.0, 3.0, 6.2}, {1.0, 0.25, 0.08}, 0.5, 0.9);
                     };
                     // The second bar repeats the first with three notes changed by a semitone: 81
                     // becomes 82 twice, and 85 becomes 84.
                     const double bar1[] = {81, 77, 74, 77, 81, 86, 85, 81};
                     const double bar2[] = {82, 77, 74, 77, 82, 86, 84, 81};
                     std::vector<Note> line;
                     for (int i = 0; i < 8; ++i) line.push_back({i * 2, bar1[i], 1});
                     for (int i = 0; i < 8; ++i) line.push_back({16 + i * 2, bar2[i], 1});
                     notes(b, line, box, 0.8f, 0.2f);
                     b.echo(0.375, 0.3f, 3);
                 }});
    s.push_back({208, "h_organ", SoundCategory::Melody, 2, false, 0.0f, [](Buffer& b, Noise&) {
                     const Envelope env{0.08, 0.2, 0.9, 0.2};
                     auto organ = [&](double f, double d) {
                         synth::Mono out = synth::tone(f, d, Wave::Sine, env);
                         const synth::Mono octave = synth::tone(f * 2, d, Wave::Sine, env);
                         const synth::Mono fifth = synth::tone(f * 3, d, Wave::Sine, env);
                         // Adds the overtones at two and three times the frequency. The loop runs
                         // over the length of `out`, so it relies on all three tones being equally
                         // long, which is why they share `d` and the envelope.
                         for (size_t i = 0; i < out.size(); ++i) out[i] += 0.5f * octave[i] + 0.3f * fifth[i];
                         return out;
                     };
                     notes(b, {{0, 50, 14}, {0, 53, 14}, {0, 57, 14}, {16, 46, 14}, {16, 50, 14}, {16, 53, 14}}, organ, 0.6f, 0.0f);
                 }});
    s.push_back({209, "h_toll", SoundCategory::Melody, 1, false, -0.3f, [](Buffer& b, Noise&) {
                     auto bell = [](double f, double) {
                         return synth::struck(f, {0.5, 1.0, 1.19, 1.56, 2.0, 2.51}, {0.6, 1.0, 0.5, 0.4, 0.3, 0.15}, 1.2, 1.9);
                     };
                     // Two strokes half a bar apart, the second five semitones lower.
                     notes(b, {{0, 62, 1}, {8, 57, 1}}, bell, 1.0f, -0.3f);
                 }});
    s.push_back({210, "h_theremin", SoundCategory::Melody, 2, true, 0.3f, [](Buffer& b, Noise&) {
                     const Envelope env{0.15, 0.2, 0.85, 0.2};
                     notes(b, {{0, 74, 6}, {8, 77, 6}, {16, 76, 6}, {24, 69, 6}},
                           [&](double f, double d) { return synth::tone(f, d, Wave::Sine, env, 1, 6.0, 0.018); }, 0.9f, 0.3f);
                 }});
    // Effects
    s.push_back({211, "h_wind", SoundCategory::Effects, 2, false, 0.0f, [](Buffer& b, Noise& n) {
                     // The first gust rises from 220 to 900 on one side; the second starts with
                     // the second bar and falls back to 260 on the other.
                     b.add(synth::sweep(n, 1.9, 220, 900, 5.0, {0.9, 0.3, 0.8, 0.1}), 0.0, 1.0f, -0.5f);
                     b.add(synth::sweep(n, 1.9, 900, 260, 5.0, {0.6, 0.3, 0.8, 0.1}), kBar, 1.0f, 0.5f);
                 }});
    s.push_back({212, "h_creak", SoundCategory::Effects, 1, false, 0.3f, [](Buffer& b, Noise&) {
                     // A door: clicks of friction that come faster and higher as it opens.
                     double t = 0.25;
                     // `progress` goes from 0 towards 1 as t runs from 0.25 to 1.35. The rate
                     // climbs from 28 to 88 clicks a second, so the gaps shrink from about 36 ms
                     // to 11 ms while the pitch rises from 700 to 1200. The sine makes the clicks
                     // loudest halfway.
                     while (t < 1.35) {
                         const double progress = (t - 0.25) / 1.1;
                         const double rate = 28.0 + 60.0 * progress;
                         b.add(synth::struck(700 + 500 * progress, {1.0, 1.7, 2.9}, {1.0, 0.5, 0.2}, 0.01, 0.04), t,
                               0.6f + 0.4f * static_cast<float>(std::sin(progress * 3.14159)), 0.3f);
                         t += 1.0 / rate;
                     }
                 }});
    // Voices
    s.push_back({213, "h_whisper", SoundCategory::Voices, 1, false, -0.4f, [](Buffer& b, Noise& n) {
                     // Each whisper is two bands of noise, the lower one 0.05 s later and softer.
                     for (double t : {kEighth, 5 * kEighth}) {
                         b.add(synth::sweep(n, 0.45, 3200, 1400, 6.0, {0.08, 0.1, 0.7, 0.15}), t, 1.0f, -0.4f);
                         b.add(synth::sweep(n, 0.45, 900, 700, 8.0, {0.1, 0.1, 0.6, 0.15}), t + 0.05, 0.6f, -0.3f);
                     }
                 }});
    s.push_back({214, "h_ghosts", SoundCategory::Voices, 2, true, 0.0f, [](Buffer& b, Noise&) {
                     const Envelope env{0.5, 0.3, 0.8, 0.3};
                     auto aah = [&](double f, double d) { return synth::vowel(f, d, Vowel::A, env, 0.02); };
                     notes(b, {{0, 62, 13}, {0, 69, 13}, {16, 62, 13}, {16, 65, 13}}, aah, 0.6f, 0.0f);
                     b.echo(0.5, 0.35f, 2);
                 }});
    return s;
}

// ---- Characters, interface sounds ---------------------------------------------------------------

StageCharacter character(const std::string& name, const std::vector<SoundRecipe>& recipes, Theme theme,
                         Color defaultColor) {
    // Starts from the common character and gives it the animations and skins that the sounds refer
    // to by name.
    auto data = StageScene::baseCharacter(name);
    data->addAnimation("Skill/Beat", 0.5)
        .addAnimation("Skill/Bass", 1.0)
        .addAnimation("Skill/Melody", 2.0)
        .addAnimation("Skill/Effect", 1.0)
        .addAnimation("Skill/Voice", 2.0);
    auto palette = std::make_shared<CharacterGraphic::Palette>();
    (*palette)["default"] = defaultColor;
    // Adds one skin and one palette colour per recipe, under the name that makeSound() puts into
    // the sound.
    for (const SoundRecipe& recipe : recipes) {
        data->addSkin(recipe.skin);
        // Each sound of a category a shade of its own.
        const Color c = categoryColor(recipe.category, theme);
        // The id modulo 4 picks a factor of 0.8, 0.9, 1.0 or 1.1: sound 101 gets 0.9 and 104 gets
        // 0.8. No category has more than four sounds and their ids are consecutive, so no factor
        // repeats within one; the limit of 1 below catches the brightened channels.
        const float shadeBy = 0.8f + 0.1f * static_cast<float>(recipe.id % 4);
        (*palette)[recipe.skin] = Color(std::min(1.0f, c.r * shadeBy), std::min(1.0f, c.g * shadeBy),
                                      std::min(1.0f, c.b * shadeBy), 1.0f);
    }
    return {data, palette};
}

// The buffer is exactly as long as the strike, 0.06 s, so the click carries no silence after it.
engine::AudioClipPtr clickSound() {
    Buffer b(0.06);
    b.add(synth::struck(1500, {1.0, 2.0}, {1.0, 0.3}, 0.012, 0.06), 0.0, 1.0f);
    b.normalise(0.4f);
    return b.toClip("click");
}

engine::AudioClipPtr homeMusic() {
    // Two bars of 32 sixteenths: the last melody note starts at 24 and its 8 sixteenths reach the
    // end.
    Buffer b(2 * kBar);
    auto bell = [](double f, double) { return synth::struck(f, {1.0, 2.0, 3.0}, {1.0, 0.3, 0.1}, 0.5, 0.9); };
    notes(b, {{0, 76, 2}, {2, 76, 2}, {4, 76, 4}, {8, 76, 2}, {10, 76, 2}, {12, 76, 4},
              {16, 76, 2}, {18, 79, 2}, {20, 72, 3}, {23, 74, 1}, {24, 76, 8}},
          bell, 0.8f, 0.0f);
    // The bass enters every half bar, at 0, 8, 16 and 24, alternating between 48 and 43.
    const Envelope env{0.01, 0.2, 0.5, 0.1};
    notes(b, {{0, 48, 3}, {8, 43, 3}, {16, 48, 3}, {24, 43, 3}},
          [&](double f, double d) { return synth::tone(f, d, Wave::Triangle, env, 5); }, 0.6f, 0.0f);
    // Normalised after both parts are in, so the gains 0.8 and 0.6 set their balance and this call
    // sets the level.
    b.normalise(0.3f);
    return b.toClip("noel");
}

QuilbetSOPtr makePhase(int id, Theme theme, std::string name, const std::vector<SoundRecipe>& recipes,
                       const std::vector<engine::AudioClipPtr>& clips, Color color) {
    // `clips` must hold the clip of recipes[i] at position i and be at least as long, as the two
    // are paired by index alone.
    auto phase = std::make_shared<QuilbetSO>();
    phase->id = id;
    phase->theme = theme;
    phase->nameQuil = std::move(name);
    phase->icon = engine::Sprite::solid("phase_icon_" + std::to_string(id), 160, 160, color);
    // The background is the phase's colour at half brightness, so the icon and the stage come from
    // one `color`.
    phase->Bg = engine::Sprite::solid("phase_bg_" + std::to_string(id), 320, 200, Color(color.r * 0.5f, color.g * 0.5f, color.b * 0.5f, 1.0f));
    if (theme == Theme::HORROR) phase->sticker = engine::Sprite::solid("sticker_new", 64, 32, Color::rgba8(230, 40, 40));
    for (size_t i = 0; i < recipes.size(); ++i) phase->soundQuilbets.push_back(makeSound(recipes[i], theme, clips[i]));
    return phase;
}

}  // namespace

// Renders both phases' clips in one go, so that the threads share the work of all 28 recipes, and
// then deals them out again by position.
GameContent GameContent::make() {
    GameContent content;
    const auto normal = normalSounds();
    const auto horror = horrorSounds();
    // Holds pointers into the two recipe vectors, which must not be changed or moved while this
    // list is in use.
    std::vector<const SoundRecipe*> all;
    for (const auto* list : {&normal, &horror})
        for (const SoundRecipe& recipe : *list) all.push_back(&recipe);
    const std::vector<engine::AudioClipPtr> clips = renderClips(all);
    // The normal recipes were added first, so their clips come first: positions 0 to 13 here and
    // 14 to 27 for the horror phase.
    const std::vector<engine::AudioClipPtr> normalClips(clips.begin(), clips.begin() + static_cast<long>(normal.size()));
    const std::vector<engine::AudioClipPtr> horrorClips(clips.begin() + static_cast<long>(normal.size()), clips.end());
    content.phases.push_back(makePhase(1, Theme::NORMAL, "SUNNY BEATS", normal, normalClips, Color::rgba8(80, 170, 250)));
    content.phases.push_back(makePhase(2, Theme::HORROR, "MIDNIGHT MANOR", horror, horrorClips, Color::rgba8(120, 40, 120)));
    // Filled from the same recipes, so category() knows each sound of both phases.
    for (const auto* list : {&normal, &horror})
        for (const SoundRecipe& recipe : *list) content.categories.emplace_back(recipe.id, recipe.category);
    content.characters[themeIndex(Theme::NORMAL)] = character("Buddy", normal, Theme::NORMAL, Color::rgba8(200, 200, 210));
    content.characters[themeIndex(Theme::HORROR)] = character("Spook", horror, Theme::HORROR, Color::rgba8(150, 160, 150));
    content.skillBackgrounds[themeIndex(Theme::NORMAL)] = engine::Sprite::solid("skill_bg_normal", 150, 150, Color::rgba8(225, 235, 250));
    content.skillBackgrounds[themeIndex(Theme::HORROR)] = engine::Sprite::solid("skill_bg_horror", 150, 150, Color::rgba8(70, 50, 80));
    content.commonSound.clips.push_back(clickSound());
    content.musics.clips.push_back(homeMusic());
    return content;
}

const GameContent& GameContent::get() {
    // A local static is built on the first call, and the language makes other threads wait for it.
    // That first call pays for the whole synthesis.
    static const GameContent content = make();
    return content;
}

// The pointer is owned by the content and is null for an unknown id, so callers have to check it.
const QuilbetSO* GameContent::phase(int id) const {
    for (const auto& p : phases)
        if (p->id == id) return p.get();
    return nullptr;
}

SoundCategory GameContent::category(int soundId) const {
    for (const auto& [id, category] : categories)
        if (id == soundId) return category;
    // An unknown id is treated as an effect, so the caller cannot tell it from a real one.
    return SoundCategory::Effects;
}

StageScene::Options GameContent::stageOptions(int slotCount) const {
    // Copies the lists into the options; the phases are held by pointer, so stages built from them
    // share the same phase and sound objects.
    StageScene::Options options;
    options.slotCount = slotCount;
    options.characters = characters;
    options.skillBackgrounds = skillBackgrounds;
    options.commonSound = commonSound;
    options.musics = musics;
    options.phases = phases;
    return options;
}

namespace {
// Remembers one stage: a later addGameContent() replaces it.
std::optional<StageScene::Stage> lastStage;
engine::Weak<GameCtrl> lastRoot;  // the stage's objects live as long as its root does
}  // namespace

void registerGameResources(engine::ResourceRegistry& resources) {
    resources.registerText("cfadsplacement",
                           R"({"bn_home,bn_ingame": {"flag": 1}, "full_ingame": {"flag": 1}, "gift_skill_item": {"flag": 1}})");
}

const StageScene::Stage* sceneStage() {
    // The stage record outlives the objects it points to, so it is handed out only while the root
    // is alive. Callers such as the demo's finger ask again each frame and do not keep the
    // pointer.
    return lastStage && lastRoot.alive() ? &*lastStage : nullptr;
}

// Builds an ad card on the home screen and links it to the screen. Returns null, with nothing
// added, when the home screen has no RectTransform.
mygame::sdk::AdsNativeWrapper* addHomeNativeSlot(HomeScreen& home) {
    using engine::Color;
    using engine::RectTransform;
    using engine::uibuild::image;
    using engine::uibuild::label;
    using engine::uibuild::node;
    using engine::uibuild::stretched;
    RectTransform* homeRect = RectTransform::of(home.gameObject());
    if (!homeRect) return nullptr;
    // Below the phase buttons (they end 1080 units from the top) and above the banner at the bottom.
    RectTransform& slotRect = node("NativeSlot", *homeRect, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 250.0f}, {900.0f, 400.0f});
    engine::GameObject& slotObject = slotRect.gameObject();
    slotObject.setActive(false);  // woken with its fields set, as a scene loads it

    // The view, a direct child of the slot: a card with icon, headline, body, picture and call to action.
    RectTransform& viewRect = stretched("NativeView", slotRect);
    viewRect.gameObject().addComponent<engine::Button>();
    auto& view = viewRect.gameObject().addComponent<mygame::sdk::AdsNativeObject>();
    image(stretched("Card", viewRect), Color::rgba8(236, 239, 246));
    RectTransform& badge = node("AdBadge", viewRect, {1.0f, 1.0f}, {1.0f, 1.0f}, {-16.0f, -16.0f}, {64.0f, 36.0f});
    image(badge, Color::rgba8(250, 200, 60), false);
    label(stretched("Label", badge), "AD", 24.0f, Color::rgba8(24, 30, 56));
    RectTransform& icon = node("Icon", viewRect, {0.0f, 1.0f}, {0.0f, 1.0f}, {24.0f, -24.0f}, {120.0f, 120.0f});
    view.iconImg = &image(icon, Color::white());
    // The text starts at 168 = 24 margin + 120 icon + 24 gap and ends at 788, short of the badge,
    // whose left edge is at 900 - 16 - 64 = 820.
    RectTransform& headline = node("Headline", viewRect, {0.0f, 1.0f}, {0.0f, 1.0f}, {168.0f, -30.0f}, {620.0f, 56.0f});
    view.headlineTxt = &label(headline, "", 40.0f, Color::rgba8(24, 30, 56), engine::TextAnchor::MiddleLeft);
    RectTransform& body = node("Body", viewRect, {0.0f, 1.0f}, {0.0f, 1.0f}, {168.0f, -88.0f}, {700.0f, 72.0f});
    view.bodyTxt = &label(body, "", 26.0f, Color::rgba8(70, 80, 120), engine::TextAnchor::UpperLeft);
    view.bodyTxt->setHorizontalOverflow(engine::Text::HorizontalOverflow::Wrap);  // two lines at most
    // The picture reaches up to 24 + 212 = 236 units from the bottom of the 400-unit card, and the
    // body text down to 400 - 88 - 72 = 240, so 4 units remain between them. Making either taller
    // makes them overlap.
    RectTransform& content = node("Content", viewRect, {0.0f, 0.0f}, {0.0f, 0.0f}, {24.0f, 24.0f}, {504.0f, 212.0f});
    view.contentImg = &image(content, Color::white());
    // Its left edge is at 900 - 24 - 300 = 576, to the right of the picture, which ends at 24 +
    // 504 = 528.
    RectTransform& action = node("CallAction", viewRect, {1.0f, 0.0f}, {1.0f, 0.0f}, {-24.0f, 24.0f}, {300.0f, 96.0f});
    image(action, Color::rgba8(60, 170, 90));
    view.callActionTxt = &label(stretched("Label", action), "", 36.0f, Color::white());

    auto& slot = slotObject.addComponent<mygame::sdk::AdsNativeWrapper>();
    // The placement, the orientation and the view have to be set before the object is activated
    // below.
    slot.placement = mygame::sdk::E_PlacementNative::nt_main;
    slot.AdOrientation = mygame::sdk::MyAdNativeOrient::Horizontal;
    slot.adNativeObject = &view;
    slotObject.setActive(true);
    home.nativeSlot = &slot;
    return &slot;
}

StageScene::Stage addGameContent(int slotCount) {
    StageScene::Stage stage = StageScene::build(GameContent::get().stageOptions(slotCount));
    // A stage without a home screen is still returned, just without the ad slot.
    if (stage.homeScreen) addHomeNativeSlot(*stage.homeScreen);
    // Stored after the slot has been added. The game controller stands for the whole stage here:
    // when it goes, sceneStage() answers null.
    lastStage = stage;
    lastRoot = stage.gameCtrl;
    return stage;
}

}  // namespace app
