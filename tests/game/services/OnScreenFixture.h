// A windowed run of the services without a window: an engine with the Pointer, the UI system, the
// panel keeper, the ad input guard and the services system, built by the desktop services as a windowed launch
// would, over scenes that each hold a HUD button and a game component watching the pointer.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ServicesTestSupport.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Pointer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "game/services/AdInputGuard.h"
#include "game/services/DesktopServices.h"
#include "game/services/EngineServicesHost.h"
#include "game/services/ScenePanels.h"

namespace servicestest {

// A game component: counts the pointer states it is allowed to see.
class PointerProbe final : public eng::Component {
public:
    int downs = 0, helds = 0, ups = 0;
    void update() override {
        const eng::Pointer* pointer = engine().find<eng::Pointer>();
        downs += pointer->down();
        helds += pointer->held();
        ups += pointer->up();
    }
    int seen() const { return downs + helds + ups; }
};

class OnScreenRun {
public:
    static constexpr float kDt = 1.0f / 60.0f;

    explicit OnScreenRun(bool headless = false)
        : pointer(engine.addSystem(std::make_unique<eng::Pointer>())),
          ui(engine.addSystem(std::make_unique<eng::UiSystem>())),
          store(eng::Store::open(dir.path() / "store.db", [](std::string_view) {})),
          host(engine) {
        engine.setSceneBuilder([this](eng::Scene& scene) { buildScene(scene); });
        engine.loadSceneNow("Level");
        engine.addSystem(std::make_unique<game::ScenePanels>());
        game::DesktopServicesConfig config;
        config.contentDir = CUBETRAIL_SOURCE_CONTENT;
        config.dataDir = dir.path();
        config.headless = headless;
        config.engine = &engine;
        config.headlessAds = game::HeadlessAdMode::Watch;
        config.seed = 7;
        services = game::makeDesktopServices(host, *store, std::move(config));
        services->start();
        guard = &engine.addSystem(std::make_unique<game::AdInputGuard>(*services));
        engine.addSystem(std::make_unique<game::ServicesSystem>(*services));
    }

    void frame() { engine.runFrame(kDt); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }
    // A press and release at `at` (pixels, top left, y down) within one frame.
    void tap(glm::vec2 at) {
        pointer.press(at);
        pointer.release(at);
        frame();
    }
    // A tap on the middle of the active object called `name`, as laid out now.
    void tapOn(const std::string& name) {
        eng::SceneObject* object = scene().find(name);
        ASSERT_NE(object, nullptr) << name;
        ui.layout(scene());
        tap(object->getComponent<eng::RectLayout>()->rect().center());
    }
    // The active object called `name` in the active scene, or null.
    eng::SceneObject* find(const std::string& name) { return scene().find(name); }

    eng::Scene& scene() { return *engine.activeScene(); }
    PointerProbe& probe() { return *scene().findComponent<PointerProbe>(); }

    ScratchDir dir;
    eng::Engine engine;
    eng::Pointer& pointer;
    eng::UiSystem& ui;
    std::unique_ptr<eng::Store> store;
    game::EngineServicesHost host;
    std::unique_ptr<game::Services> services;
    game::AdInputGuard* guard = nullptr;
    int hudClicks = 0;

private:
    // A HUD button in the middle of the screen, under where the panels go.
    void buildScene(eng::Scene& scene) {
        eng::SceneObject* hud = scene.spawn("Hud");
        hud->addComponent<eng::Canvas>();
        eng::SceneObject* button = scene.spawn("HudButton", hud);
        button->addComponent<eng::RectLayout>()->sizeDelta = {400.0f, 400.0f};
        button->addComponent<eng::UiImage>();
        auto* tapArea = button->addComponent<eng::Button>();
        tapArea->consumesPress = false;  // a tap-to-play area: the game sees the press too
        tapArea->onClick.add([this] { ++hudClicks; });
        scene.spawn("Game")->addComponent<PointerProbe>();
    }
};

}  // namespace servicestest
