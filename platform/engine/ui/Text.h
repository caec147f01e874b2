#pragma once
// Text: a string drawn in the built-in bitmap font (see BitmapFont) inside its rectangle, aligned by
// its anchor. Lines break at '\n' and, with wrapping on, between words (a word longer than the line is
// cut). Lines that do not fit the height are dropped unless vertical overflow is allowed.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/SceneChanges.h"

namespace engine {

class Text : public Graphic {
public:
    enum class HorizontalOverflow { Wrap, Overflow };
    enum class VerticalOverflow { Truncate, Overflow };

    const std::string& text() const { return text_; }
    void setText(std::string text) {
        if (text != text_) SceneChanges::valuesChanged();  // its preferred size
        text_ = std::move(text);
    }
    // The line height in units; 0 or below, or not finite, is refused with a log line.
    float fontSize() const { return fontSize_; }
    void setFontSize(float size);
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float spacing);
    TextAnchor alignment() const { return alignment_; }
    void setAlignment(TextAnchor anchor) { alignment_ = anchor; }
    HorizontalOverflow horizontalOverflow() const { return horizontalOverflow_; }
    void setHorizontalOverflow(HorizontalOverflow value) { horizontalOverflow_ = value; }
    VerticalOverflow verticalOverflow() const { return verticalOverflow_; }
    void setVerticalOverflow(VerticalOverflow value) { verticalOverflow_ = value; }

    // The lines as drawn in a rectangle `width` units wide (a width of 0 or below: no wrapping).
    std::vector<std::string> lines(float width) const;
    // The unwrapped size of the text.
    float preferredWidth() const;
    // The height of the text wrapped to the current width.
    float preferredHeight() const;

    void paint(UIPainter& painter, const Rect& rect) const override;
    Vector2 preferredSize() const override;

    // The string, the colour and every layout setting.
    std::unique_ptr<Component> clone() const override;

private:
    std::string text_;
    float fontSize_ = 14.0f;
    float lineSpacing_ = 1.0f;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    HorizontalOverflow horizontalOverflow_ = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow_ = VerticalOverflow::Truncate;
};

}  // namespace engine
