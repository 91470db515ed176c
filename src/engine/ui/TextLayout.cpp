// TextLayout: greedy word wrap, then each line aligned and placed on its baseline.
#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/render/Font.h"

namespace eng {

namespace {

// Bold glyphs are drawn twice, this fraction of the size apart.
constexpr float kBoldOffset = 0.04f;

// One character on its way from flatten to layoutText. breakLines sets x first from the start of
// its word or run of spaces, then from the start of its line.
struct Item {
    char32_t codepoint;
    float size;  // pixels
    glm::vec4 color;
    bool bold;
    float advance = 0.0f;
    float x = 0.0f;  // pen position within its line
};

struct Line {
    std::vector<Item> items;
    float width = 0.0f;
    float ascent = 0.0f;
    float height = 0.0f;
};

bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0xA0; }

// Turns spans into one run of characters with pixel sizes and final colours, so that words and
// kerning can cross span borders. Line breaks stay in as items without advance, for breakLines to
// act on.
std::vector<Item> flatten(const Font& font, const std::vector<TextSpan>& spans,
                          const TextStyle& style) {
    std::vector<Item> items;
    for (const TextSpan& span : spans) {
        glm::vec4 color = style.color;
        // A span's own colour replaces the label's red, green and blue, but its alpha is
        // multiplied, so fading the label fades coloured spans as well.
        if (span.color) color = {span.color->r, span.color->g, span.color->b, span.color->a * style.color.a};
        float px = span.size * style.pixelScale;
        // nextCodepoint moves at past the character it reads, which is why the loop has no step of
        // its own.
        for (std::size_t at = 0; at < span.text.size();) {
            Item item{nextCodepoint(span.text, at), px, color, span.bold};
            if (item.codepoint == '\t') item.codepoint = ' ';
            if (item.codepoint != '\n') {
                item.advance = font.glyph(item.codepoint).advance * font.scale(px);
                // Makes room for the second, shifted copy: 1.28 pixels at a size of 32.
                if (item.bold) item.advance += px * kBoldOffset;
            }
            items.push_back(item);
        }
    }
    return items;
}

// Words, spaces and breaks become lines no wider than maxWidth where a space allows.
std::vector<Line> breakLines(const Font& font, std::vector<Item>& items, float maxWidth, bool wrap) {
    // Starts with one line, so even empty text counts as one.
    std::vector<Line> lines(1);
    std::size_t i = 0;
    while (i < items.size()) {
        if (items[i].codepoint == '\n') {
            lines.emplace_back();
            ++i;
            continue;
        }
        // One token: a run of spaces, or a word.
        bool spaces = isSpace(items[i].codepoint);
        std::size_t end = i;
        float width = 0.0f;
        while (end < items.size() && items[end].codepoint != '\n' &&
               isSpace(items[end].codepoint) == spaces) {
            // Kerning applies within a word only, at the size of the right-hand character.
            if (end > i && !spaces)
                width += font.kerning(items[end - 1].codepoint, items[end].codepoint, items[end].size);
            items[end].x = width;
            width += items[end].advance;
            ++end;
        }
        Line* line = &lines.back();
        // A word moves down only if something already stands on the line, so one wider than the
        // box stays whole and overhangs. With a box of 100, a line of 60 plus a space of 10 and a
        // word of 40 come to 110, so the word wraps.
        if (!spaces && wrap && !line->items.empty() && line->width + width > maxWidth) {
            // Spaces at the end of a wrapped line take no room.
            while (!line->items.empty() && isSpace(line->items.back().codepoint)) {
                // The space's pen position is the width the line had before it: 60 in that case.
                line->width = line->items.back().x;
                line->items.pop_back();
            }
            lines.emplace_back();
            // Adding a line may reallocate the vector, so the old pointer must not be used again.
            line = &lines.back();
        }
        for (std::size_t k = i; k < end; ++k) {
            Item item = items[k];
            // From an offset within the token to one within the line.
            item.x += line->width;
            line->items.push_back(item);
        }
        line->width += width;
        i = end;
    }
    return lines;
}

}  // namespace

// Works in two passes: the first measures each line and sums the heights, because middle and lower
// alignment need the total before the first glyph can be placed.
TextBlock layoutText(const Font& font, const std::vector<TextSpan>& spans, const ScreenRect& rect,
                     const TextStyle& style) {
    TextBlock block;
    std::vector<Item> items = flatten(font, spans, style);
    const glm::vec2 box = rect.size();
    std::vector<Line> lines = breakLines(font, items, box.x, style.wrap);

    // An empty line is as tall as the text's first size.
    float fallbackSize = spans.empty() ? 0.0f : spans.front().size * style.pixelScale;
    for (Line& line : lines) {
        if (line.items.empty()) {
            line.ascent = font.ascent(fallbackSize);
            line.height = font.lineHeight(fallbackSize);
        }
        for (const Item& item : line.items) {
            // The largest character sets the ascent and height, so mixed sizes share one baseline
            // without running into the line above.
            line.ascent = std::max(line.ascent, font.ascent(item.size));
            line.height = std::max(line.height, font.lineHeight(item.size));
        }
        block.size.x = std::max(block.size.x, line.width);
        block.size.y += line.height;
    }
    block.lineCount = static_cast<int>(lines.size());

    int align = static_cast<int>(style.alignment);
    // Relies on the order of TextAlign, three columns to a row: MiddleRight is 5, giving column 2
    // and row 1. Reordering the enum would break this.
    int column = align % 3, row = align / 3;
    float y = rect.min.y;
    // Text taller than the box makes this negative and spills equally over the top and bottom.
    if (row == 1) y += (box.y - block.size.y) * 0.5f;
    if (row == 2) y += box.y - block.size.y;

    for (const Line& line : lines) {
        float x = rect.min.x;
        if (column == 1) x += (box.x - line.width) * 0.5f;
        if (column == 2) x += box.x - line.width;
        float baseline = y + line.ascent;
        for (const Item& item : line.items) {
            const Glyph& g = font.glyph(item.codepoint);
            // Glyphs without width, such as a space, need no quad; their advance is already in the
            // x of those that follow.
            if (g.size.x <= 0.0f) continue;
            float k = font.scale(item.size);
            glm::vec2 min = glm::vec2(x + item.x, baseline) + g.offset * k;
            PlacedGlyph placed{min, min + g.size * k, g.uvMin, g.uvMax, item.color, g.codepoint, item.size};
            block.glyphs.push_back(placed);
            if (item.bold) {
                // The faux bold copy lies to the right by the same fraction that flatten added to
                // the advance.
                glm::vec2 shift(item.size * kBoldOffset, 0.0f);
                placed.min += shift;
                placed.max += shift;
                block.glyphs.push_back(placed);
            }
        }
        y += line.height;
    }
    return block;
}

}  // namespace eng
