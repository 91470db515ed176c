// TenXNormal: on the root of a level's normal end section, which only the players outside the
// "UpperRoad" cohort ride; in that cohort it switches its own object off when it first becomes
// active, and TenXUpper keeps the upper road instead.
#pragma once

#include "engine/core/Component.h"

namespace game {

class TenXNormal : public eng::Component {
public:
    void start() override;
};

// True for the "UpperRoad" cohort, whose levels end on the upper road.
bool endsOnUpperRoad(const eng::Engine& engine);

}  // namespace game
