// BackKey: the top panel first, then the quit path.
#include "game/hud/BackKey.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"
#include "game/hud/UIController.h"
#include "game/services/Services.h"
#include "game/services/UiAdPresenter.h"
#include "game/services/UiConsentPresenter.h"

namespace game {

void BackKey::beginFrame(eng::Engine& engine) {
    const auto* keyboard = engine.find<eng::Keyboard>();
    if (!keyboard) return;
    for (eng::Key key : keyboard->pressedThisFrame()) {
        if (key != eng::Key::Escape && key != eng::Key::Back) continue;
        if (!closeTopPanel(engine)) engine.requestQuit();
    }
}

bool BackKey::closeTopPanel(eng::Engine& engine) const {
    eng::Scene* scene = engine.activeScene();
    auto* ui = engine.find<eng::UiSystem>();
    // A covering ad takes the press even when no scene, UI system or close button is there to
    // click, so the press does not quit the game underneath.
    if (services_ && services_->isAdCovering()) {
        if (ui && scene) ui->click(*scene, UiAdPresenter::kCloseButtonName);
        return true;
    }
    if (!scene) return false;
    // The click's own result tells whether there was something to close; false moves on to the
    // HUD.
    if (ui && ui->click(*scene, UiConsentPresenter::kCloseName)) return true;
    auto* hud = scene->findComponent<UIController>();
    if (hud && hud->settingsPanelOpen()) {
        // The click is a toggle, so without the open check above it would open a closed panel.
        hud->SettingsButtonClick();
        return true;
    }
    return false;
}

}  // namespace game
