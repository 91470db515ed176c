// Gradient evaluation at and between keys, out of range and with missing keys.
#include <gtest/gtest.h>

#include "engine/render/Gradient.h"

namespace eng {
namespace {

TEST(GradientTest, EvaluatesBetweenKeysInAnyOrder) {
    // Keys given out of order on purpose.
    Gradient g({{1.0f, {0, 0, 1}}, {0.0f, {1, 0, 0}}, {0.5f, {0, 1, 0}}}, {{0.0f, 1.0f}, {1.0f, 0.0f}});
    struct Case {
        float t;
        glm::vec4 want;
    } cases[] = {
        {0.0f, {1, 0, 0, 1}},   {0.25f, {0.5f, 0.5f, 0, 0.75f}}, {0.5f, {0, 1, 0, 0.5f}},
        {1.0f, {0, 0, 1, 0}},   {-3.0f, {1, 0, 0, 1}},           {7.0f, {0, 0, 1, 0}},
    };
    for (const auto& c : cases) {
        glm::vec4 got = g.evaluate(c.t);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.want[i], 1e-5f) << "t=" << c.t << " channel " << i;
    }
}

TEST(GradientTest, MissingKeysMeanWhiteAndOpaqueAndOneKeyHolds) {
    EXPECT_EQ(Gradient().evaluate(0.3f), glm::vec4(1.0f));
    Gradient one({{0.7f, {0.2f, 0.4f, 0.6f}}}, {});
    EXPECT_EQ(one.evaluate(0.0f), glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(one.evaluate(1.0f), glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(Gradient::solid({0.1f, 0.2f, 0.3f, 0.4f}).evaluate(0.9f), glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
}

}  // namespace
}  // namespace eng
