/*
 * Wires the two buttons to quitting or hiding the panel, and tells BackKey whether it is open or
 * may open. The object's active state is the only record of being open, so there is no separate
 * flag to keep in step.
 */
#include "game/hud/QuitPanel.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/hud/UIController.h"

namespace game {

void QuitPanel::declareFields(eng::FieldTable<QuitPanel>& f) {
    f.add("quitButton", &QuitPanel::quitButton).required();
    f.add("playOnButton", &QuitPanel::playOnButton).required();
    f.add("_UIController", &QuitPanel::_UIController).required();
}

void QuitPanel::awake() {
    if (quitButton) quitButton->onClick.add([this] { quit(); });
    if (playOnButton)
        playOnButton->onClick.add([this] {
            clickSound();
            close();
        });
}

bool QuitPanel::isOpen() const { return object().activeInHierarchy(); }

// Without a controller the answer is no, and BackKey then takes the press without quitting.
bool QuitPanel::canOpen() const { return _UIController && !_UIController->isGameStart; }

void QuitPanel::open() { object().setActive(true); }

void QuitPanel::close() { object().setActive(false); }

void QuitPanel::quit() {
    clickSound();
    engine().requestQuit();
}

void QuitPanel::clickSound() const {
    if (_UIController) _UIController->ButtonClickAudio();
}

}  // namespace game
