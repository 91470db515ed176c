// GameRegistration: one call per folder of the game.
#include "game/GameRegistration.h"

#include "game/hud/HudRegistration.h"
#include "game/run/PickupRegistration.h"
#include "game/run/RunRegistration.h"

namespace game {

void registerGameComponents(eng::ComponentRegistry& registry, eng::Assets& /*assets*/) {
    registerHudComponents(registry);
    registerRunComponents(registry);
    registerPickupComponents(registry);
}

}  // namespace game
