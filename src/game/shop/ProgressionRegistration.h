// The components of the progression the HUD offers: the skin offer, the starting-column upgrade
// and the offline earnings.
#pragma once

namespace eng {
class ComponentRegistry;
}

namespace game {

void registerProgressionComponents(eng::ComponentRegistry& registry);

}  // namespace game
