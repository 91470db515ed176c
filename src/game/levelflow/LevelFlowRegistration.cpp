/*
 * Ties each name that content uses for a level flow component to the C++ class behind it.
 */
#include "game/levelflow/LevelFlowRegistration.h"

#include "engine/content/ComponentRegistry.h"
#include "game/levelflow/LastLevel.h"
#include "game/levelflow/LevelManager.h"
#include "game/levelflow/SplashScene.h"
#include "game/levelflow/ThemeController.h"
#include "game/levelflow/TopLevelBar.h"

namespace game {

void registerLevelFlowComponents(eng::ComponentRegistry& registry) {
    // The strings belong to the content: a class can be renamed alone, a string only together with
    // the scenes that use it.
    registry.add<LevelManager>("LevelManager");
    registry.add<SplashScene>("SplashScene");
    registry.add<LastLevel>("LastLevel");
    registry.add<ThemeController>("ThemeController");
    registry.add<TopLevelBar>("TopLevelBar");
}

}  // namespace game
