// Text: a label drawn with a distance-field font inside its rectangle. Words wrap at spaces when
// a line runs out of room; '\n' breaks a line.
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

    // Rich labels read <color>, <b> and <size> tags in their text.
    virtual bool rich() const { return false; }

protected:
    std::string text_;
};

}  // namespace eng
