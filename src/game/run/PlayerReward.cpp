// Player: the finish line and the reward ramp. Past the finish line the path follower stops and
// the column runs straight on while its cubes are spent; where the last one goes sets the
// multiplier of the run's gems.
#include "game/run/Player.h"

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/path/PathFollower.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/Store.h"
#include "engine/ui/RichText.h"
#include "game/foundation/SaveKeys.h"
#include "game/hud/UIController.h"
#include "game/run/RewardLabel.h"

namespace game {

void Player::FinishLineReached(eng::Collider& other) {
    if (isRewardPlaying) return;
    if (auto* body = other.object().getComponent<eng::Rigidbody>()) other.object().removeComponent(body);
    if (pathFollower) pathFollower->follow = false;
    isRewardPlaying = true;
    SetConstrainsBack();
    // A multiplier left from an earlier run must not pay this one, and the success panel shows
    // what this run is paid: nothing until a place on the ramp sets a multiplier (a column that
    // climbs every reward step with cubes left is paid none).
    ReportMultiplier(0);
}

void Player::StartReward() {
    if (!isRewardFinish) MovePlayer();
    cubesCount = NumberOfCubes();
    // The stack spent on the ramp is a win.
    if (cubesCount == 0 && endRunWon()) danceAndCelebrate();
}

void Player::TenXBarrierReached(eng::Collider& other) {
    if (!endRunWon()) return;
    if (_UIController) _UIController->CubeDropAudio();
    danceAndCelebrate();
    if (auto n = labelMultiplier(firstChild(other.object()))) ReportMultiplier(*n);
}

void Player::GemUpperRoadFinishReached(eng::Collider& /*other*/) {
    if (!endRunWon()) return;
    danceAndCelebrate();
    ReportMultiplier(10);
}

void Player::LastRewardReached() {
    if (endRunWon()) danceAndCelebrate();
}

bool Player::endRunWon() {
    if (hasWon) return false;
    hasWon = true;
    CamRota = true;
    isRewardFinish = true;
    if (_UIController) {
        _UIController->isGameStart = false;
        _UIController->KeepItOrLose();
    }
    return true;
}

void Player::danceAndCelebrate() {
    CamRota = true;
    if (playerAnim) playerAnim->setBool("Dance", true);
    if (gemRewardParticle && LitteMan)
        scene().instantiate(*gemRewardParticle, LitteMan->transform().position(), eng::quatFromEuler({-90.0f, 0.0f, 0.0f}));
}

void Player::SaveBonusMultiplier(int n) {
    if (auto* store = engine().find<eng::Store>()) store->setInt(SaveKeys::BonusMultiplier, n);
}

void Player::ReportMultiplier(int n) {
    SaveBonusMultiplier(n);
    ShowMultiplier(n);
}

void Player::ShowMultiplier(int n) {
    if (!_UIController) return;
    if (_UIController->x5Text) _UIController->x5Text->setText(std::to_string(n) + "X");
    if (_UIController->bonusGemsText)
        _UIController->bonusGemsText->setText(std::to_string(multipliedGems(n, totalCollectedGem)));
}

}  // namespace game
