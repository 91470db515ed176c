// The stack: cubes added on top, walls taking the cubes that hit them, and the remaining cubes and
// the character dropping onto what is left while the column runs on.
#include <gtest/gtest.h>

#include <cmath>

#include "PlayerFixture.h"

namespace runtest {
namespace {

// Each test builds its own RunScene and reads the outcome from the children of Cubes, the
// character's local height, the follower and the log. Tests about motion place their walls first,
// call startRun, then let frames pass, while tests of the player's own methods call them directly.
// Cubes sit 0.2 apart starting from 0, and the character stands 0.1 above the top cube's position,
// so n cubes put it at 0.2 * n - 0.1.
constexpr float kWallZ = 3.0f;

TEST(StackTest, WallOfThreePiecesTakesThreeCubesOfFive) {
    RunScene run;
    for (int k = 0; k < 3; ++k) run.wallPiece(k, kWallZ);
    run.startRun();
    run.seconds(2.5f);

    ASSERT_EQ(run.stackHeight(), 2u);
    EXPECT_TRUE(run.ui->isGameStart);
    EXPECT_TRUE(run.follower->follow);
    EXPECT_EQ(run.logCount("SetFinishSettings"), 0);
    EXPECT_EQ(run.player->cubesCount, 5) << "cubesCount is the height as last counted";
    // Which cubes the pieces take depends on the order of the hits; how many does not.
    // Settled on the ground and on each other, riding with the column, without bounce.
    for (std::size_t i = 0; i < 2; ++i) {
        // The first child is the top cube: i = 0 expects 0.2 and i = 1 expects 0. The subtraction
        // 1 - i is unsigned, so letting i reach 2 would wrap to a huge height.
        eng::Transform* cube = run.player->Cubes->transform().child(i);
        EXPECT_NEAR(cube->position().y, 0.2f * static_cast<float>(1 - i), 0.02f);
        EXPECT_NEAR(cube->localPosition().x, 0.0f, 1e-4f);
        EXPECT_NEAR(cube->localPosition().z, 0.0f, 1e-4f);
        EXPECT_LT(std::abs(cube->object().getComponent<eng::Rigidbody>()->velocity().y), 0.05f);
    }
    // Two cubes left give 0.2 * 2 - 0.1 = 0.3; the tolerance allows for the character having
    // dropped here through physics.
    EXPECT_NEAR(run.littleMan->transform().localPosition().y, 0.3f, 0.03f);
    EXPECT_GT(run.follower->transform().position().z, kWallZ + 2.0f);
}

TEST(StackTest, TakenCubesGoTwoSecondsAfterTheirWall) {
    RunScene run;
    run.wallPiece(0, kWallZ);
    run.startRun();
    float hitAt = -1.0f;
    // Steps one frame at a time so that hitAt is the time of the frame that lost the cube. The 240
    // frame limit ends the loop if no hit comes, and hitAt then stays at -1 for the assertion
    // below to catch.
    for (int frame = 0; frame < 240 && hitAt < 0.0f; ++frame) {
        run.frames(1);
        if (run.stackHeight() == 4u) hitAt = static_cast<float>(run.engine.time().time);
    }
    ASSERT_GT(hitAt, 0.0f);
    eng::Ref<eng::SceneObject> taken = run.scene().find("Cube0");
    ASSERT_TRUE(taken);
    // By now the cube has left the stack but still exists.
    EXPECT_EQ(taken->parent(), nullptr);
    // 1.8 s and then 0.4 s more put the two checks at about 1.8 and 2.2 s after the hit, on either
    // side of the two seconds.
    run.seconds(1.8f);
    EXPECT_TRUE(taken);
    run.seconds(0.4f);
    EXPECT_FALSE(taken);
}

TEST(StackTest, SingleCubeMeetingAWallFailsTheRunAtOnce) {
    RunScene run({.cubes = 1});
    run.wallPiece(0, kWallZ);
    run.startRun();
    run.seconds(1.5f);

    EXPECT_EQ(run.stackHeight(), 0u);
    // Exactly one, although frames kept running after the hit: the failure must not be reported
    // again while the stack stays empty.
    EXPECT_EQ(run.logCount("SetFinishSettings"), 1);
    EXPECT_FALSE(run.ui->isGameStart);
    EXPECT_FALSE(run.follower->follow);
    // The character never reached the wall: the column stopped short of it.
    EXPECT_LT(run.follower->transform().position().z, kWallZ);
}

TEST(StackTest, SpeedUp10XSmashesEveryPieceAndKeepsTheStack) {
    RunScene run;
    std::vector<eng::Ref<eng::SceneObject>> pieces;
    // The raw pointers are kept as Refs because a Ref tests false once its object is destroyed,
    // which is what the check after the run relies on.
    for (int k = 0; k < 3; ++k) pieces.emplace_back(run.wallPiece(k, kWallZ));
    run.player->isSpeedUp10X = true;
    run.startRun();
    run.seconds(2.0f);
    EXPECT_EQ(run.stackHeight(), 5u);
    for (const auto& piece : pieces) EXPECT_FALSE(piece);
    EXPECT_EQ(run.logCount("SetFinishSettings"), 0);
}

TEST(StackTest, AddCubeGoesOnTopAndBecomesTheFirstChild) {
    RunScene run({.cubes = 2});
    eng::SceneObject* added = run.player->AddCube(nullptr);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(run.stackHeight(), 3u);
    EXPECT_EQ(run.player->Cubes->transform().child(0), &added->transform());
    EXPECT_FLOAT_EQ(added->transform().localPosition().y, 0.4f);
    EXPECT_FLOAT_EQ(run.littleMan->transform().localPosition().y, 0.5f);
    // AddCube does not recount: the stack holds three cubes while cubesCount still has the two
    // counted at creation.
    EXPECT_EQ(run.player->cubesCount, 2);
    glm::vec3 euler = added->transform().localEulerAngles();
    // An angle of -90 may be read back as 270. Adding 90 and taking the remainder by 360 turns
    // both into 0.
    EXPECT_NEAR(std::remainder(euler.x + 90.0f, 360.0f), 0.0f, 1e-3f);
}

TEST(StackTest, AddCubeAfterTheTopWasDestroyedBuildsOnTheFirstChild) {
    RunScene run({.cubes = 3});
    eng::SceneObject* top = run.player->AddCube(nullptr);
    // Detached before it is destroyed, so it no longer counts as a child of Cubes. The pointer
    // must not be used after the frame below.
    top->transform().setParent(nullptr);
    run.scene().destroy(top);
    run.frames(1);
    // The first child is now the scene's top cube, at 0.4.
    eng::SceneObject* next = run.player->AddCube(nullptr);
    // 0.4 + 0.2 = 0.6. Building on the destroyed cube, which was itself at 0.6, would have given
    // 0.8.
    EXPECT_FLOAT_EQ(next->transform().localPosition().y, 0.6f);
}

TEST(StackTest, AddCubeOnAnEmptiedStackStartsAtTheBottom) {
    RunScene run({.cubes = 1});
    eng::SceneObject* only = &run.player->Cubes->transform().child(0)->object();
    only->transform().setParent(nullptr);
    run.scene().destroy(only);
    run.frames(1);
    eng::SceneObject* cube = run.player->AddCube(nullptr);
    ASSERT_NE(cube, nullptr);
    // With no child left to measure from, the new cube takes height 0 and not 0.2.
    EXPECT_FLOAT_EQ(cube->transform().localPosition().y, 0.0f);
}

TEST(StackTest, AddCubeReviveStaysLastAndKeepsTheScenesFirstCube) {
    RunScene run({.cubes = 1});
    eng::Transform* sceneCube = run.player->Cubes->transform().child(0);
    run.player->AddCubeRevive();
    run.player->AddCubeRevive();
    ASSERT_EQ(run.stackHeight(), 3u);
    EXPECT_EQ(run.player->Cubes->transform().child(0), sceneCube);
    // Revived cubes are appended, so here child order runs from bottom to top, 0, 0.2, 0.4, the
    // reverse of what AddCube produces.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(run.player->Cubes->transform().child(i)->localPosition().y, 0.2f * static_cast<float>(i));
    EXPECT_FLOAT_EQ(run.littleMan->transform().localPosition().y, 0.5f);
}

TEST(StackTest, CreationPlacesTheCharacterAndAssignsThePath) {
    RunScene run({.cubes = 4});
    EXPECT_EQ(run.player->cubesCount, 4);
    EXPECT_FLOAT_EQ(run.littleMan->transform().localPosition().y, 0.7f);
    EXPECT_NE(run.follower->path(), nullptr);
    // The count, the character's height and the path are checked before any frame has run; the
    // follower's speed is read after one.
    run.frames(1);
    EXPECT_FLOAT_EQ(run.follower->followSpeed, 3.0f);
    EXPECT_FALSE(run.follower->follow);
}

TEST(StackTest, EmptyStackOnTheRewardRampIsNoFailure) {
    RunScene run({.cubes = 1});
    run.startRun();
    run.player->isRewardPlaying = true;
    eng::Transform* only = run.player->Cubes->transform().child(0);
    only->setParent(nullptr);
    // Called directly, with the stack already empty and the run going. The reward flag has to be
    // set before this call, as it is what keeps an empty stack from ending the run.
    run.player->CheckCubeCounts();
    EXPECT_TRUE(run.ui->isGameStart);
    EXPECT_EQ(run.logCount("SetFinishSettings"), 0);
}

}  // namespace
}  // namespace runtest

