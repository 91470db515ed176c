// Falling and the failure end: the short "Fall", the ragdoll thrown up and forward, the revive.
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "game/run/GroundChecker.h"

namespace runtest {
namespace {

TEST(FallTest, LossesWithinTheFallDoNotRestartIt) {
    RunScene run;
    run.frames(1);
    run.player->StartFalling();
    run.frames(3);
    run.player->StartFalling();
    run.frames(3);
    run.player->StartFalling();
    EXPECT_TRUE(run.player->isFalling);
    // 0.2 s from the first loss, not from the last.
    run.frames(7);
    EXPECT_FALSE(run.player->isFalling);
}

TEST(FallTest, FailureThrowsTheRagdollAndStopsTheRun) {
    RunScene run;
    run.startRun();
    run.frames(5);
    ASSERT_TRUE(run.hips->isKinematic);
    run.player->SetFinishSettings();
    EXPECT_FALSE(run.ui->isGameStart);
    EXPECT_FALSE(run.follower->follow);
    EXPECT_EQ(run.littleMan->getComponent<eng::Rigidbody>(), nullptr);
    EXPECT_FALSE(run.littleMan->getComponent<eng::BoxCollider>()->enabled());
    EXPECT_FALSE(run.player->playerAnim->enabled());
    EXPECT_FALSE(run.hips->isKinematic);
    EXPECT_TRUE(run.hips->object().getComponent<eng::BoxCollider>()->enabled());
    run.frames(2);
    EXPECT_GT(run.hips->velocity().y, 10.0f);
    EXPECT_GT(run.hips->velocity().z, 3.0f);
    EXPECT_EQ(run.logCount("SetFinishSettings"), 1);

    // A second failure in the same run is no error.
    run.player->SetFinishSettings();
    EXPECT_FALSE(run.ui->isGameStart);
}

TEST(FallTest, CharacterRunningIntoAWallFailsTheRun) {
    RunScene run({.cubes = 1});
    // Above the only cube: the character's own height.
    eng::SceneObject* piece = run.wallPiece(1, 3.0f);
    piece->transform().setPosition({0.0f, 0.3f, 3.0f});
    run.startRun();
    run.seconds(1.5f);
    EXPECT_EQ(run.logCount("SetFinishSettings"), 1);
    EXPECT_FALSE(run.follower->follow);
    EXPECT_EQ(run.stackHeight(), 1u);
}

TEST(FallTest, ReviveStandsTheCharacterUpAgain) {
    RunScene run;
    run.startRun();
    run.frames(2);
    run.player->SetFinishSettings();
    run.frames(2);
    run.player->ReviveSet();
    EXPECT_TRUE(run.ui->isGameStart);
    EXPECT_TRUE(run.follower->follow);
    EXPECT_TRUE(run.hips->isKinematic);
    EXPECT_TRUE(run.player->playerAnim->enabled());
    auto* body = run.littleMan->getComponent<eng::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->mass, 0.01f);
    EXPECT_FALSE(body->isKinematic);
    // Reviving twice keeps one body on the character.
    run.player->ReviveSet();
    EXPECT_EQ(run.littleMan->getComponents<eng::Rigidbody>().size(), 1u);
}

// The top cube is the first child; the trail belongs on the ground, under the lowest one.
TEST(FallTest, TrailGoesUnderTheLowestCube) {
    RunScene run({.cubes = 3});
    run.player->SetTrailPos();
    EXPECT_NEAR(run.player->trail->transform().localPosition().y, 0.0f - 0.09f, 1e-5f);
    run.player->AddCube(nullptr);
    run.player->SetTrailPos();
    EXPECT_NEAR(run.player->trail->transform().localPosition().y, 0.0f - 0.09f, 1e-5f);
}

TEST(FallTest, GroundCheckerRidesWithTheLowestCube) {
    RunScene run({.cubes = 4});
    eng::SceneObject* player = &run.player->object();
    eng::SceneObject* checker = run.scene().spawn("GroundChecker", player);
    checker->addComponent<game::GroundChecker>()->_Player = run.player;
    run.frames(3);
    const glm::vec3 at = checker->transform().localPosition();
    EXPECT_NEAR(at.y, run.player->LowestCubePosition().y, 1e-5f);
    EXPECT_NEAR(at.y, 0.0f, 1e-5f);
}

}  // namespace
}  // namespace runtest
