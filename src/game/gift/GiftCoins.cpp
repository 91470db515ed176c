/*
 * Flies a group of coins to a target by starting one short delayed step per coin in each frame.
 * awake collects the coins and start looks up the target, which the steps from update then use.
 */
#include "game/gift/GiftCoins.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/foundation/SceneContent.h"

namespace game {

void GiftCoins::awake() {
    const eng::Transform& root = transform();
    if (root.childCount() < kCoins)
        throwSceneContentError(*this, object().name(), "coinsTransform",
                               "needs " + std::to_string(kCoins) + " coins as children, has " +
                                   std::to_string(root.childCount()));
    for (int i = 0; i < kCoins; ++i) coinsTransform[i] = &root.child(static_cast<std::size_t>(i))->object();
}

void GiftCoins::start() { targetPosition = requireObject(*this, "IconCoin", "targetPosition").transform().position(); }

void GiftCoins::update() {
    const float speed = engine().time().deltaTime;
    for (int i = 0; i < kCoins; ++i) startSequence(moveCoins(speed, i, waitSeconds[static_cast<std::size_t>(i)]));
}

eng::Sequence GiftCoins::moveCoins(float speed, int coin, float wait) {
    co_await eng::waitSeconds(wait);
    eng::SceneObject* moving = coinsTransform[static_cast<std::size_t>(coin)].get();
    // The coin is looked up only after the wait, as it may be gone by then.
    if (!moving) co_return;
    eng::Transform& placed = moving->transform();
    const glm::vec3 from = placed.position();
    const glm::vec3 gap = targetPosition - from;
    const float distance = glm::length(gap);
    // A step that would reach or pass the target lands on it, which also keeps a distance of 0 out
    // of the division. With speed 0.02 and distance 0.5 the coin covers 0.02 / 0.5 = 4% of the
    // gap.
    placed.setPosition(distance <= speed ? targetPosition : from + gap * (speed / distance));
}

}  // namespace game
