// HudRegistration: the HUD's component types (and the foundation's value types they use).
#pragma once

namespace eng {
class ComponentRegistry;
}

namespace game {

// Components: UIController, StartTap, BackButton, QuitPanel.
void registerHudComponents(eng::ComponentRegistry& registry);

}  // namespace game
