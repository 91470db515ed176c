// RunRegistration: content names of the run's components.
#include "game/run/RunRegistration.h"

#include "engine/content/ComponentRegistry.h"
#include "game/run/Cube.h"
#include "game/run/CubeThrow.h"
#include "game/run/DestroyArea.h"
#include "game/run/Enemy.h"
#include "game/run/GroundChecker.h"
#include "game/run/LittleMan.h"
#include "game/run/Player.h"
#include "game/run/PlayerPathFollower.h"
#include "game/run/Reward.h"
#include "game/run/TenXNormal.h"
#include "game/run/TenXUpper.h"
#include "game/run/obstacle.h"

namespace game {

// Ties the names used in content to the component classes. Each string is a key of its own, not
// derived from the class: renaming a class here leaves content working, while changing a string
// breaks content that still uses the old one. Case counts too, so "obstacle" stays lower case like
// its class.
void registerRunComponents(eng::ComponentRegistry& registry) {
    registry.add<Player>("Player");
    registry.add<Cube>("Cube");
    registry.add<LittleMan>("LittleMan");
    registry.add<GroundChecker>("GroundChecker");
    registry.add<DestroyArea>("DestroyArea");
    registry.add<CubeThrow>("CubeThrow");
    registry.add<obstacle>("obstacle");
    registry.add<Enemy>("Enemy");
    registry.add<PlayerPathFollower>("PlayerPathFollower");
    registry.add<Reward>("Reward");
    registry.add<TenXNormal>("TenXNormal");
    registry.add<TenXUpper>("TenXUpper");
}

}  // namespace game
