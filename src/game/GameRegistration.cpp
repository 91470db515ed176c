// GameRegistration: one call per folder of the game.
#include "game/GameRegistration.h"

namespace game {

void registerGameComponents(eng::ComponentRegistry& /*registry*/, eng::Assets& /*assets*/) {}

}  // namespace game
