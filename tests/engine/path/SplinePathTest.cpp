/*
 * Checks the curve itself, without an engine: its length, the point and tangent at a distance, and
 * the distance closest to a point. Distance along the curve is the common measure, so equal steps
 * must cover equal lengths however the control points are spaced. Lines and circles are used where
 * the right answer is known from geometry, and the later tests cover too few points and repeated
 * ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/path/SplinePath.h"

namespace eng {
namespace {

constexpr float kRadius = 20.0f;

// Points on a circle of radius 20 about the origin in the ground plane, from angle 0 to
// fraction x 360 degrees, counter-clockwise seen from above.
std::vector<glm::vec3> arc(float fraction, int segments) {
    std::vector<glm::vec3> points;
    // Both ends are included, so there is one point more than there are segments. For a full
    // circle the last point falls on the first again, up to rounding.
    for (int i = 0; i <= segments; ++i) {
        float a = 2.0f * std::numbers::pi_v<float> * fraction * static_cast<float>(i) / static_cast<float>(segments);
        points.emplace_back(kRadius * std::cos(a), 0.0f, kRadius * std::sin(a));
    }
    return points;
}

TEST(SplinePathTest, StraightLineIsWalkedEvenlyWhateverThePointSpacing) {
    // The gaps are 2, 23 and 5, so a path walked by curve parameter instead of length would miss
    // the expected z values.
    SplinePath path({{0, 0, 0}, {0, 0, 2}, {0, 0, 25}, {0, 0, 30}});
    EXPECT_NEAR(path.length(), 30.0f, 1e-3f);
    for (float d : {0.0f, 1.0f, 7.5f, 15.0f, 29.0f, 30.0f}) {
        glm::vec3 p = path.pointAt(d);
        EXPECT_NEAR(p.z, d, 1e-3f) << "at " << d;
        EXPECT_NEAR(p.x, 0.0f, 1e-5f);
        glm::vec3 t = path.tangentAt(d);
        EXPECT_NEAR(t.z, 1.0f, 1e-4f) << "at " << d;
    }
    // Out-of-range distances clamp to the ends.
    EXPECT_NEAR(path.pointAt(-5.0f).z, 0.0f, 1e-5f);
    // Past the end the path gives its last point and does not run on along the tangent.
    EXPECT_NEAR(path.pointAt(100.0f).z, 30.0f, 1e-5f);
}

struct ArcCase {
    const char* name;
    float fraction;
    int segments;
    CurveKind kind;
};

class SplineArcTest : public ::testing::TestWithParam<ArcCase> {};

TEST_P(SplineArcTest, CircleOfPointsHasCircleLengthShapeAndTangent) {
    const ArcCase c = GetParam();
    SplinePath path(arc(c.fraction, c.segments), c.kind);
    // A quarter of the circle, for example, is about 31.4 long, and the length may be off by 1
    // percent of that.
    const float expected = 2.0f * std::numbers::pi_v<float> * kRadius * c.fraction;
    EXPECT_NEAR(path.length(), expected, expected * 0.01f);
    // An open path leaves its end points heading at the neighbour point, so on the end stretches
    // the tangent may lean by up to half the angle between points.
    const float step = 2.0f * std::numbers::pi_v<float> * c.fraction / static_cast<float>(c.segments);
    // The points are evenly spaced, so the length divided by the number of segments is the length
    // of one stretch.
    const float endStretch = path.length() / static_cast<float>(c.segments);
    // The 41 samples include both ends of the path.
    for (int i = 0; i <= 40; ++i) {
        float d = path.length() * static_cast<float>(i) / 40.0f;
        glm::vec3 p = path.pointAt(d);
        EXPECT_NEAR(glm::length(p), kRadius, kRadius * 0.01f) << "at " << d;
        // Counter-clockwise travel: the tangent is the radius turned a quarter.
        glm::vec3 expectedTangent = glm::normalize(glm::vec3(-p.z, 0.0f, p.x));
        bool nearEnd = d < endStretch || d > path.length() - endStretch;
        // The points lie 15 degrees apart in each of the cases below, so near an end the tangent
        // may lean by 7.5 degrees, which allows a dot product down to about 0.990. Elsewhere 0.999
        // is demanded, a lean of about 2.6 degrees.
        float least = nearEnd ? std::cos(step / 2.0f) - 1e-3f : 0.999f;
        EXPECT_GT(glm::dot(path.tangentAt(d), expectedTangent), least) << "at " << d;
    }
}

// The name in each case becomes the end of the test's name, so it has to be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Arcs, SplineArcTest,
                         ::testing::Values(ArcCase{"QuarterCentripetal", 0.25f, 6, CurveKind::Centripetal},
                                           ArcCase{"HalfCentripetal", 0.5f, 12, CurveKind::Centripetal},
                                           ArcCase{"FullCentripetal", 1.0f, 24, CurveKind::Centripetal},
                                           ArcCase{"FullUniform", 1.0f, 24, CurveKind::Uniform}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(SplinePathTest, EqualDistancesAreEqualLengthsOfCurve) {
    // Bunched and sparse points: the parameter runs unevenly, the distance must not.
    SplinePath path({{0, 0, 0}, {1, 0, 1}, {1.5f, 0, 1.2f}, {10, 0, 8}, {12, 0, 20}});
    const int steps = 200;
    const float step = path.length() / steps;
    for (int i = 0; i < steps; ++i) {
        float from = step * static_cast<float>(i);
        // The straight distance between two points is never longer than the curve between them.
        // With 200 steps the bend within one step is small, so the two must agree to 1 percent.
        float chord = glm::distance(path.pointAt(from), path.pointAt(from + step));
        EXPECT_NEAR(chord, step, step * 0.01f) << "step " << i;
    }
}

TEST(SplinePathTest, CurvePassesThroughEveryControlPoint) {
    std::vector<glm::vec3> points{{0, 0, 0}, {3, 1, 4}, {-2, 0, 9}, {5, 2, 12}};
    SplinePath path(points);
    for (const glm::vec3& p : points) {
        // The point is turned into a distance and back again. That can return to the same place
        // only if the curve goes through the point and closestDistance() finds the spot.
        float d = path.closestDistance(p);
        EXPECT_LT(glm::distance(path.pointAt(d), p), 1e-3f);
    }
}

TEST(SplinePathTest, ClosestDistanceFindsTheNearestStretch) {
    SplinePath path(arc(0.5f, 12));
    // Just outside the circle at 45 degrees: an eighth of the circle along.
    glm::vec3 outside = glm::vec3(std::cos(0.785398f), 0.0f, std::sin(0.785398f)) * (kRadius + 3.0f);
    // Pi times 20 divided by 4 is about 15.7, the length of 45 degrees of arc. The point outside
    // lies on the same ray from the centre, so its nearest place on the curve is there.
    float quarterTurn = std::numbers::pi_v<float> * kRadius / 4.0f;
    EXPECT_NEAR(path.closestDistance(outside), quarterTurn, 0.05f);
    // Beyond the start, the start itself.
    EXPECT_NEAR(path.closestDistance({kRadius + 5.0f, 0.0f, -10.0f}), 0.0f, 0.05f);
}

TEST(SplinePathTest, TooFewDistinctPointsMakeAnEmptyPathThatStaysPut) {
    // Holds the points given and the place where the path must stay for whatever distance is
    // asked.
    struct Case {
        const char* what;
        std::vector<glm::vec3> points;
        glm::vec3 stays;
    };
    const Case cases[] = {
        {"no points", {}, {0, 0, 0}},
        {"one point", {{1, 2, 3}}, {1, 2, 3}},
        {"one point repeated", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        // A repeated point counts once, so three equal points are the same as one: no length, and
        // that point as the answer. With no points at all the answer is the origin.
        SplinePath path(c.points);
        EXPECT_TRUE(path.empty()) << c.what;
        EXPECT_EQ(path.length(), 0.0f) << c.what;
        EXPECT_EQ(path.pointAt(5.0f), c.stays) << c.what;
        // An empty path has no direction of its own and gives +z, so callers still get a vector of
        // length 1.
        EXPECT_EQ(path.tangentAt(5.0f), glm::vec3(0, 0, 1)) << c.what;
        EXPECT_EQ(path.closestDistance({9, 9, 9}), 0.0f) << c.what;
    }
}

TEST(SplinePathTest, RepeatedPointsInsideAPathAreHarmless) {
    SplinePath path({{0, 0, 0}, {0, 0, 5}, {0, 0, 5}, {5, 0, 10}});
    // Of the four points given three are kept, because the repeated one is dropped.
    EXPECT_EQ(path.points().size(), 3u);
    for (int i = 0; i <= 10; ++i) {
        float d = path.length() * static_cast<float>(i) / 10.0f;
        glm::vec3 p = path.pointAt(d), t = path.tangentAt(d);
        // A stretch of no length has no direction, and dividing by its length would give NaN. The
        // samples run over the whole path, so they pass the place where the point was repeated.
        EXPECT_FALSE(std::isnan(p.x) || std::isnan(t.x)) << "at " << d;
        EXPECT_NEAR(glm::length(t), 1.0f, 1e-4f);
    }
}

}  // namespace
}  // namespace eng
