// TenXUpper: on the root of a level's upper road, the end section of the "UpperRoad" cohort;
// outside it, it switches its own object off when it first becomes active.
#pragma once

#include "engine/core/Component.h"

namespace game {

class TenXUpper : public eng::Component {
public:
    void start() override;
};

}  // namespace game
