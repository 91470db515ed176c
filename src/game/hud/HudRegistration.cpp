/*
 * Ties each HUD component class to the type name that content uses for it, so changing a string
 * here means changing the content too.
 */
#include "game/hud/HudRegistration.h"

#include "engine/content/ComponentRegistry.h"
#include "game/hud/BackButton.h"
#include "game/hud/QuitPanel.h"
#include "game/hud/StartTap.h"
#include "game/hud/UIController.h"

namespace game {

void registerHudComponents(eng::ComponentRegistry& registry) {
    registry.add<UIController>("UIController");
    registry.add<StartTap>("StartTap");
    registry.add<BackButton>("BackButton");
    registry.add<QuitPanel>("QuitPanel");
}

}  // namespace game
