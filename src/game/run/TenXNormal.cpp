/*
 * Switches off the normal end section for the upper-road cohort.
 */
#include "game/run/TenXNormal.h"

#include <optional>
#include <string>

#include "engine/core/SceneObject.h"
#include "game/services/Brimvale.h"

namespace game {

// Without a cohort this is false, so the normal end stays.
bool endsOnUpperRoad() { return Brimvale::GetPlayerCohort() == std::optional<std::string>("UpperRoad"); }

void TenXNormal::start() {
    if (endsOnUpperRoad()) object().setActive(false);
}

}  // namespace game
