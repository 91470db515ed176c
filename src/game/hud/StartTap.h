// StartTap: binds the start tap to UIController::startGame. Sits on the full-screen start hint
// (`tutorial`), whose Button lets the press through to the game. With `onPress` (content) the run
// starts at the press itself, so the drag that follows already steers: a swipe starts and steers
// at once. Without it the run starts at the release (a click). A press on another HUD button
// above the hint is that button's alone. Once the run starts the hint is hidden, and with it the
// button.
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
    bool onPress = false;

    static void declareFields(eng::FieldTable<StartTap>& f);

    // Adds the listener to the Button on the same object.
    void awake() override;
};

}  // namespace game
