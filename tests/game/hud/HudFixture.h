// Helpers for the HUD tests: a level-like scene built in code around a UIController, a real store
// in a scratch folder, and the trace read back.
#pragma once

#include "support/ScratchDir.h"
#include "support/TraceFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/path/PathFollower.h"
#include "engine/platform/Vibration.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiImage.h"
#include "game/hud/UIController.h"
#include "game/levelflow/LevelManager.h"
#include "game/run/Player.h"

namespace hudtest {

using ScratchDir = testsupport::ScratchDir;

using testsupport::readTrace;

// A clip of `seconds` of silence at 8 kHz, named like a resource path.
inline std::shared_ptr<eng::AudioClip> silentClip(const std::string& name, double seconds = 0.25) {
    // The default of 0.25 s gives 8000 * 0.25 = 2000 zero samples; the cast drops any fraction of
    // a sample.
    return std::make_shared<eng::AudioClip>(name, 1, 8000,
                                            std::vector<std::int16_t>(static_cast<std::size_t>(8000 * seconds), 0));
}

inline std::shared_ptr<eng::Texture> texture(std::uint8_t shade) {
    eng::Image image;
    image.width = 1;
    image.height = 1;
    image.channels = 4;
    // One opaque grey pixel: the four bytes must match width * height * channels, 1 * 1 * 4.
    image.pixels = {shade, shade, shade, 255};
    return eng::Texture::fromImage(std::move(image));
}

// The HUD of a level scene, with a stand-in player: its object stays inactive so that only the
// parts the HUD touches (the path follower and the speed effect) take part.
class HudScene {
public:
    // `prepare` writes saved entries before the scene is built; every scene loaded is built alike.
    explicit HudScene(const std::function<void(eng::Store&)>& prepare = {}, const std::string& sceneName = "HLevel1")
        : store_(eng::Store::open(dir_.path() / "store.db", [](std::string_view) {})) {
        if (prepare) prepare(*store_);
        engine.provide<eng::Store>(store_.get());
        // Opened before the scene loads, so that events of the first load can reach the trace too.
        engine.trace().open((dir_.path() / "trace.jsonl").string());
        eng::Vibration::install(engine, nullptr);
        // The builder must be set before loadSceneNow below, which relies on it to fill the scene
        // and the public pointers.
        engine.setSceneBuilder([this](eng::Scene& scene) { build(scene); });
        engine.loadSceneNow(sceneName);
    }
    // The scene builder holds this, so a copy would carry a builder that still fills in the first
    // fixture.
    HudScene(const HudScene&) = delete;
    HudScene& operator=(const HudScene&) = delete;

    eng::Store& store() { return *store_; }
    // Looks up the active scene on each call; take the reference again after a load instead of
    // keeping it.
    eng::Scene& scene() { return *engine.activeScene(); }
    std::vector<nlohmann::json> trace(const std::string& ev) const {
        return readTrace(dir_.path() / "trace.jsonl", ev);
    }
    // Steps of a fixed 1/60 s, so frames(60) is one second of game time whatever the speed of the
    // machine.
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine.runFrame(1.0f / 60.0f);
    }
    // Works only for a button with a UiImage on its own object, as the three settings buttons
    // have. The buttons made in fillFlow get none, and the lookup would give a null pointer to
    // dereference.
    eng::UiImage& imageOf(const eng::Ref<eng::Button>& button) { return *button->object().getComponent<eng::UiImage>(); }

    eng::Engine engine;
    // Not owned: these point into the scene built last. Each build sets them again, so a copy
    // taken before a scene load must not be used after it.
    game::LevelManager* levelManager = nullptr;
    game::UIController* ui = nullptr;
    game::Player* player = nullptr;
    eng::PathFollower* follower = nullptr;
    eng::SceneObject* particleSpeed = nullptr;
    eng::SceneObject* settingsPanel = nullptr;

private:
    void build(eng::Scene& scene) {
        eng::SceneObject* canvas = scene.createObject("Canvas");
        follower = scene.createObject("Follower")->addComponent<eng::PathFollower>();
        particleSpeed = scene.createObject("particleSpeed");
        eng::SceneObject* playerObject = scene.createObject("Player");
        // Switched off before the component is added, so the Player never sits on an active
        // object.
        playerObject->setActive(false);
        player = playerObject->addComponent<game::Player>();
        player->pathFollower = follower;
        player->particleSpeed = particleSpeed;

        levelManager = canvas->addComponent<game::LevelManager>();
        ui = canvas->addComponent<game::UIController>();
        ui->_Player = player;
        ui->AUDsource = canvas->addComponent<eng::AudioSource>();
        fillObjects(scene, canvas);
        fillAssets();
        // Comes after all the wiring above, so the references are filled in before any object is
        // finished. Only the four objects without a parent are passed; the rest of the HUD hangs
        // under the canvas.
        scene.finishBuilding(*canvas);
        scene.finishBuilding(follower->object());
        scene.finishBuilding(*particleSpeed);
        scene.finishBuilding(*playerObject);
    }

