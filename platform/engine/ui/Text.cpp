/*
 * Breaks a string into lines, measures it for layout and draws it glyph by glyph. The same line
 * breaking feeds both the preferred height and the painting, so the measured and the drawn rows
 * agree when the width is the same. Sizes derive from the font size: one font pixel is a fixed
 * share of it, and a line's height is the font size times the line spacing. The setters here
 * report a change because layout depends on these values, and they keep the old value when the new
 * one is refused.
 */
#include "platform/engine/ui/Text.h"
#include "platform/engine/SceneChanges.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/engine/Log.h"
#include "platform/engine/ui/BitmapFont.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UIPainter.h"

namespace engine {

namespace {
float unitOf(float fontSize) { return fontSize * BitmapFont::kPixelsPerSize; }

// Width of n characters: the advance of each but the last, which ends at its glyph.
float widthOf(size_t n, float unit) {
    // Zero must leave early: n - 1 is unsigned and would wrap to a huge count.
    if (n == 0) return 0.0f;
    return unit * static_cast<float>((n - 1) * BitmapFont::kAdvance + BitmapFont::kGlyphWidth);
}
}  // namespace

std::unique_ptr<Component> Text::clone() const {
    auto copy = std::make_unique<Text>();
    // The base class copies its own part; the fields below are set directly, without the setters'
    // checks and change reports. A new setting needs a line here, or clones fall back to its
    // default.
    copyGraphicTo(*copy);
    copy->text_ = text_;
    copy->fontSize_ = fontSize_;
    copy->lineSpacing_ = lineSpacing_;
    copy->alignment_ = alignment_;
    copy->horizontalOverflow_ = horizontalOverflow_;
    copy->verticalOverflow_ = verticalOverflow_;
    return copy;
}

void Text::setFontSize(float size) {
    SceneChanges::valuesChanged();  // layout reads it
    // The negated comparison also catches NaN, and the second test catches infinity.
    if (!(size > 0.0f) || !std::isfinite(size)) {
        Log::error("Text.fontSize " + std::to_string(size) + " of '" + name() + "' refused");
        return;
    }
    fontSize_ = size;
}

void Text::setLineSpacing(float spacing) {
    SceneChanges::valuesChanged();  // layout reads it
    if (!std::isfinite(spacing)) {
        Log::error("Text.lineSpacing of '" + name() + "': value not finite; refused");
        return;
    }
    lineSpacing_ = spacing;
}

// Wrapping is greedy: each word joins the current line if it fits, otherwise it starts the next
// one. Empty text still gives one empty line, and a trailing '\n' adds an empty line at the end.
std::vector<std::string> Text::lines(float width) const {
    std::vector<std::string> out;
    const float unit = unitOf(fontSize_);
    const bool wrap = horizontalOverflow_ == HorizontalOverflow::Wrap && width > 0.0f;
    // Characters that fit on one line (at least one, so a narrow rectangle still makes progress).
    size_t perLine = std::string::npos;
    if (wrap) {
        const float advance = unit * BitmapFont::kAdvance;
        // One unit is added to the width because the last glyph of a line needs no gap after it.
        perLine = static_cast<size_t>(std::max(1.0f, std::floor((width + unit) / advance)));
    }
    std::string_view rest = text_;
    while (true) {
        const size_t nl = rest.find('\n');
        std::string_view paragraph = rest.substr(0, nl);
        if (!wrap) {
            out.emplace_back(paragraph);
        } else {
            std::string line;
            size_t i = 0;
            // The bound is inclusive so that an empty paragraph, or one ending in a space, still
            // yields a final empty word; the last word sets i to size + 1, which ends the loop.
            while (i <= paragraph.size()) {
                const size_t space = paragraph.find(' ', i);
                std::string_view word = paragraph.substr(i, space == std::string_view::npos ? std::string_view::npos : space - i);
                i = space == std::string_view::npos ? paragraph.size() + 1 : space + 1;
                // Cut words that are longer than a line.
                while (word.size() > perLine) {
                    // The pending line goes out first to keep the order. With 4 characters per
                    // line, "ab cdefgh" becomes "ab", "cdef" and "gh"; the remainder stays in word
                    // and may share its line with the words that follow.
                    if (!line.empty()) {
                        out.push_back(line);
                        line.clear();
                    }
                    out.emplace_back(word.substr(0, perLine));
                    word.remove_prefix(perLine);
                }
                // The 1 is the joining space: "ab" and "cd" need 5 characters. After the cutting
                // above a word alone always fits, so the else branch is reached only with a line
                // to push.
                const size_t needed = line.empty() ? word.size() : line.size() + 1 + word.size();
                if (needed <= perLine) {
                    if (!line.empty()) line += ' ';
                    line += word;
                } else {
                    out.push_back(line);
                    line = std::string(word);
                }
            }
            out.push_back(line);
        }
        if (nl == std::string_view::npos) break;
        rest.remove_prefix(nl + 1);
    }
    return out;
}

float Text::preferredWidth() const {
    float widest = 0.0f;
    std::string_view rest = text_;
    while (true) {
        const size_t nl = rest.find('\n');
        // Without a further '\n', nl is npos and substr takes the whole remainder.
        widest = std::max(widest, widthOf(rest.substr(0, nl).size(), unitOf(fontSize_)));
        if (nl == std::string_view::npos) break;
        rest.remove_prefix(nl + 1);
    }
    return widest;
}

float Text::preferredHeight() const {
    // Depends on the rectangle's current width, so the width must be settled before this height
    // means anything.
    const size_t n = lines(rectTransform().rect().width).size();
    return static_cast<float>(n) * fontSize_ * lineSpacing_;
}

Vector2 Text::preferredSize() const { return {preferredWidth(), preferredHeight()}; }

void Text::paint(UIPainter& painter, const Rect& rect) const {
    if (text_.empty() || color().a <= 0.0f) return;
    const float unit = unitOf(fontSize_);
    const float lineHeight = fontSize_ * lineSpacing_;
    std::vector<std::string> rows = lines(rect.width);
    if (verticalOverflow_ == VerticalOverflow::Truncate && lineHeight > 0.0f) {
        // The small addition keeps rounding from losing a line that just fits: a quotient of
        // 2.99999 counts as 3. Negative heights are raised to 0 before the cast to an unsigned
        // type. A line height of 0 or below skips this step, as the spacing may be any finite
        // number.
        const size_t fit = static_cast<size_t>(std::max(0.0f, std::floor(rect.height / lineHeight + 1e-4f)));
        if (rows.size() > fit) rows.resize(fit);
    }
    if (rows.empty()) return;
    const Vector2 align = anchorFraction(alignment_);
    // The block of lines, placed in the rectangle by the alignment; the glyph sits at the top of its line.
    const float blockHeight = static_cast<float>(rows.size()) * lineHeight;
    // At align.y = 1 the block touches the top edge, at 0 the bottom edge. With a height of 100, a
    // block of 28 and 0.5, it starts 36 below the top. A block taller than the rectangle makes the
    // difference negative and spills over by the same shares.
    const float top = rect.yMax() - (rect.height - blockHeight) * (1.0f - align.y);
    const float glyphW = unit * BitmapFont::kGlyphWidth;
    const float glyphH = unit * BitmapFont::kGlyphHeight;
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string& row = rows[i];
        const float lineWidth = widthOf(row.size(), unit);
        float x = rect.x + (rect.width - lineWidth) * align.x;
        const float lineTop = top - static_cast<float>(i) * lineHeight;
        // The glyph hangs from the top of its line; the line's last font pixel is the gap to the next.
        for (char c : row) {
            painter.drawGlyph({x, lineTop - glyphH, glyphW, glyphH}, c, color());
            x += unit * BitmapFont::kAdvance;
        }
    }
}

}  // namespace engine
