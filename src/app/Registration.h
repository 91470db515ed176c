// Registration: every component type and asset kind content files may name.
#pragma once

#include "engine/content/Assets.h"
#include "engine/content/ComponentRegistry.h"

namespace app {

void registerEverything(eng::ComponentRegistry& registry, eng::Assets& assets);

}  // namespace app
