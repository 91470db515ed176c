// SpeedUp: marks a speed pad; the Player's trigger handler does the work. In the cohorts that
// play without speed pads the pad takes itself out of the level.
#pragma once

#include "engine/core/Component.h"

namespace game {

class SpeedUp : public eng::Component {
public:
    void start() override;
};

}  // namespace game
