// Text: a label drawn with a distance-field font inside its rectangle. Words wrap at spaces when
// a line runs out of room; '\n' breaks a line. An outline and a drop shadow, drawn under the
// glyphs, keep a label readable over ground of its own colour.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/Graphic.h"

namespace eng {

class Font;
template <class T>
class FieldTable;

enum class TextAlign {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class Text : public Graphic {
public:
    static void declareFields(FieldTable<Text>& f);

    Text() { raycastTarget = false; }

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }

    float fontSize = 32.0f;  // em height in canvas units
    TextAlign alignment = TextAlign::MiddleCenter;
    bool wrap = true;
    // Null: the UI system's default font.
    std::shared_ptr<const Font> font;
    // An outline this many canvas units wide around every glyph; none at 0. It can reach an
    // eighth of the em at the most (what the font's distance field holds).
    float outlineWidth = 0.0f;
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    // A copy of the (outlined) glyphs moved by this many canvas units (y up), under them; none at
    // (0, 0). Both colours fade with the label's own alpha.
    glm::vec2 shadowOffset{0.0f};
    glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.5f};

    // Rich labels read <color>, <b> and <size> tags in their text.
    virtual bool rich() const { return false; }

protected:
    std::string text_;
};

}  // namespace eng
