// StartTap: binds the start tap to UIController::startGame. Sits on the full-screen start hint
// (`tutorial`); the press goes on through to the game, so the first tap also begins the drag.
// Once the run starts the hint is hidden, and with it the button.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
template <class T>
class FieldTable;
}

namespace game {

class UIController;

class StartTap : public eng::Component {
public:
    eng::Ref<UIController> controller;

    static void declareFields(eng::FieldTable<StartTap>& f);

    // Adds the listener to the Button on the same object.
    void awake() override;
};

}  // namespace game
