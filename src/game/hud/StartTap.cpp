/*
 * Finds the Button on its own object at creation and makes it call the controller's startGame, at
 * the release and optionally at the press.
 */
#include "game/hud/StartTap.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/hud/UIController.h"

namespace game {

void StartTap::declareFields(eng::FieldTable<StartTap>& f) {
    f.add("controller", &StartTap::controller).required();
    f.add("onPress", &StartTap::onPress);
}

void StartTap::awake() {
    auto* button = object().getComponent<eng::Button>();
    if (!button) return;
    auto start = [this] {
        if (controller) controller->startGame();
    };
    // A scripted `click tutorial` still starts the run either way.
    button->onClick.add(start);
    // Added beside the click listener, not instead of it.
    if (onPress) button->onPress.add(start);
}

}  // namespace game
