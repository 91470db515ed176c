// LevelFlowRegistration: content names of the level flow's components.
#pragma once

namespace eng {
class ComponentRegistry;
}

namespace game {

// Components: LevelManager, SplashScene, LastLevel, ThemeController, TopLevelBar.
void registerLevelFlowComponents(eng::ComponentRegistry& registry);

}  // namespace game
