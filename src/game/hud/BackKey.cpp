// BackKey: the top panel first, then the screen's own way out, then the quit path.
#include "game/hud/BackKey.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/hud/BackButton.h"
#include "game/hud/QuitPanel.h"
#include "game/hud/UIController.h"
#include "game/services/Services.h"
#include "game/services/UiAdPresenter.h"
#include "game/services/UiConsentPresenter.h"

namespace game {

namespace {

// The first of T on any object of the scene, shown or not: the quit panel starts hidden.
template <class T>
T* anyComponent(const eng::Scene& scene) {
    for (eng::SceneObject* object : scene.objects())
        if (!object->destroyed())
            if (T* found = object->getComponent<T>()) return found;
    return nullptr;
}

}  // namespace

void BackKey::beginFrame(eng::Engine& engine) {
    const auto* keyboard = engine.find<eng::Keyboard>();
    if (!keyboard) return;
    for (eng::Key key : keyboard->pressedThisFrame()) {
        if (key != eng::Key::Escape && key != eng::Key::Back) continue;
        // A press that nothing on the screen takes becomes a quit request.
        if (!handled(engine)) engine.requestQuit();
    }
}

bool BackKey::handled(eng::Engine& engine) const {
    eng::Scene* scene = engine.activeScene();
    auto* ui = engine.find<eng::UiSystem>();
    if (services_ && services_->isAdCovering()) {
        if (ui && scene) ui->click(*scene, UiAdPresenter::kCloseButtonName);
        // Taken even when the click finds no button, so a press during an ad never reaches the
        // screen beneath it.
        return true;
    }
    if (!scene) return false;
    if (ui && ui->click(*scene, UiConsentPresenter::kCloseName)) return true;
    QuitPanel* quitPanel = anyComponent<QuitPanel>(*scene);
    // False here makes beginFrame request the quit, which is how a second back press confirms the
    // open panel.
    if (quitPanel && quitPanel->isOpen()) return false;
    auto* hud = scene->findComponent<UIController>();
    if (hud && hud->settingsPanelOpen()) {
        hud->SettingsButtonClick();
        return true;
    }
    return screenWayOut(engine, *scene);
}

bool BackKey::screenWayOut(eng::Engine& engine, eng::Scene& scene) {
    auto* ui = engine.find<eng::UiSystem>();
    bool hasBackButton = false;
    for (eng::SceneObject* object : scene.objects()) {
        if (object->destroyed() || !object->getComponent<BackButton>()) continue;
        // Noted before the button is tested: with a hidden button and no quit panel, the final
        // return gives true and the press is swallowed, while a screen without a BackButton gives
        // false and quits.
        hasBackButton = true;
        auto* button = object->getComponent<eng::Button>();
        if (ui && button && button->usable() && ui->click(scene, object->name())) return true;
    }
    if (QuitPanel* quitPanel = anyComponent<QuitPanel>(scene)) {
        if (quitPanel->canOpen()) quitPanel->open();
        // Taken whether or not the panel opened, so a press during a run cannot fall through to
        // the quit in beginFrame.
        return true;
    }
    return hasBackButton;
}

}  // namespace game
