// When the world builds what a scene signed in must not change how the scene plays: built at the
// scene's first step (as now) or, say, as soon as it has loaded, the same run follows. Components'
// start() runs between the load and the first step, and may move anything (here a static piece
// of track, a resting cube and a kinematic pusher).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace eng::testing {
namespace {

struct Played {
    std::vector<std::string> journal;
    std::vector<glm::vec3> cubes;  // where each cube was after every step
};

// A strip of track with a row of resting cubes, a gem past them and a kinematic pusher behind.
void buildLevel(Scene& scene, std::vector<std::string>& journal) {
    auto box = [&](const std::string& name, glm::vec3 at, glm::vec3 size, bool trigger) {
        SceneObject* o = scene.spawn(name);
        o->transform().setPosition(at);
        auto* c = o->addComponent<BoxCollider>();
        c->setSize(size);
        c->setTrigger(trigger);
        return o;
    };
    for (int i = 0; i < 24; ++i) box("Track" + std::to_string(i), {0, -0.5f, static_cast<float>(i) - 4.0f}, {3, 1, 1}, false);
    for (int i = 0; i < 3; ++i) {
        SceneObject* cube = box("Cube" + std::to_string(i), {0, 0.25f, 0.6f * static_cast<float>(i)}, glm::vec3(0.5f), false);
        cube->addComponent<Rigidbody>();
        cube->addComponent<ContactProbe>(journal);
    }
    box("Gem", {0, 0.25f, 8}, glm::vec3(0.5f), true)->addComponent<ContactProbe>(journal);
    SceneObject* pusher = box("Pusher", {0, 0.5f, -3}, glm::vec3(1.0f), false);
    pusher->addComponent<Rigidbody>()->isKinematic = true;
    pusher->addComponent<ContactProbe>(journal);
}

Played play(bool builtAtLoad) {
    Played played;
    Engine engine;
    engine.addSystem(std::make_unique<PhysicsWorld>());
    if (builtAtLoad) engine.setSceneBuilder([&](Scene& scene) { buildLevel(scene, played.journal); });
    engine.loadSceneNow("Level");
    Scene& scene = *engine.activeScene();
    if (!builtAtLoad) buildLevel(scene, played.journal);
    // Moved by code before the first step; the pusher right up to the first cube, a jump.
    Transform& pusher = scene.find("Pusher")->transform();
    pusher.setPosition({0, 0.5f, -0.7f});
    scene.find("Cube2")->transform().setPosition({0.1f, 0.3f, 1.3f});
    scene.find("Track6")->transform().setPosition({0, -0.45f, 2.0f});
    for (int step = 0; step < 120; ++step) {
        engine.runFrame(kStep);
        pusher.setPosition(pusher.position() + glm::vec3(0, 0, 0.08f));
        for (int i = 0; i < 3; ++i) played.cubes.push_back(scene.find("Cube" + std::to_string(i))->transform().position());
    }
    return played;
}

TEST(LoadTest, ALevelBuiltWhenItLoadsPlaysAsOneBuiltAtItsFirstStep) {
    Played atStep = play(false);
    Played atLoad = play(true);
    // The pusher shoves the cubes along and one of them reaches the gem.
    EXPECT_GT(atStep.cubes.back().z, 6.0f);
    EXPECT_NE(std::find(atStep.journal.begin(), atStep.journal.end(), "Gem enter Cube2"), atStep.journal.end());
    EXPECT_EQ(atLoad.journal, atStep.journal);
    ASSERT_EQ(atLoad.cubes.size(), atStep.cubes.size());
    for (std::size_t i = 0; i < atStep.cubes.size(); ++i) {
        SCOPED_TRACE("sample " + std::to_string(i));
        EXPECT_EQ(atLoad.cubes[i], atStep.cubes[i]);
        if (atLoad.cubes[i] != atStep.cubes[i]) break;
    }
}

}  // namespace
}  // namespace eng::testing
