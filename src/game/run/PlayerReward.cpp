// Player: the finish line and the reward ramp. The ramp's rules come with the reward section; until
// then the finish tags change nothing and the column runs on.
#include "game/run/Player.h"

namespace game {

void Player::FinishLineReached(eng::Collider& /*other*/) {}

void Player::TenXBarrierReached(eng::Collider& /*other*/) {}

void Player::GemUpperRoadFinishReached(eng::Collider& /*other*/) {}

void Player::StartReward() {}

}  // namespace game
