// Enemy: walks straight ahead at a speed of its own, drawn when it first becomes active.
#pragma once

#include "engine/core/Component.h"

namespace game {

class Enemy : public eng::Component {
public:
    void start() override;
    void update() override;

private:
    float speed = 0.0f;
};

}  // namespace game
