#pragma once
// The built-in font: printable ASCII in 5 x 7 font pixels, drawn by Text and the rasteriser.
//
// At font size s one font pixel is s / 8 units: a capital is 7/8 s tall, characters advance 6/8 s and
// lines 8/8 s (times the line spacing). Characters outside printable ASCII are drawn as '?'.
#include <cstdint>

namespace engine {

class BitmapFont {
public:
    static constexpr int kGlyphWidth = 5;
    static constexpr int kGlyphHeight = 7;
    static constexpr int kAdvance = 6;     // font pixels from one character to the next
    static constexpr int kLineHeight = 8;  // font pixels from one line to the next
    static constexpr float kPixelsPerSize = 1.0f / 8.0f;

    // Seven rows from the top; bit 4 is the leftmost column.
    static const uint8_t* glyph(char c);
    // Whether the glyph of `c` covers the font pixel at column `col` (0..4, from the left) and row
    // `row` (0..6, from the top); false outside the glyph.
    static bool covers(char c, int col, int row);
};

}  // namespace engine