    void fillObjects(eng::Scene& scene, eng::SceneObject* canvas) {
        auto child = [&](const char* name, bool active = true) {
            eng::SceneObject* o = scene.createObject(name, canvas);
            o->setActive(active);
            return o;
        };
        // Active flags here give the state before a run: the start hint and level tracker show,
        // while the line tracker and fail panel wait hidden.
        ui->tutorial = child("tutorial");
        ui->uiLevelTracker = child("uiLevelTracker");
        ui->uiLineTracker = child("uiLineTracker", false);
        ui->OfflineEarnButton = child("OfflineEarnButton");
        ui->CubeUpgaradeButton = child("CubeUpgaradeButton");
        ui->PanelFail = child("PanelFail", false);
        ui->GemText = child("GemText")->addComponent<eng::RichText>();
        ui->gem = child("gem");
        // Kept in the fixture's own member, since no field of ui is set to it here; the three
        // buttons below are its children.
        settingsPanel = child("SettingsPanel");
        auto button = [&](const char* name) {
            eng::SceneObject* o = scene.createObject(name, settingsPanel);
            // The image goes on the same object as the button, which is where imageOf looks for
            // it.
            o->addComponent<eng::UiImage>();
            return o->addComponent<eng::Button>();
        };
        ui->settingsButton = button("settingsButton");
        ui->SoundOnOffButton = button("SoundOnOffButton");
        ui->vibrateButton = button("vibrateButton");
        // Must follow the lines above: fillFlow hangs objects under PanelFail, uiLevelTracker and
        // uiLineTracker, which have to exist by then.
        fillFlow(scene, canvas);
    }

    void fillFlow(eng::Scene& scene, eng::SceneObject* canvas) {
        auto under = [&](const char* name, eng::SceneObject* parent, bool active = true) {
            eng::SceneObject* o = scene.createObject(name, parent);
            o->setActive(active);
            return o;
        };
        auto button = [&](const char* name, eng::SceneObject* parent, bool active = true) {
            return under(name, parent, active)->addComponent<eng::Button>();
        };
        // Each panel is made before its children, because they read it back from ui as their
        // parent. The children of a hidden panel keep their own active flag, so nextButton appears
        // as soon as PanelSuccess is switched on.
        ui->PanelSuccess = under("PanelSuccess", canvas, false);
        ui->nextButton = button("nextButton", ui->PanelSuccess.get());
        ui->BallonButtonNext = button("BallonButtonNext", ui->PanelSuccess.get());
        ui->x5Text = under("x5Text", ui->PanelSuccess.get())->addComponent<eng::RichText>();
        ui->bonusGemsText = under("bonusGemsText", ui->PanelSuccess.get())->addComponent<eng::RichText>();
        ui->retryButton = button("retryButton", ui->PanelFail.get());
        ui->SkipButton = button("SkipButton", ui->PanelFail.get());
        ui->restartButton = button("restartButton", canvas);
        ui->UpgradePanel = under("UpgradePanel", canvas, false);
        ui->shopButton = button("shopButton", ui->UpgradePanel.get());
        // Sits under the shop button, itself inside the hidden UpgradePanel. Switching on the icon
        // alone does not show it; the panel must be active as well.
        ui->notificationIcon = under("notificationIcon", &ui->shopButton->object(), false);
        ui->privacyPolicyButton = button("privacyPolicyButton", canvas, false);
        ui->KeepItOrLosePanel = under("KeepItOrLosePanel", canvas, false);
        ui->levelText = under("levelText", ui->uiLevelTracker.get())->addComponent<eng::RichText>();
        ui->playerIcon = under("playerIcon", ui->uiLineTracker.get());
        ui->greenLine = under("greenLine", ui->uiLineTracker.get())->addComponent<eng::UiImage>();
        ui->UILineTrackerLevelText = under("UILineTrackerLevelText", ui->uiLineTracker.get())->addComponent<eng::RichText>();
    }

    void fillAssets() {
        ui->cubeMat = std::make_shared<eng::Material>();
        // One texture and one trail colour for each skin index from 0 to 8, pushed in order so
        // that the position is the skin. The values differ for each skin and fit a byte: skin 8
        // gets shade 160 and a red of 200.
        for (int skin = 0; skin < 9; ++skin) {
            ui->cubeTextures.push_back(texture(static_cast<std::uint8_t>(skin * 20)));
            ui->trailerColor.push_back({static_cast<std::uint8_t>(skin * 25), 51, 255, 255});
        }
        // Every clip has its own name, so a test that reads a clip name can tell which sound was
        // meant.
        ui->cubecollectAudio = {silentClip("Sounds/CubeCollect1"), silentClip("Sounds/CubeCollect2"),
                                silentClip("Sounds/CubeCollect3")};
        ui->buttonClickAudio = silentClip("Sounds/Click");
        ui->collectGemAudio = silentClip("Sounds/Gem");
        ui->speedUpAudio = silentClip("Sounds/SpeedUp");
        ui->magnetAudio = silentClip("Sounds/Magnet");
        ui->checkPointAudio = silentClip("Sounds/CheckPoint");
        ui->cubeDropAudio = silentClip("Sounds/CubeDrop");
        ui->levelPassAudio = silentClip("Sounds/LevelPass");
        ui->failAudio = silentClip("Sounds/Fail");
        ui->offlineCollectAudio = silentClip("Sounds/Collect");
        // A separate texture for each state of the two toggles, so comparing a button's sprite
        // with these fields shows which state is drawn.
        ui->soundOnImage = texture(1);
        ui->soundOffImage = texture(2);
        ui->vibrationOnImage = texture(3);
        ui->vibrationOffImage = texture(4);
    }

    // Must stay ahead of store_: the constructor opens the store from this folder's path, and
    // members are built in the order they are declared.
    ScratchDir dir_;
    std::unique_ptr<eng::Store> store_;
};

}  // namespace hudtest
