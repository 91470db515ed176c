// Cube: contacts with the reward section. A barrier piece takes the cube out of the stack; a
// reward step destroys it. The place where the last cube goes sets the run's multiplier.
#include "game/run/Cube.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/ObjectTemplate.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Text3D.h"
#include "game/hud/UIController.h"
#include "game/hud/Vibration.h"
#include "game/run/CameraFollow.h"
#include "game/run/Player.h"
#include "game/run/Reward.h"
#include "game/run/RewardLabel.h"

namespace game {

void Cube::onRewardBarrier(eng::SceneObject& piece, eng::Collider& pieceCollider) {
    if (_UIController) _UIController->CubeDropAudio();
    pieceCollider.setEnabled(false);
    leaveStack();
    _Player->StartFalling();
    _Player->CheckCubeCounts();
    eng::SceneObject* group = piece.parent();
    if (group && group->compareTag("10XBarrier")) liftCamera();
    if (_Player->NumberOfCubes() > 0 || !group) return;
    _Player->isRewardFinish = true;
    // The success flow follows from the player's frame once it sees the stack empty.
    if (auto n = labelMultiplier(firstChild(*group))) _Player->ReportMultiplier(*n);
}

void Cube::liftCamera() {
    eng::Camera* camera = eng::Camera::main(scene());
    if (auto* follow = camera ? camera->object().getComponent<CameraFollow>() : nullptr) follow->isUpperRoadLerp = true;
}

void Cube::onReward(eng::SceneObject& step, eng::Collider& stepCollider) {
    leaveStack();
    scene().destroy(&object());
    stepCollider.setEnabled(false);
    InstantiateDestroyParticle();
    InstantiateRewardParticle(step.transform(), step);
    Vibration::VibrateBoth(engine());
    _Player->StartFalling();
    if (step.name() == "LastReward") _Player->LastRewardReached();
    if (_Player->NumberOfCubes() > 0) return;
    const Reward* reward = step.getComponent<Reward>();
    const auto n = reward ? labelMultiplier(reward->PriceText ? &reward->PriceText->object() : nullptr) : std::nullopt;
    if (!n) return;
    _Player->SetGem(multipliedGems(*n, _Player->totalCollectedGem));
    _Player->ShowMultiplier(*n);
}

void Cube::InstantiateRewardParticle(eng::Transform& pos, eng::SceneObject& object) {
    if (!rewardParticle) return;
    eng::SceneObject* effect = scene().instantiate(*rewardParticle, pos.position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                                   object.parent());
    effect->transform().translate({0.0f, 0.0f, 1.5f}, eng::Space::Self);
    scene().destroy(effect, 1.2f);
}

}  // namespace game
