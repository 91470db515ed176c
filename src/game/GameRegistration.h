// GameRegistration: every component of the game that content files may name.
#pragma once

#include "engine/content/Assets.h"
#include "engine/content/ComponentRegistry.h"

namespace game {

void registerGameComponents(eng::ComponentRegistry& registry, eng::Assets& assets);

}  // namespace game
