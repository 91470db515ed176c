/*
 * Makes a click on its object's Button start the run on the controller set by the content.
 */
#include "game/hud/StartTap.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/hud/UIController.h"

namespace game {

void StartTap::declareFields(eng::FieldTable<StartTap>& f) { f.add("controller", &StartTap::controller).required(); }

void StartTap::awake() {
    auto* button = object().getComponent<eng::Button>();
    if (!button) return;
    button->onClick.add([this] {
        // Tested at each click; an empty reference makes the click do nothing.
        if (controller) controller->startGame();
    });
}

}  // namespace game
