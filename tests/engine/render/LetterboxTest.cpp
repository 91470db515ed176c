// Fitting a portrait picture into surfaces of other shapes, and mapping points back.
#include <gtest/gtest.h>

#include "engine/render/Letterbox.h"

namespace eng {
namespace {

TEST(LetterboxTest, FitsCentredAtTheLargestSizeThatKeepsTheAspect) {
    struct Case {
        glm::ivec2 surface, offset, size;
    } cases[] = {
        {{720, 1280}, {0, 0}, {720, 1280}},      // exact
        {{1440, 2560}, {0, 0}, {1440, 2560}},    // high DPI: twice the pixels
        {{1920, 1080}, {656, 0}, {608, 1080}},   // landscape: bars left and right
        {{720, 2000}, {0, 360}, {720, 1280}},    // tall: bars above and below
    };
    for (const auto& c : cases) {
        Letterbox box = Letterbox::fit({720, 1280}, c.surface);
        EXPECT_EQ(box.offset, c.offset) << c.surface.x << "x" << c.surface.y;
        EXPECT_EQ(box.size, c.size) << c.surface.x << "x" << c.surface.y;
    }
    EXPECT_EQ(Letterbox::fit({720, 1280}, {0, 0}).size, glm::ivec2(0));
}

TEST(LetterboxTest, FillsSurfacesWithinTheAspectRangeAndBoxesTheOthersAtTheNearestEnd) {
    struct Case {
        glm::ivec2 surface, offset, size;
    } cases[] = {
        {{720, 1280}, {0, 0}, {720, 1280}},     // 9:16
        {{1080, 2340}, {0, 0}, {1080, 2340}},   // 19.5:9
        {{1536, 2048}, {0, 0}, {1536, 2048}},   // 3:4, the widest end itself
        {{900, 2100}, {0, 0}, {900, 2100}},     // 9:21, the tallest end itself
        {{1280, 720}, {370, 0}, {540, 720}},    // landscape: boxed at 3:4
        {{2048, 2048}, {256, 0}, {1536, 2048}}, // square: boxed at 3:4
        {{900, 2400}, {0, 150}, {900, 2100}},   // taller than 9:21: boxed at it, bars above and below
    };
    for (const auto& c : cases) {
        Letterbox box = Letterbox::fitBetween(c.surface, {9, 21}, {3, 4});
        EXPECT_EQ(box.offset, c.offset) << c.surface.x << "x" << c.surface.y;
        EXPECT_EQ(box.size, c.size) << c.surface.x << "x" << c.surface.y;
    }
}

TEST(LetterboxTest, SurfacePointsMapIntoPicturePixels) {
    Letterbox box = Letterbox::fit({720, 1280}, {1920, 1080});
    glm::vec2 p = box.toPicture({656.0f + 304.0f, 540.0f}, {720, 1280});
    EXPECT_NEAR(p.x, 360.0f, 1e-3f);
    EXPECT_NEAR(p.y, 640.0f, 1e-3f);
    EXPECT_LT(box.toPicture({100.0f, 0.0f}, {720, 1280}).x, 0.0f) << "in the bar, outside the picture";
}

}  // namespace
}  // namespace eng
