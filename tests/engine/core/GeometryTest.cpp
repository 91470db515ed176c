#include <gtest/gtest.h>

#include "engine/core/Geometry.h"

namespace eng {
namespace {

TEST(GeometryTest, RayMeetsAPlaneOnlyInFrontOfItsOrigin) {
    // The drag plane faces the camera: normal (0, 0, -1) through a point 5 units ahead.
    Plane plane = Plane::through({0, 0, -1}, {0, 0, 5});
    struct Case {
        Ray ray;
        bool hits;
        float enter;
    };
    const Case cases[] = {
        {{{0, 0, 0}, {0, 0, 1}}, true, 5.0f},
        {{{1, 2, 0}, glm::normalize(glm::vec3(0, 0.6f, 0.8f))}, true, 6.25f},
        {{{0, 0, 0}, {0, 0, -1}}, false, 0.0f},  // looking away
        {{{0, 0, 0}, {1, 0, 0}}, false, 0.0f},   // parallel
        {{{0, 0, 9}, {0, 0, 1}}, false, 0.0f},   // the plane is behind
    };
    for (const auto& c : cases) {
        float enter = -1.0f;
        EXPECT_EQ(plane.raycast(c.ray, enter), c.hits);
        if (c.hits) {
            EXPECT_NEAR(enter, c.enter, 1e-4f);
            EXPECT_NEAR(c.ray.pointAt(enter).z, 5.0f, 1e-4f);
        }
    }
}

}  // namespace
}  // namespace eng
