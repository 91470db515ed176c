// RunRegistration: the run's components (the column, the stack and the obstacles).
#pragma once

namespace eng {
class ComponentRegistry;
}  // namespace eng

namespace game {

void registerRunComponents(eng::ComponentRegistry& registry);

}  // namespace game
