// RichMarkup: rich-label text split into spans of one look each.
//
// Known tags: <color=#RRGGBB>, <color=#RRGGBBAA>, </color>, <b>, </b>, <size=N>, <size=N%>,
// </size>. Anything else between angle brackets, and a closing tag with nothing open, is text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/HexColor.h"  // parseHexColor reads the colour tags

namespace eng {

struct TextSpan {
    std::string text;
    std::optional<glm::vec4> color;  // none: the label's own colour
    float size = 0.0f;               // canvas units
    bool bold = false;
};

std::vector<TextSpan> parseRichText(std::string_view markup, float baseSize);

}  // namespace eng
