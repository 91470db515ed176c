// GiftCoins: on the root of the flying-coins template ("Prefabs/CoinsGift"). Its first seven
// children are coins; coin i sets off waitSeconds[i] after the group appears and flies straight
// to the scene object "IconCoin" at one distance unit per second of game time. The gift scene
// destroys the group 3 s after making it, whatever is still on its way.
//
// Each frame starts one step per coin that runs once the coin's wait is over and moves it by that
// frame's time, so a coin's flight repeats, frame for frame, the times of the frames that followed
// the group's appearance.
#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace eng {
class SceneObject;
}

namespace game {

class GiftCoins : public eng::Component {
public:
    static constexpr int kCoins = 7;

    void awake() override;
    void start() override;
    void update() override;

private:
    eng::Sequence moveCoins(float speed, int coin, float wait);

    glm::vec3 targetPosition{0.0f};
    std::array<eng::Ref<eng::SceneObject>, kCoins> coinsTransform;
    std::array<float, kCoins> waitSeconds{1.0f, 1.05f, 1.1f, 1.15f, 1.2f, 1.25f, 1.3f};
};

}  // namespace game
