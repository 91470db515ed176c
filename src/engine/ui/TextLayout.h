// TextLayout: spans of text placed as glyph quads inside a rectangle: word wrap, line breaks,
// alignment, mixed sizes on one line (lines as tall as their largest glyphs), faux bold.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/RichMarkup.h"
#include "engine/ui/ScreenRect.h"
#include "engine/ui/Text.h"

namespace eng {

class Font;

struct PlacedGlyph {
    glm::vec2 min, max;
    glm::vec2 uvMin, uvMax;
    glm::vec4 color;
    char32_t codepoint = 0;
    float size = 0.0f;  // em height in pixels
};

struct TextBlock {
    std::vector<PlacedGlyph> glyphs;
    int lineCount = 0;
    glm::vec2 size{0.0f};  // of the laid-out lines, in pixels
};

struct TextStyle {
    TextAlign alignment = TextAlign::MiddleCenter;
    bool wrap = true;
    float pixelScale = 1.0f;     // pixels per canvas unit
    glm::vec4 color{1.0f};       // for spans without a colour of their own; its alpha fades all
};

TextBlock layoutText(const Font& font, const std::vector<TextSpan>& spans, const ScreenRect& rect,
                     const TextStyle& style);

}  // namespace eng
