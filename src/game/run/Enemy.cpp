// Enemy: a random walking speed of 1..2 units a second.
#include "game/run/Enemy.h"

#include "engine/core/Engine.h"

namespace game {

void Enemy::start() { speed = engine().random().range(1.0f, 2.0f); }

void Enemy::update() { transform().translate({0.0f, 0.0f, speed * engine().time().deltaTime}, eng::Space::Self); }

}  // namespace game
