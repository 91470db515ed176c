// Player: the short fall, the failure end and its ragdoll, the revive, and the trail's place.
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/path/PathFollower.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TrailRenderer.h"
#include "game/hud/UIController.h"
#include "game/run/Player.h"

namespace game {

namespace {

// Pushes the limp character up and forward: a force over one physics step, not an impulse.
constexpr glm::vec3 kFailureForce{0.0f, 3000.0f, 1000.0f};
constexpr float kFallSeconds = 0.2f;

}  // namespace

void Player::StartFalling() {
    if (isFalling) return;
    isFalling = true;
    if (playerAnim) playerAnim->setBool("Fall", true);
    startSequence(FinishFalling());
}

eng::Sequence Player::FinishFalling() {
    co_await eng::waitSeconds(kFallSeconds);
    if (playerAnim) playerAnim->setBool("Fall", false);
    isFalling = false;
}

void Player::SetFinishSettings() {
    // A won run stays won: on the upper road the obstacle that took the last cube is still in
    // the character's way a frame later.
    if (hasWon) return;
    if (_UIController) _UIController->isGameStart = false;
    if (LitteMan)
        if (auto* body = LitteMan->getComponent<eng::Rigidbody>()) LitteMan->removeComponent(body);
    if (pathFollower) pathFollower->follow = false;
    if (playerCollider) playerCollider->setEnabled(false);
    if (playerAnim) playerAnim->setEnabled(false);
    engine().log().write("SetFinishSettings");
    EnableRagDoll();
    if (addForceRigidbody) addForceRigidbody->addForce(kFailureForce, eng::ForceMode::Force);
    if (_UIController) _UIController->SetActivePanelFail();
}

void Player::EnableRagDoll() {
    for (auto& collider : rigColliders)
        if (collider) collider->setEnabled(true);
    for (auto& body : rigRigidbodies)
        if (body) body->isKinematic = false;
}

void Player::DisableRagDoll() {
    for (auto& collider : rigColliders)
        if (collider) collider->setEnabled(false);
    for (auto& body : rigRigidbodies)
        if (body) body->isKinematic = true;
}

void Player::ReviveSet() {
    if (_UIController) _UIController->isGameStart = true;
    if (LitteMan) {
        // A revive without a failure before it keeps the one body rather than stacking a second.
        auto* body = LitteMan->getComponent<eng::Rigidbody>();
        if (!body) body = LitteMan->addComponent<eng::Rigidbody>();
        body->isKinematic = false;
        body->constraints = eng::RigidbodyConstraints::FreezePositionX | eng::RigidbodyConstraints::FreezePositionZ |
                            eng::RigidbodyConstraints::FreezeRotation;
        body->mass = 0.01f;
        body->settleInParent = true;  // it stands on the stack again
    }
    DisableRagDoll();
    if (pathFollower) pathFollower->follow = true;
    if (playerCollider) playerCollider->setEnabled(true);
    if (playerAnim) playerAnim->setEnabled(true);
}

void Player::AddCubeRevive() {
    cubesCount = NumberOfCubes();
    // Called before the run, while the scene's top cube (or the last one added) is still there.
    if (!lastCube) return;
    spawnCubeAbove(lastCube->transform().localPosition().y);
}

// The trail lies under the lowest cube, on the ground. (The first child is the top of the stack,
// since each new cube becomes the first child; under it the trail floated in mid-air.)
void Player::SetTrailPos() {
    if (!trail || NumberOfCubes() == 0) return;
    const glm::vec3 lowest = LowestCubePosition();
    trail->transform().setLocalPosition({lowest.x, lowest.y - 0.09f, lowest.z});
}

}  // namespace game
