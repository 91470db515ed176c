/*
 * Checks how layoutText turns styled spans and a rectangle into placed glyphs: alignment,
 * wrapping, line height, and the colours and copies given to each span. Most checks go through
 * lay(), which lays out a single span, and the alignment test then reduces the result to one box
 * with bounds(). Tests that mix sizes or colours build their spans themselves. Expected widths and
 * heights come from the font's own measurements, so they do not depend on particular glyph
 * metrics.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "UiFixture.h"
#include "engine/ui/TextLayout.h"

namespace eng {
namespace {

using testing::bundledFont;

ScreenRect bounds(const TextBlock& block) {
    // Starts inside out, so the first glyph replaces both corners. A block without glyphs returns
    // this inverted rectangle.
    ScreenRect r{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const PlacedGlyph& g : block.glyphs) {
        r.min = glm::min(r.min, g.min);
        r.max = glm::max(r.max, g.max);
    }
    return r;
}

TextBlock lay(const std::string& text, const ScreenRect& rect, TextAlign align, bool wrap = true,
              float size = 40.0f) {
    TextStyle style;
    style.alignment = align;
    style.wrap = wrap;
    // The size belongs to the span, not the style, and the empty colour leaves the span with the
    // style's colour.
    return layoutText(*bundledFont(), {{text, {}, size, false}}, rect, style);
}

TEST(TextLayoutTest, AlignmentPlacesTheTextAgainstTheChosenSides) {
    const ScreenRect rect{{100, 100}, {600, 400}};
    struct Case {
        TextAlign align;
        int column, row;  // 0 left/upper, 1 centre, 2 right/lower
    };
    const Case cases[] = {
        {TextAlign::UpperLeft, 0, 0},   {TextAlign::UpperCenter, 1, 0}, {TextAlign::UpperRight, 2, 0},
        {TextAlign::MiddleLeft, 0, 1},  {TextAlign::MiddleCenter, 1, 1}, {TextAlign::MiddleRight, 2, 1},
        {TextAlign::LowerLeft, 0, 2},   {TextAlign::LowerCenter, 1, 2}, {TextAlign::LowerRight, 2, 2},
    };
    const float slack = 12.0f;  // side bearings and the distance-field margin
    for (const Case& c : cases) {
        ScreenRect ink = bounds(lay("HH", rect, c.align));
        SCOPED_TRACE(static_cast<int>(c.align));
        // Picks the edge or centre to compare on one axis. For UpperRight, column 2 compares
        // ink.max.x with 600, and row 0 compares ink.min.y with 100.
        auto side = [](int which, float lo, float mid, float hi) {
            return which == 0 ? lo : which == 1 ? mid : hi;
        };
        EXPECT_NEAR(side(c.column, ink.min.x, ink.center().x, ink.max.x),
                    side(c.column, rect.min.x, rect.center().x, rect.max.x), slack);
        EXPECT_NEAR(side(c.row, ink.min.y, ink.center().y, ink.max.y),
                    side(c.row, rect.min.y, rect.center().y, rect.max.y), slack);
    }
}

TEST(TextLayoutTest, WrapsAtSpacesOnlyWhenALineRunsOutOfRoom) {
    const Font& font = *bundledFont();
    float word = font.measure("LEVEL", 40.0f);
    // One and a half words wide: room for one word but not two. The wide rectangle below, at three
    // words, holds both and the space between them.
    ScreenRect narrow{{0, 0}, {word * 1.5f, 500}};
    EXPECT_EQ(lay("LEVEL LEVEL", narrow, TextAlign::UpperLeft).lineCount, 2);
    EXPECT_EQ(lay("LEVEL LEVEL", narrow, TextAlign::UpperLeft, false).lineCount, 1);
    ScreenRect wide{{0, 0}, {word * 3.0f, 500}};
    EXPECT_EQ(lay("LEVEL LEVEL", wide, TextAlign::UpperLeft).lineCount, 1);
    // A word longer than the line stays whole; '\n' always breaks.
    EXPECT_EQ(lay("LEVELLEVELLEVEL", narrow, TextAlign::UpperLeft).lineCount, 1);
    EXPECT_EQ(lay("A\nB", wide, TextAlign::UpperLeft).lineCount, 2);

    // Wrapped lines are centred without the space they broke at.
    TextBlock centred = lay("LEVEL LEVEL", narrow, TextAlign::UpperCenter);
    // Ten letters and no glyph for the space, so index 5 is the first letter of the second line.
    ASSERT_EQ(centred.glyphs.size(), 10u);
    // Two equal words centred alike start at the same x. Counting the space in the first line's
    // width would shift that line left by half a space.
    EXPECT_NEAR(centred.glyphs[0].min.x, centred.glyphs[5].min.x, 1e-3f);
}

TEST(TextLayoutTest, ALineIsAsTallAsItsLargestSpan) {
    const Font& font = *bundledFont();
    TextStyle style;
    style.alignment = TextAlign::UpperLeft;
    std::vector<TextSpan> mixed = {{"a", {}, 20.0f, false}, {"B", {}, 60.0f, false}};
    TextBlock block = layoutText(font, mixed, {{0, 0}, {1000, 1000}}, style);
    EXPECT_NEAR(block.size.y, font.lineHeight(60.0f), 1e-3f);
    // Both sit on one baseline: the small glyph's bottom is level with the big one's.
    ASSERT_EQ(block.glyphs.size(), 2u);
    // The margin around a glyph grows with its size, so at 60 it is three times what it is at 20.
    // Each bottom edge needs its own margin removed before the two can be compared.
    float spreadSmall = Font::kSpread * 20.0f / Font::kBakeSize;
    float spreadBig = Font::kSpread * 60.0f / Font::kBakeSize;
    EXPECT_NEAR(block.glyphs[0].max.y - spreadSmall, block.glyphs[1].max.y - spreadBig, 1.5f);
}

TEST(TextLayoutTest, SpanColoursKeepTheLabelsFadeAndBoldDrawsTwice) {
    TextStyle style;
    style.color = {1, 1, 1, 0.5f};
    // The first span brings its own opaque red and the second takes the style's white. The style's
    // alpha of 0.5 multiplies into both, so the red is expected at 1 * 0.5.
    std::vector<TextSpan> spans = {{"a", glm::vec4(1, 0, 0, 1), 30.0f, false}, {"b", {}, 30.0f, true}};
    TextBlock block = layoutText(*bundledFont(), spans, {{0, 0}, {500, 100}}, style);
    // One glyph for "a" and two for the bold "b", whose second copy is placed slightly to the
    // right.
    ASSERT_EQ(block.glyphs.size(), 3u);
    EXPECT_EQ(block.glyphs[0].color, glm::vec4(1, 0, 0, 0.5f));
    EXPECT_EQ(block.glyphs[1].color, glm::vec4(1, 1, 1, 0.5f));
    EXPECT_GT(block.glyphs[2].min.x, block.glyphs[1].min.x);
}

}  // namespace
}  // namespace eng
