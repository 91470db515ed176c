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

TEST(LetterboxTest, SurfacePointsMapIntoPicturePixels) {
    Letterbox box = Letterbox::fit({720, 1280}, {1920, 1080});
    glm::vec2 p = box.toPicture({656.0f + 304.0f, 540.0f}, {720, 1280});
    EXPECT_NEAR(p.x, 360.0f, 1e-3f);
    EXPECT_NEAR(p.y, 640.0f, 1e-3f);
    EXPECT_LT(box.toPicture({100.0f, 0.0f}, {720, 1280}).x, 0.0f) << "in the bar, outside the picture";
}

}  // namespace
}  // namespace eng
