// GiftUICoin: on the gem-counter icon "IconCoin" of the gift scenes, which carries a trigger
// collider. A coin (tagged "GiftCoins") that reaches it vanishes, and the icon pulses: a haptic
// pulse and 0.2 larger for 0.1 s. A coin arriving during a pulse only vanishes.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace game {

class GiftUICoin : public eng::Component {
public:
    void start() override;
    void onTriggerEnter(eng::Collider& other) override;

private:
    eng::Sequence scaleCoin();

    glm::vec3 normalScale{1.0f};
    glm::vec3 newScale{1.2f};
};

}  // namespace game
