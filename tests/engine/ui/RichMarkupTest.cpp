/*
 * Runs parseRichText over a table of markup strings with a base size of 30 and compares the spans
 * it returns field by field. The table covers nested tags, where closing one brings back the outer
 * value, and markup that cannot be applied, which stays in the text. Colours go through hex()
 * first, so a set colour and an absent one compare as plain strings.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichMarkup.h"

namespace eng {
namespace {

// Spans written compactly: text, colour hex ("" for the label's own), size, bold.
struct Expected {
    std::string text;
    std::string color;
    float size;
    bool bold;
};

std::string hex(const std::optional<glm::vec4>& c) {
    if (!c) return "";
    // A '#', eight digits and the terminator take 10 bytes, which fits as long as the components
    // lie between 0 and 1.
    char buffer[16];
    // Adding 0.5 rounds to the nearest integer, so 128 / 255 comes back as 128 (80 in hex) even if
    // the product falls just short of it.
    auto byte = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", byte(c->r), byte(c->g), byte(c->b), byte(c->a));
    return buffer;
}

TEST(RichMarkupTest, SplitsTextIntoSpansByTag) {
    struct Case {
        const char* markup;
        std::vector<Expected> spans;
    };
    // A percentage is taken of the base size, so 50% gives 15, while a plain 60 is used as it is.
    // Colours with six digits come back with alpha FF.
    const Case cases[] = {
        {"plain", {{"plain", "", 30, false}}},
        {"x<color=#FF0000>red</color>y",
         {{"x", "", 30, false}, {"red", "#FF0000FF", 30, false}, {"y", "", 30, false}}},
        {"<color=#00FF0080>half</color>", {{"half", "#00FF0080", 30, false}}},
        {"<b>bold</b> not", {{"bold", "", 30, true}, {" not", "", 30, false}}},
        {"<size=60>big</size><size=50%>small</size>", {{"big", "", 60, false}, {"small", "", 15, false}}},
        {"<color=#FF0000>a<color=#0000FF>b</color>c</color>",
         {{"a", "#FF0000FF", 30, false}, {"b", "#0000FFFF", 30, false}, {"c", "#FF0000FF", 30, false}}},
        {"<b><size=40>x</size></b>", {{"x", "", 40, true}}},
        // Shown as written: unknown tags, bad values, closings with nothing open, a lone '<'.
        {"<i>x</i>", {{"<i>x</i>", "", 30, false}}},
        {"<color=red>x", {{"<color=red>x", "", 30, false}}},
        {"<color=#12345>x", {{"<color=#12345>x", "", 30, false}}},
        {"<size=big>x", {{"<size=big>x", "", 30, false}}},
        {"x</b></color>", {{"x</b></color>", "", 30, false}}},
        {"1 < 2 <b>3</b>", {{"1 < 2 ", "", 30, false}, {"3", "", 30, true}}},
        {"a <", {{"a <", "", 30, false}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        auto spans = parseRichText(c.markup, 30.0f);
        // The counts must match before the loop indexes both lists. A mismatch ends the whole
        // test, so later cases do not run.
        ASSERT_EQ(spans.size(), c.spans.size()) << c.markup;
        for (std::size_t i = 0; i < spans.size(); ++i) {
            EXPECT_EQ(spans[i].text, c.spans[i].text) << c.markup;
            EXPECT_EQ(hex(spans[i].color), c.spans[i].color) << c.markup;
            EXPECT_FLOAT_EQ(spans[i].size, c.spans[i].size) << c.markup;
            EXPECT_EQ(spans[i].bold, c.spans[i].bold) << c.markup;
        }
    }
}

}  // namespace
}  // namespace eng
