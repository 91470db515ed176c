// A level-like run scene built in code: a straight path, a camera behind the column, the player
// rig as docs/run-content.md describes it, a HUD controller without content, and helpers for the
// pointer, walls and frames at a fixed 1/60 s.
//
// Heights: the path runs at y = 0 and the ground's top is at -0.1, so stack cube k (0.2 on a side)
// stands at y = 0.2 k on the ground or on the cube below.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Scene.h"
#include "engine/input/Pointer.h"
#include "engine/path/Path.h"
#include "engine/path/PathFollower.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Vibration.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/hud/UIController.h"
#include "game/run/Cube.h"
#include "game/run/LittleMan.h"
#include "game/run/Player.h"

namespace runtest {

constexpr float kFrame = 1.0f / 60.0f;

// A template made by a function, standing in for a template file.
class CodeTemplate : public eng::ObjectTemplate {
public:
    CodeTemplate(std::string name, std::function<eng::SceneObject*(eng::Scene&, eng::SceneObject*)> make)
        : name_(std::move(name)), make_(std::move(make)) {}
    eng::SceneObject* build(eng::Scene& scene, eng::SceneObject* parent) const override { return make_(scene, parent); }
    const std::string& name() const override { return name_; }

private:
    std::string name_;
    std::function<eng::SceneObject*(eng::Scene&, eng::SceneObject*)> make_;
};

// The stack cube: a box that rides its parent and drops straight down once released.
inline eng::SceneObject* makeStackCube(eng::Scene& scene, eng::SceneObject* parent) {
    eng::SceneObject* cube = scene.createObject("Cube", parent);
    cube->addComponent<eng::MeshRenderer>();
    cube->addComponent<eng::BoxCollider>()->setSize(glm::vec3(0.2f));
    auto* body = cube->addComponent<eng::Rigidbody>();
    body->constraints = eng::RigidbodyConstraints::FreezePositionX | eng::RigidbodyConstraints::FreezePositionZ |
                        eng::RigidbodyConstraints::FreezeRotation;
    body->settleInParent = true;
    cube->addComponent<game::Cube>();
    return cube;
}

struct RunSceneOptions {
    int cubes = 5;
};

class RunScene {
public:
    explicit RunScene(RunSceneOptions options = {}) : options_(options) {
        pointer = &engine.addSystem(std::make_unique<eng::Pointer>());
        engine.addSystem(std::make_unique<eng::PhysicsWorld>());
        eng::Vibration::install(engine, nullptr);
        engine.log().addSink([this](std::string_view line) { log.emplace_back(line); });
        cubeTemplate = std::make_shared<CodeTemplate>("StackCube", makeStackCube);
        engine.setSceneBuilder([this](eng::Scene& scene) { build(scene); });
        engine.loadSceneNow("RunTest");
    }
    RunScene(const RunScene&) = delete;
    RunScene& operator=(const RunScene&) = delete;

    eng::Scene& scene() { return *engine.activeScene(); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine.runFrame(kFrame);
    }
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }
    // The start tap, as the HUD's start control does it.
    void startRun() { ui->startGame(); }

    // Pointer events go in before the next frame; x in pixels from the left, at mid height.
    void press(float x) { pointer->press({x, 640.0f}); }
    void moveTo(float x) { pointer->move({x, 640.0f}); }
    void release(float x) { pointer->release({x, 640.0f}); }
    float offset() const { return player->transform().localPosition().x; }

    // A static wall piece tagged "Barrier" at the height of stack cube k, `z` ahead of the start.
    eng::SceneObject* wallPiece(int k, float z, const std::string& tag = "Barrier") {
        eng::SceneObject* piece = scene().spawn(tag + std::to_string(k));
        piece->setTag(tag);
        piece->transform().setPosition({0.0f, 0.2f * static_cast<float>(k), z});
        piece->addComponent<eng::BoxCollider>()->setSize({1.0f, 0.19f, 0.2f});
        return piece;
    }
    std::size_t stackHeight() const { return player->Cubes->transform().childCount(); }
    int logCount(std::string_view line) const {
        int n = 0;
        for (const auto& l : log) n += l == line ? 1 : 0;
        return n;
    }

