// SpeedUp: hides the pad in the cohorts without speed pads.
#include "game/run/SpeedUp.h"

#include "engine/core/SceneObject.h"
#include "game/services/Brimvale.h"

namespace game {

void SpeedUp::start() {
    std::optional<std::string> cohort = Brimvale::GetPlayerCohort(engine());
    if (cohort == "SpecialPower" || cohort == "CubeSpeed") object().setActive(false);
}

}  // namespace game
