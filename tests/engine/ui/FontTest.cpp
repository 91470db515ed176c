/*
 * Checks a font's baked distance-field atlas, its text layout and its measuring, largely through
 * relations between results instead of fixed pixel values. The tests on valid fonts share
 * bundledFont(), while the loading test feeds in a missing file and unusable bytes and expects
 * exceptions. The last test covers the UTF-8 decoder, which turns text bytes into code points and
 * substitutes U+FFFD for malformed input.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "UiFixture.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"

namespace eng {
namespace {

using testing::bundledFont;

TEST(FontTest, BakesOneChannelDistanceAtlasWithInkInsideGlyphs) {
    const Font& font = *bundledFont();
    const Image& atlas = font.atlas();
    ASSERT_EQ(atlas.channels, 1);
    EXPECT_EQ(font.texture()->width(), atlas.width);

    // The stem of an 'l' sits in the middle of its bitmap: inside the edge there.
    const Glyph& l = font.glyph('l');
    // Texture coordinates are fractions of the atlas, so the midpoint is scaled to a texel: 0.25
    // and 0.27 on an atlas 1024 wide give 0.26 * 1024, cut to 266.
    int cx = static_cast<int>((l.uvMin.x + l.uvMax.x) * 0.5f * static_cast<float>(atlas.width));
    int cy = static_cast<int>((l.uvMin.y + l.uvMax.y) * 0.5f * static_cast<float>(atlas.height));
    // Each texel is one byte: above 128 counts as inside the glyph's outline, below it as outside.
    EXPECT_GT(*atlas.at(cx, cy), 128);
    // The corner of the bitmap is outside the spread.
    int x0 = static_cast<int>(l.uvMin.x * static_cast<float>(atlas.width));
    int y0 = static_cast<int>(l.uvMin.y * static_cast<float>(atlas.height));
    EXPECT_LT(*atlas.at(x0, y0), 128);
}

TEST(FontTest, LatinOneIsBakedAndOthersFallBackToQuestionMark) {
    const Font& font = *bundledFont();
    EXPECT_TRUE(font.hasGlyph(U'é'));
    EXPECT_EQ(font.glyph(U'é').codepoint, U'é');
    EXPECT_GT(font.glyph(U'é').size.x, 0.0f);
    EXPECT_FALSE(font.hasGlyph(U'€'));
    // A missing glyph yields the one for '?' instead of an error, so only hasGlyph() tells whether
    // a character is really there.
    EXPECT_EQ(font.glyph(U'€').codepoint, U'?');
}

TEST(FontTest, LayoutPlacesGlyphsOnTheBaselineLeftToRightAndSkipsBlanks) {
    const Font& font = *bundledFont();
    // The position given is the start of the baseline, with y growing downwards. Each quad
    // includes the spread margin around the ink, scaled from kBakeSize to size 40, so the baseline
    // check takes that margin off first.
    auto quads = font.layout("A B", 40.0f, {100.0f, 200.0f});
    // The space moves the pen but makes no quad, so quad indices do not match character indices.
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].codepoint, U'A');
    EXPECT_LT(quads[0].max.x, quads[1].min.x);
    // Capitals stand on the baseline: bottoms near y = 200, tops about a cap height above.
    EXPECT_NEAR(quads[0].max.y - Font::kSpread * 40.0f / Font::kBakeSize, 200.0f, 1.5f);
    EXPECT_LT(quads[0].min.y, 200.0f - 20.0f);

    auto twoLines = font.layout("A\nA", 40.0f, {0.0f, 0.0f});
    ASSERT_EQ(twoLines.size(), 2u);
    // Both lines hold the same glyph, so its metrics cancel out and only the line step remains.
    EXPECT_NEAR(twoLines[1].min.y - twoLines[0].min.y, font.lineHeight(40.0f), 1e-3f);
    EXPECT_NEAR(twoLines[1].min.x, twoLines[0].min.x, 1e-3f);
}

TEST(FontTest, MeasureScalesWithSizeAndTakesTheWidestLine) {
    const Font& font = *bundledFont();
    float w = font.measure("Level", 20.0f);
    EXPECT_GT(w, 0.0f);
    EXPECT_NEAR(font.measure("Level", 40.0f), 2.0f * w, 1e-3f);
    EXPECT_NEAR(font.measure("ab\nLevel\nc", 20.0f), w, 1e-3f);
    EXPECT_NEAR(font.lineHeight(40.0f), 2.0f * font.lineHeight(20.0f), 1e-3f);
}

TEST(FontTest, BadFilesAreNamedInTheError) {
    try {
        Font::fromFile("/nonexistent/Missing.ttf");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Missing.ttf"), std::string::npos);
    }
    EXPECT_THROW(Font::fromMemory({1, 2, 3, 4}, "junk.ttf"), std::runtime_error);
    // Empty input is refused with the same exception type as bytes that are not a font.
    EXPECT_THROW(Font::fromMemory({}, "empty.ttf"), std::runtime_error);
}

TEST(Utf8Test, DecodesAndReplacesMalformedSequences) {
    struct Case {
        std::string text;
        std::u32string expected;
    };
    // Some literals are split because a hex escape takes in every hex digit after it: written
    // together, "\xC3A" would be a single escape.
    const Case cases[] = {
        {"Az", U"Az"},
        {"\xC3\xA9t\xC3\xA9", U"été"},
        {"\xE2\x82\xAC", U"€"},
        {"\xF0\x9F\x98\x80!", U"\U0001F600!"},
        {"\xC3", U"\uFFFD"},           // cut short at the end
        {"\xC3" "A", U"\uFFFD" "A"},   // continuation missing: the next byte is kept
        {"\xFF" "b", U"\uFFFD" "b"},
    };
    for (const Case& c : cases) {
        std::u32string got;
        // nextCodepoint moves the offset forward itself, and must do so on malformed bytes too or
        // this loop would not end.
        for (std::size_t at = 0; at < c.text.size();) got += nextCodepoint(c.text, at);
        EXPECT_EQ(got, c.expected) << "input bytes: " << c.text.size();
    }
}

}  // namespace
}  // namespace eng