    eng::Engine engine;
    eng::Pointer* pointer = nullptr;
    std::shared_ptr<CodeTemplate> cubeTemplate;
    game::UIController* ui = nullptr;
    game::Player* player = nullptr;
    eng::PathFollower* follower = nullptr;
    eng::SceneObject* littleMan = nullptr;
    eng::SceneObject* particleSpeed = nullptr;
    eng::Rigidbody* hips = nullptr;
    std::vector<std::string> log;

private:
    void build(eng::Scene& scene) {
        eng::SceneObject* canvas = scene.createObject("Canvas");
        ui = canvas->addComponent<game::UIController>();

        eng::SceneObject* ground = scene.createObject("Ground");
        ground->setTag("Ground");
        ground->transform().setPosition({0.0f, -0.6f, 50.0f});
        ground->addComponent<eng::BoxCollider>()->setSize({20.0f, 1.0f, 120.0f});

        eng::SceneObject* spline = scene.createObject("Spline");
        spline->addComponent<eng::Path>()->setPoints({{0, 0, 0}, {0, 0, 50}, {0, 0, 100}});

        buildRig(scene);
        for (eng::SceneObject* root : scene.roots()) scene.finishBuilding(*root);
    }

    void buildRig(eng::Scene& scene) {
        eng::SceneObject* column = scene.createObject("PathFollower");
        follower = column->addComponent<eng::PathFollower>();
        // The camera rides with the column, as the camera rig keeps it behind the stack.
        eng::SceneObject* cam = scene.createObject("Main Camera", column);
        cam->setTag("MainCamera");
        cam->transform().setLocalPosition({0.0f, 2.0f, -3.0f});
        cam->transform().setLocalEulerAngles({20.0f, 0.0f, 0.0f});
        cam->addComponent<eng::Camera>();
        eng::SceneObject* rig = scene.createObject("Player", column);
        rig->setTag("Player");
        rig->addComponent<eng::BoxCollider>()->setTrigger(true);
        rig->addComponent<eng::Rigidbody>()->isKinematic = true;
        scene.createObject("Holder", rig);
        eng::SceneObject* model = scene.createObject("Model", rig);
        scene.createObject("Mesh", model);
        eng::SceneObject* hipsObject = scene.createObject("Hips", model);
        hipsObject->transform().setLocalPosition({0.0f, 3.0f, 0.0f});
        hipsObject->addComponent<eng::BoxCollider>()->setSize(glm::vec3(0.1f));
        hips = hipsObject->addComponent<eng::Rigidbody>();
        hips->mass = 1.0f;

        eng::SceneObject* cubes = scene.createObject("Cubes", rig);
        for (int k = options_.cubes - 1; k >= 0; --k) {
            eng::SceneObject* cube = makeStackCube(scene, cubes);
            cube->setName("Cube" + std::to_string(k));
            cube->transform().setLocalPosition({0.0f, 0.2f * static_cast<float>(k), 0.0f});
        }
        littleMan = scene.createObject("LitteMan", rig);
        auto* manBox = littleMan->addComponent<eng::BoxCollider>();
        manBox->setSize({0.1f, 0.3f, 0.1f});
        manBox->setCenter({0.0f, 0.16f, 0.0f});
        auto* manBody = littleMan->addComponent<eng::Rigidbody>();
        manBody->settleInParent = true;
        manBody->mass = 0.01f;
        manBody->constraints = eng::RigidbodyConstraints::FreezePositionX | eng::RigidbodyConstraints::FreezePositionZ |
                               eng::RigidbodyConstraints::FreezeRotation;
        auto* trail = scene.createObject("Trail", rig)->addComponent<eng::TrailRenderer>();
        auto* anim = littleMan->addComponent<eng::Animator>();
        eng::SceneObject* magnet = scene.createObject("Magnet", rig);
        magnet->setActive(false);
        eng::SceneObject* magnetVisual = scene.createObject("MagnetVisual", rig);
        magnetVisual->setActive(false);
        particleSpeed = scene.createObject("SpeedFx", rig);
        particleSpeed->setActive(false);

        player = rig->addComponent<game::Player>();
        player->_UIController = ui;
        player->LitteMan = littleMan;
        player->Cubes = cubes;
        player->cubeTemplate = cubeTemplate;
        player->planePos = column;
        player->Magnet = magnet;
        player->magnetVisualPlayer = magnetVisual;
        player->particleSpeed = particleSpeed;
        player->trail = trail;
        player->pathFollower = follower;
        player->playerAnim = anim;
        player->addForceRigidbody = hips;
        littleMan->addComponent<game::LittleMan>()->_Player = player;
        ui->_Player = player;
    }

    RunSceneOptions options_;
};

}  // namespace runtest
