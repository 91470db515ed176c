#include "game/levelflow/LevelFlowRegistration.h"

#include "engine/content/ComponentRegistry.h"
#include "game/levelflow/LevelManager.h"

namespace game {

void registerLevelFlowComponents(eng::ComponentRegistry& registry) { registry.add<LevelManager>("LevelManager"); }

}  // namespace game
