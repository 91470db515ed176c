/*
 * Hides its object unless endsOnUpperRoad holds, so also without a cohort.
 */
#include "game/run/TenXUpper.h"

#include "engine/core/SceneObject.h"
#include "game/run/TenXNormal.h"

namespace game {

void TenXUpper::start() {
    if (!endsOnUpperRoad(engine())) object().setActive(false);
}

}  // namespace game
