/*
 * Switches its object off for players in the cohort "UpperRoad"; when no cohort is known the
 * object stays on.
 */
#include "game/run/TenXNormal.h"

#include <optional>
#include <string>

#include "engine/core/SceneObject.h"
#include "game/services/Brimvale.h"

namespace game {

bool endsOnUpperRoad(const eng::Engine& engine) {
    return Brimvale::IsPlayerCohort(engine, "UpperRoad");
}

void TenXNormal::start() {
    if (endsOnUpperRoad(engine())) object().setActive(false);
}

}  // namespace game
