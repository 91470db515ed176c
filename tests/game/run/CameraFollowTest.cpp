// The camera rig in the pickups scene: start placement by cohort, field of view and height for
// the stack, the upper-road lift and the victory orbit.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "game/run/CameraFollow.h"
#include "game/run/Player.h"
#include "PickupFixture.h"

namespace {

using pickuptest::PickupRun;

// Runs the pickups scene for a fixed number of frames and compares the camera's final placement
// and field of view with worked-out values. Hooks change the player or the camera at an early
// frame, and the rest of the run gives the easing time to settle, so shortening a run can fail a
// test whose target is right. The orbit test instead compares two moments of one run. Positions
// are local to the rig, except in the orbit test, which uses world positions.
constexpr float kEps = 1e-3f;

eng::SceneObject& cameraOf(PickupRun& run) { return *run.scene().find("Rig/Camera"); }
game::Player& playerOf(PickupRun& run) { return *run.scene().find("Player")->getComponent<game::Player>(); }

void addCubes(PickupRun& run, int count) {
    for (int i = 0; i < count; ++i) playerOf(run).AddCube(nullptr);
}

TEST(CameraFollow, FieldOfViewTargetFollowsTheStack) {
    // Up to five cubes the target stays at 60. From six on the rows fit 52 + 2 * cubes: 6 gives
    // 64, 10 gives 72 and 16 gives 84. The step from five to six is therefore 4 degrees, not 2,
    // and the neighbouring rows pin that jump.
    const std::pair<int, float> cases[] = {{1, 60}, {4, 60}, {5, 60}, {6, 64}, {10, 72}, {16, 84}};
    for (auto [cubes, fov] : cases) EXPECT_FLOAT_EQ(game::CameraFollow::zoomTarget(cubes), fov) << cubes;
}

TEST(CameraFollow, StartPlacementAndModeByCohort) {
    struct Case {
        std::optional<std::string> cohort;
        glm::vec3 position, euler;
    };
    const Case cases[] = {{std::nullopt, {0.89f, 2.155f, -3.14f}, {15, -10, 0}},
                          {"Camera", {0.0f, 2.155f, -3.14f}, {15, 0, 0}},
                          {"CameraHeightUp", {0.5f, 2.5f, -4.0f}, {10, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cohort.value_or("none"));
        // A single frame is run, so the values are those of the start placement.
        PickupRun run(c.cohort, 1);
        run.run();
        const eng::Transform& t = cameraOf(run).transform();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(t.localPosition()[i], c.position[i], kEps);
            // Angles are compared modulo a full turn: a pitch of -10 may read back as 350, and the
            // remainder of 360 by 360 is 0.
            EXPECT_NEAR(std::remainder(t.localEulerAngles()[i] - c.euler[i], 360.0f), 0.0f, 0.01f);
        }
    }
}

TEST(CameraFollow, TheFieldOfViewEasesToTheStackHeight) {
    const std::pair<int, float> cases[] = {{2, 60}, {3, 64}, {7, 72}};  // on top of the scene's three
    // Not a structured binding: clang 14 cannot capture one in a lambda.
    for (const auto& [addedCubes, fov] : cases) {
        const int added = addedCubes;
        SCOPED_TRACE(added);
        PickupRun run(std::nullopt, 240);
        run.everyFrame([&](long long frame) {
            // The cubes arrive once, at frame 5, which leaves the rest of the 240 frames for
            // easing. Three added cubes make six in all, hence the target of 64.
            if (frame == 5) addCubes(run, added);
        });
        run.run();
        EXPECT_NEAR(cameraOf(run).getComponent<eng::Camera>()->fieldOfView, fov, 0.01f);
        // Without a cohort only the field of view answers to the stack; the height stays where it
        // started.
        EXPECT_NEAR(cameraOf(run).transform().localPosition().y, 2.155f, kEps);
    }
}

TEST(CameraFollow, HeightEasingRisesAndBacksOffAboveFourCubes) {
    struct Case {
        std::string cohort;
        int added;
        glm::vec3 expected;
    };
    // The scene places the camera at (0.5, 2.5, -4); "SuperCube" starts at x 0.89 and keeps it.
    const Case cases[] = {{"CameraHeightUp", 1, {0.5f, 2.5f, -4.0f}},
                          {"CameraHeightUp", 7, {0.5f, 3.7f, -5.2f}},
                          {"SuperCube", 0, {0.89f, 2.5f, -4.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cohort + " +" + std::to_string(c.added));
        PickupRun run(c.cohort, 400);
        run.everyFrame([&](long long frame) {
            if (frame == 5) addCubes(run, c.added);
        });
        run.run();
        const glm::vec3 p = cameraOf(run).transform().localPosition();
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], c.expected[i], 0.01f) << i;
        // These cohorts move the camera instead of zooming: ten cubes would give 72 without a
        // cohort, but here the view stays at 60.
        EXPECT_FLOAT_EQ(cameraOf(run).getComponent<eng::Camera>()->fieldOfView, 60.0f);
    }
}

TEST(CameraFollow, TheUpperRoadLiftEndsAtHeightThree) {
    PickupRun run(std::nullopt, 200);
    run.everyFrame([&](long long frame) {
        if (frame == 5) cameraOf(run).getComponent<game::CameraFollow>()->isUpperRoadLerp = true;
    });
    run.run();
    // The lift has to clear its own flag on arrival; the test only sets it.
    EXPECT_FALSE(cameraOf(run).getComponent<game::CameraFollow>()->isUpperRoadLerp);
    // The tolerance is far tighter than kEps, so the lift must land on 3 and not merely come near
    // it.
    EXPECT_NEAR(cameraOf(run).transform().localPosition().y, 3.0f, 1e-5f);
}

TEST(CameraFollow, AfterAWonRunTheCameraOrbitsAndStopsEasing) {
    PickupRun run(std::nullopt, 125);
    glm::vec3 before{0.0f};
    float fovBefore = 0.0f;
    run.everyFrame([&](long long frame) {
        if (frame == 5) playerOf(run).CamRota = true;
        if (frame == 6) {
            // Taken one frame after the orbit is switched on, so the turn is measured over frames
            // 6 to 124 of the 125.
            before = cameraOf(run).transform().position();
            addCubes(run, 7);  // would zoom out if the easing still ran
            fovBefore = cameraOf(run).getComponent<eng::Camera>()->fieldOfView;
        }
    });
    run.run();
    // The centre is read once, after the run, and serves both positions, so the radius check holds
    // only if the player stands still during the orbit.
    const glm::vec3 centre = run.scene().find("Player")->transform().position();
    const glm::vec3 after = cameraOf(run).transform().position();
    auto flat = [&](glm::vec3 p) { return glm::vec2(p.x - centre.x, p.z - centre.z); };
    EXPECT_NEAR(glm::length(flat(after)), glm::length(flat(before)), kEps);
    EXPECT_NEAR(after.y, before.y, kEps);
    // 119 frames at 30 degrees per second, turning right (clockwise seen from above).
    const float turned = glm::degrees(std::atan2(flat(after).x, flat(after).y) - std::atan2(flat(before).x, flat(before).y));
    // The expected turn is 119 * 0.5 = 59.5 degrees. Since atan2 takes x before z, the angle grows
    // from ahead towards the right, and the remainder removes a jump of 360 where it wraps.
    EXPECT_NEAR(std::remainder(turned, 360.0f), 30.0f * 119.0f / 60.0f, 0.1f);
    EXPECT_FLOAT_EQ(cameraOf(run).getComponent<eng::Camera>()->fieldOfView, fovBefore);
}

}  // namespace
