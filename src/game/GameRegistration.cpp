// GameRegistration: one call per folder of the game.
#include "game/GameRegistration.h"

#include "game/MenuRegistration.h"
#include "game/hud/HudRegistration.h"
#include "game/levelflow/LevelFlowRegistration.h"
#include "game/run/PickupRegistration.h"
#include "game/run/RunRegistration.h"
#include "game/shop/ProgressionRegistration.h"

namespace game {

// Passes the one registry to each group in turn. A new group of components needs its own call here
// before content files can name its types.
void registerGameComponents(eng::ComponentRegistry& registry, eng::Assets& /*assets*/) {
    registerHudComponents(registry);
    registerRunComponents(registry);
    registerPickupComponents(registry);
    registerLevelFlowComponents(registry);
    registerMenuComponents(registry);
    registerProgressionComponents(registry);
}

}  // namespace game
