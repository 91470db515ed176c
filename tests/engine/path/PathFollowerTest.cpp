/*
 * Checks that a follower carries its object along a path at a given speed, turns it along the
 * curve, and stops at either end. The fixture's build() loads a scene with one path object and one
 * follower but does not connect them, so each test sets the fields it needs and then calls
 * setPath(). Movement is driven by run(), which steps the engine in frames of equal length, and
 * the results are read from the column's transform. Tests about placement alone call setDistance()
 * or setPath() and run no frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/path/Path.h"
#include "engine/path/PathFollower.h"

namespace eng {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class PathFollowerTest : public ::testing::Test {
protected:
    // A "Spline" object carrying `points` and a "Column" object with a follower, as a level has.
    void build(std::vector<glm::vec3> points, const std::function<void(SceneObject& spline)>& place = {}) {
        // The points are captured by value and the rest by reference. The pointers in the fixture
        // are filled in while the scene loads, so they are valid only after build().
        engine.setSceneBuilder([&, points](Scene& s) {
            SceneObject* spline = s.createObject("Spline");
            // The path object is placed before it gets its path, so the points are set on an
            // object that already stands where the test wants it.
            if (place) place(*spline);
            path = spline->addComponent<Path>();
            path->setPoints(points);
            column = s.createObject("Column");
            follower = column->addComponent<PathFollower>();
            s.finishBuilding(*spline);
            s.finishBuilding(*column);
        });
        engine.loadSceneNow("Level");
    }
    void run(float seconds) {
        // The time is rounded to whole frames, so one second is 60 frames and a small float error
        // in the division cannot drop one.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kDt)); i < n; ++i) engine.runFrame(kDt);
    }
    glm::vec3 position() const { return column->transform().position(); }
    glm::vec3 heading() const { return column->transform().forward(); }

    Engine engine;
    SceneObject* column = nullptr;
    Path* path = nullptr;
    PathFollower* follower = nullptr;
};

TEST_F(PathFollowerTest, ColumnRunsTheLengthAtSpeedThreeAndStopsAtTheEnd) {
    build({{0, 0, 0}, {0, 0, 10}, {0, 0, 30}});
    follower->setPath(path);
    follower->followSpeed = 3.0f;
    run(1.0f);
    EXPECT_EQ(follower->progress(), 0.0f) << "must not move before the follow flag is on";

    follower->follow = true;
    run(5.0f);
    // Five seconds at speed 3 cover 15 of the path's 30 units, which is half. The tolerance leaves
    // room for a few frames more or less.
    EXPECT_NEAR(follower->progress(), 0.5f, 0.005f);
    EXPECT_NEAR(follower->distance(), 15.0f, 0.15f);
    EXPECT_NEAR(position().z, 15.0f, 0.15f);
    EXPECT_GT(glm::dot(heading(), glm::vec3(0, 0, 1)), 0.9999f);

    // Six more seconds would reach 33, beyond the end at 30. The follower stops exactly at the end
    // and switches its own follow flag off.
    run(6.0f);
    EXPECT_EQ(follower->progress(), 1.0f);
    EXPECT_TRUE(follower->atEnd());
    EXPECT_FALSE(follower->follow);
    EXPECT_NEAR(position().z, 30.0f, 1e-3f);
}

TEST_F(PathFollowerTest, HeadingFollowsTheTangentRoundACurve) {
    // A half circle of radius 20, counter-clockwise from above.
    std::vector<glm::vec3> points;
    for (int i = 0; i <= 16; ++i) {
        float a = std::numbers::pi_v<float> * static_cast<float>(i) / 16.0f;
        points.emplace_back(20.0f * std::cos(a), 0.0f, 20.0f * std::sin(a));
    }
    build(points);
    follower->setPath(path);
    follower->followSpeed = 3.0f;
    follower->follow = true;
    // The half circle is about 62.8 long and the 20 seconds below cover 60, so the follower never
    // reaches the end within the loop.
    const float half = std::numbers::pi_v<float> * 20.0f;
    for (int second = 1; second <= 20; ++second) {
        run(1.0f);
        glm::vec3 p = position();
        EXPECT_NEAR(glm::length(p), 20.0f, 0.2f) << "after " << second << " s";
        // Turning the radius (x, z) by a quarter in the direction of travel gives (-z, x), the
        // tangent of the circle at that point.
        glm::vec3 tangent = glm::normalize(glm::vec3(-p.z, 0.0f, p.x));
        EXPECT_GT(glm::dot(heading(), tangent), 0.999f) << "after " << second << " s";
        EXPECT_NEAR(column->transform().up().y, 1.0f, 1e-4f) << "the column stays upright";
        EXPECT_NEAR(follower->progress(), 3.0f * static_cast<float>(second) / half, 0.01f);
    }
}

TEST_F(PathFollowerTest, PointsAreLocalToThePathObject) {
    build({{0, 0, 0}, {0, 0, 10}}, [](SceneObject& spline) {
        spline.transform().setPosition({5, 0, 0});
        spline.transform().setEulerAngles({0, 90, 0});  // local +z becomes world +x
    });
    follower->setPath(path);
    follower->setDistance(4.0f);
    // Four units along local +z become four along world +x, and the object's own 5 makes 9.
    EXPECT_NEAR(glm::distance(position(), glm::vec3(9, 0, 0)), 0.0f, 1e-3f);
    EXPECT_GT(glm::dot(heading(), glm::vec3(1, 0, 0)), 0.9999f);

    // Moving the path object moves the route.
    path->object().transform().setPosition({5, 2, 0});
    // The same distance is set again, and the follower must take its place from where the path
    // object stands now.
    follower->setDistance(4.0f);
    EXPECT_NEAR(glm::distance(position(), glm::vec3(9, 2, 0)), 0.0f, 1e-3f);

    path->localSpace = false;
    // With localSpace off the points are world positions, so the path object's position and turn
    // drop out and distance 4 lies at z = 4.
    follower->setDistance(4.0f);
    EXPECT_NEAR(glm::distance(position(), glm::vec3(0, 0, 4)), 0.0f, 1e-3f);

    // New points make a new route, whatever was asked of the old one.
    path->setPoints({{0, 0, 0}, {0, 3, 0}});
    // The length must come from the new points: 3, and no longer the 10 of the old route.
    EXPECT_NEAR(path->length(), 3.0f, 1e-3f);
    follower->setDistance(2.0f);
    EXPECT_NEAR(glm::distance(position(), glm::vec3(0, 2, 0)), 0.0f, 1e-3f);
}

TEST_F(PathFollowerTest, AssignmentPlacesTheObjectAtTheStartDistance) {
    build({{0, 0, 0}, {0, 0, 30}});
    // The column is first moved off the path, so the check below can pass only if assigning the
    // path places it.
    column->transform().setPosition({7, 7, 7});
    // The start distance is read when the path is assigned, so it has to be set first. Here 6 of
    // 30 gives a progress of 0.2.
    follower->startDistance = 6.0f;
    follower->setPath(path);
    EXPECT_NEAR(glm::distance(position(), glm::vec3(0, 0, 6)), 0.0f, 1e-3f);
    EXPECT_NEAR(follower->progress(), 0.2f, 1e-4f);

    // A start distance beyond the path clamps to its end.
    follower->startDistance = 99.0f;
    // Assigning the path the follower already has still places it anew.
    follower->setPath(path);
    EXPECT_EQ(follower->progress(), 1.0f);
}

TEST_F(PathFollowerTest, StandingFollowerLeavesTheTransformToOtherCode) {
    build({{0, 0, 0}, {0, 0, 30}});
    follower->setPath(path);
    follower->followSpeed = 3.0f;
    follower->follow = true;
    run(1.0f);
    follower->follow = false;
    column->transform().setPosition({0, 1, 50});  // the reward ramp moves the column itself
    run(1.0f);
    // The comparison is exact: a follower that is switched off must not write the transform at
    // all. Its own distance stays at the 3 units covered before.
    EXPECT_EQ(position(), glm::vec3(0, 1, 50));
    EXPECT_NEAR(follower->distance(), 3.0f, 0.05f);
}

TEST_F(PathFollowerTest, BackwardsStopsAtTheStart) {
    build({{0, 0, 0}, {0, 0, 30}});
    // At speed -3 the start is reached after one second, and the second one would lead to -3.
    // Progress has to stop at 0 and the follow flag go off, as at the other end.
    follower->startDistance = 3.0f;
    follower->setPath(path);
    follower->followSpeed = -3.0f;
    follower->follow = true;
    run(2.0f);
    EXPECT_EQ(follower->progress(), 0.0f);
    EXPECT_FALSE(follower->follow);
}

TEST_F(PathFollowerTest, WithoutAPathOrAfterItIsDestroyedNothingMoves) {
    build({{0, 0, 0}, {0, 0, 30}});
    // The follow flag is on with no path set, which must neither move the column nor count any
    // progress.
    follower->follow = true;
    follower->followSpeed = 3.0f;
    run(0.5f);
    EXPECT_EQ(follower->progress(), 0.0f);
    EXPECT_EQ(position(), glm::vec3(0.0f));

    follower->setPath(path);
    run(1.0f);
    engine.activeScene()->destroy(&path->object());
    // The position is taken after destroy() but before the next frame, so not even the frame that
    // removes the path may move the column. From then on the follower reports no path and holds no
    // stale pointer.
    glm::vec3 before = position();
    run(1.0f);
    EXPECT_EQ(follower->path(), nullptr);
    EXPECT_EQ(position(), before);
}

}  // namespace
}  // namespace eng