namespace runtest {
namespace {

TEST(StackTest, HoleDestroysTheCubeAtOnce) {
    RunScene run({.cubes = 3});
    run.wallPiece(0, 3.0f, "Space");
    run.startRun();
    eng::Ref<eng::SceneObject> bottom = run.scene().find("Cube0");
    // Stops in the very frame the height changes, so the checks below see the state of that frame.
    for (int frame = 0; frame < 90 && run.stackHeight() == 3u; ++frame) run.frames(1);
    // Gone in the frame it left the stack, not two seconds later as a wall's cube.
    EXPECT_EQ(run.stackHeight(), 2u);
    EXPECT_FALSE(bottom);
    EXPECT_TRUE(run.ui->isGameStart);
}

// A loose cube carries Cube for the magnet; running it into a wall must not spend the wall.
TEST(StackTest, CubeOutsideTheStackLeavesWallsAlone) {
    RunScene run({.cubes = 1});
    eng::SceneObject* piece = run.wallPiece(0, 3.0f);
    eng::SceneObject* loose = makeStackCube(run.scene(), nullptr);
    run.scene().finishBuilding(*loose);
    loose->transform().setPosition({0.0f, 0.0f, 2.0f});
    // Kinematic, so that it moves only by the steps below and does not fall. Thirty steps of 0.05
    // carry it from z 2.0 to 3.5, right through the wall at 3.0; the run is never started, so the
    // column plays no part.
    loose->getComponent<eng::Rigidbody>()->isKinematic = true;
    for (int i = 0; i < 30; ++i) {
        loose->transform().translate({0.0f, 0.0f, 0.05f}, eng::Space::World);
        run.frames(1);
    }
    EXPECT_TRUE(piece->getComponent<eng::BoxCollider>()->enabled());
    EXPECT_EQ(run.logCount("SetFinishSettings"), 0);
}

}  // namespace
}  // namespace runtest
