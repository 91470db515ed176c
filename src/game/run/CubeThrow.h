// CubeThrow: a thrown cube that flies straight ahead until it hits something.
#pragma once

#include "engine/core/Component.h"

namespace game {

class CubeThrow : public eng::Component {
public:
    void update() override;
    void onCollisionEnter(const eng::Collision& collision) override;

private:
    bool isMoving = true;
};

}  // namespace game
