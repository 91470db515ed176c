// Cost of one physics frame in a level-sized scene (a moving column of cubes, walls, pickups,
// track), of a limp ragdoll, and of a screen-point ray against the level.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using namespace eng;

// Passed to runFrame as the frame's length, so a frame carries one fixed step's worth of time and
// the timings of BM_LevelFrame and BM_RagdollFrame are per physics step.
constexpr float kStep = Time::kFixedStep;
constexpr float kTrackLength = 240.0f;

// Runs the column down the track and back to its start when it reaches the end.
class Runner : public Component {
public:
    void update() override {
        glm::vec3 p = transform().position();
        // The wrap is tested before the advance, so z may pass 240 by up to one step; the next
        // update then puts the column back at 0 in a single jump.
        p.z = p.z > kTrackLength ? 0.0f : p.z + 3.0f * engine().time().deltaTime;
        // Derived from z, not from time, so the sideways weave restarts at 0 together with z.
        p.x = 1.5f * std::sin(p.z * 0.5f);
        transform().setPosition(p);
    }
};

struct Level {
    Engine engine;
    PhysicsWorld* world = nullptr;

    Level() {
        world = &engine.addSystem(std::make_unique<PhysicsWorld>());
        engine.setSceneBuilder([](Scene&) {});
        engine.loadSceneNow("Bench");
    }
    Scene& scene() { return *engine.activeScene(); }
    SceneObject* box(const std::string& name, glm::vec3 at, glm::vec3 size, bool trigger = false,
                     SceneObject* parent = nullptr) {
        SceneObject* o = scene().spawn(name, parent);
        o->transform().setPosition(at);
        auto* c = o->addComponent<BoxCollider>();
        c->setSize(size);
        c->setTrigger(trigger);
        return o;
    }

    // Track pieces every 4 m, a wall piece every 3 m, a pickup every 1.5 m, and the column.
    void buildTrack(int cubes) {
        // Pieces 4.2 long at a spacing of 4 overlap by 0.2, leaving no gaps. The last is centred
        // at 248 and ends at 250.1, past the point where Runner wraps. Their top is at y = 0.
        for (float z = 0; z < kTrackLength + 10; z += 4.0f) box("Ground", {0, -0.5f, z}, {4, 1, 4.2f})->setTag("Ground");
        // x alternates between -1 (z = 6) and 0 (z = 9), and the box spans 0.005 to 0.195 in
        // height, level with the lowest cube.
        for (float z = 6; z < kTrackLength; z += 3.0f)
            box("Barrier", {std::fmod(z, 2.0f) - 1.0f, 0.1f, z}, {0.8f, 0.19f, 0.2f})->setTag("Barrier");
        for (float z = 4.5f; z < kTrackLength; z += 1.5f) {
            SceneObject* gem = scene().spawn("Gem");
            gem->transform().setPosition({std::fmod(z, 3.0f) - 1.5f, 0.3f, z});
            gem->addComponent<SphereCollider>()->setTrigger(true);
            gem->setTag("Gem");
        }
        SceneObject* player = scene().spawn("Player");
        player->addComponent<Runner>();
        SceneObject* column = scene().spawn("Cubes", player);
        for (int k = 0; k < cubes; ++k) {
            // Cube k is centred at 0.1 + 0.2k, so the lowest rests on the ground and neighbours
            // touch face to face.
            SceneObject* cube = box("Cube", {0, 0.1f + 0.2f * static_cast<float>(k), 0}, glm::vec3(0.2f), false, column);
            auto* b = cube->addComponent<Rigidbody>();
            // Only vertical motion is left to the simulation; sideways and forward motion comes
            // from the parent that Runner moves.
            b->constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ |
                             RigidbodyConstraints::FreezeRotation;
        }
        SceneObject* man = box("LittleMan", {0, 0.2f * static_cast<float>(cubes) + 0.1f, 0}, {0.2f, 0.4f, 0.2f}, false, player);
        man->addComponent<Rigidbody>()->isKinematic = true;
    }
};

void BM_LevelFrame(benchmark::State& state) {
    Level level;
    level.buildTrack(static_cast<int>(state.range(0)));
    // Untimed frames, so start-up work and the column's first contacts stay out of the figures.
    for (int i = 0; i < 50; ++i) level.engine.runFrame(kStep);
    for (auto _ : state) level.engine.runFrame(kStep);
    auto stats = level.world->stats();
    state.counters["colliders"] = static_cast<double>(stats.colliders);
    state.counters["bodies"] = static_cast<double>(stats.bodies);
    state.SetLabel("one fixed step a frame");
}
BENCHMARK(BM_LevelFrame)->Arg(5)->Arg(30)->Unit(benchmark::kMicrosecond);

void BM_RagdollFrame(benchmark::State& state) {
    Level level;
    level.box("Ground", {0, -0.5f, 0}, {800, 1, 800});
    // A hip and ten limbs hung from it in a chain of two per limb.
    SceneObject* hips = level.box("Hips", {0, 2, 0}, {0.3f, 0.2f, 0.2f});
    hips->addComponent<Rigidbody>();
    for (int limb = 0; limb < 5; ++limb) {
        Rigidbody* parent = hips->getComponent<Rigidbody>();
        // 1.2566 radians is a fifth of a full turn, which spreads the five limbs evenly.
        float angle = static_cast<float>(limb) * 1.2566f;
        glm::vec3 dir{std::cos(angle), 0.0f, std::sin(angle)};
        for (int part = 1; part <= 2; ++part) {
            SceneObject* bone = level.scene().spawn("Bone");
            bone->transform().setPosition(glm::vec3(0, 2, 0) + dir * (0.3f * static_cast<float>(part)));
            auto* capsule = bone->addComponent<CapsuleCollider>();
            capsule->setRadius(0.05f);
            capsule->setHeight(0.3f);
            auto* body = bone->addComponent<Rigidbody>();
            body->mass = 0.2f;
            auto* joint = bone->addComponent<CharacterJoint>();
            joint->connectedBody = parent;
            // Half the 0.3 spacing back towards the hips: the outer bone, 0.6 out, is joined at
            // 0.45, midway to the inner one at 0.3.
            joint->anchor = -dir * 0.15f;
            joint->axis = dir;
            // The next bone hangs from this one instead of from the hips.
            parent = body;
        }
    }
    hips->getComponent<Rigidbody>()->addForce({0, 3000, 1000});
    for (auto _ : state) {
        level.engine.runFrame(kStep);
        // The slab's underside is at -1, so -5 is reached only by a body that has left the ground.
        if (hips->transform().position().y < -5.0f) state.SkipWithError("the ragdoll fell through the ground");
    }
}
BENCHMARK(BM_RagdollFrame)->Unit(benchmark::kMicrosecond);

void BM_ScreenRay(benchmark::State& state) {
    Level level;
    level.buildTrack(20);
    // No frame runs inside the loop, so the rays meet a level that stands still.
    level.engine.runFrame(kStep);
    float z = 0.0f;
    for (auto _ : state) {
        z = z > kTrackLength ? 0.0f : z + 0.37f;
        // From height 8 the ray meets the ground about 6.4 further along z; even the last start,
        // just past 240, lands before the track's end at 250.1.
        Ray ray{{0, 8, z}, glm::normalize(glm::vec3(0.1f, -1.0f, 0.8f))};
        benchmark::DoNotOptimize(level.world->raycast(ray, 100.0f, QueryTriggers::Ignore));
    }
}
BENCHMARK(BM_ScreenRay)->Unit(benchmark::kMicrosecond);

}  // namespace

// Defines main, so it must stand outside the unnamed namespace.
BENCHMARK_MAIN();
