// What the engine's physics costs over Bullet itself: one level-sized world (400 static boxes, a
// column of 40 riding bodies, 20 pickups, contact events to components) stepped through the
// engine, and the same world built directly on Bullet and stepped raw, in turns, in one run.
// Timed on each side: moving the column and the step. The engine's side sets the column's
// transform (the path follower's job) and PhysicsWorld::step pushes the riders' poses to Bullet
// and steps; Bullet's side sets every column body's world transform by hand (its pose push) and
// calls stepSimulation. Both pose pushes are inside the timed region.
// Bullet's side has the engine's broadphase settings and refuses by collision groups the pairs
// the engine's filter refuses, so the ratio is of our work alone.
// Counters: each side's median and 99th percentile step, and the ratio of the medians.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace eng;

constexpr float kStep = Time::kFixedStep;
constexpr int kCubes = 39;  // and the character: 40 column bodies
constexpr float kCube = 0.2f;
constexpr float kTrack = 400.0f;
constexpr int kGroundPieces = 100;
constexpr int kWalls = 60;
constexpr int kPiecesPerWall = 5;
constexpr int kPickups = 20;

// The column's path: down the track, weaving, back to the start at the end.
glm::vec3 columnAt(double time) {
    float z = static_cast<float>(std::fmod(3.0 * time, static_cast<double>(kTrack)));
    return {0.8f * std::sin(z * 0.3f), 0.0f, z};
}

// One box of the level: centre, size, and whether it is a pickup.
struct Piece {
    glm::vec3 at;
    glm::vec3 size;
    bool trigger;
};

std::vector<Piece> levelPieces() {
    std::vector<Piece> pieces;
    for (int i = 0; i < kGroundPieces; ++i)
        pieces.push_back({{0, -0.1f - 0.5f, 4.0f * static_cast<float>(i) + 2.0f}, {4, 1, 4}, false});
    // Rows of pieces across the track, each row one cube high at its own height.
    for (int w = 0; w < kWalls; ++w) {
        float z = 6.0f + 6.5f * static_cast<float>(w);
        float height = kCube * static_cast<float>(w % 8);
        for (int p = 0; p < kPiecesPerWall; ++p)
            pieces.push_back({{kCube * static_cast<float>(p - 2), height, z}, glm::vec3(kCube), false});
    }
    for (int g = 0; g < kPickups; ++g)
        pieces.push_back({{0, 0.5f, 9.0f + 19.0f * static_cast<float>(g)}, {0.6f, 1.0f, 0.3f}, true});
    return pieces;
}

// The engine's side ---------------------------------------------------------------------------

// Counts what reaches it, as a game component would look at tags.
class Listener : public Component {
public:
    int calls = 0;
    void onTriggerEnter(Collider& other) override { calls += other.object().compareTag("Gem"); }
    void onTriggerStay(Collider& other) override { calls += other.object().compareTag("Gem"); }
    void onTriggerExit(Collider&) override { ++calls; }
    void onCollisionEnter(const Collision& c) override { calls += c.other->compareTag("Barrier"); }
};

struct EngineLevel {
    Engine engine;
    PhysicsWorld* world = nullptr;
    SceneObject* player = nullptr;
    double time = 0.0;

    EngineLevel() {
        world = &engine.addSystem(std::make_unique<PhysicsWorld>());
        engine.setSceneBuilder([](Scene&) {});
        engine.loadSceneNow("Bench");
        Scene& scene = *engine.activeScene();
        for (const Piece& p : levelPieces()) {
            SceneObject* o = scene.spawn(p.trigger ? "Gem" : "Piece");
            o->setTag(p.trigger ? "Gem" : "Barrier");
            o->transform().setPosition(p.at);
            auto* c = o->addComponent<BoxCollider>();
            c->setSize(p.size);
            c->setTrigger(p.trigger);
            if (p.trigger) o->addComponent<Listener>();
        }
        player = scene.spawn("Player");
        SceneObject* cubes = scene.spawn("Cubes", player);
        for (int k = 0; k <= kCubes; ++k) {
            bool man = k == kCubes;
            SceneObject* o = scene.spawn(man ? "LitteMan" : "Cube", man ? player : cubes);
            o->transform().setLocalPosition({0, kCube * static_cast<float>(k) - (man ? 0.1f : 0.0f), 0});
            auto* c = o->addComponent<BoxCollider>();
            c->setSize(man ? glm::vec3(0.2f, 0.4f, 0.2f) : glm::vec3(kCube));
            if (man) c->setCenter({0, 0.2f, 0});
            o->addComponent<Rigidbody>()->settleInParent = true;
            o->addComponent<Listener>();
        }
    }
    // What the path follower does between steps.
    void move() {
        time += kStep;
        player->transform().setPosition(columnAt(time));
    }
    void step() { world->step(kStep); }
};

// Bullet's side: the same boxes, the column as kinematic bodies placed by hand ----------------

struct RawLevel {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> column;
    std::vector<glm::vec3> offsets;  // the column bodies' centres relative to the column
    double time = 0.0;

    RawLevel() {
        world.setGravity(btVector3(0, -9.81f, 0));
        // The engine world's broadphase settings (PhysicsWorld::Impl): no forced bounds update,
        // moved proxies paired in one deferred pass.
        world.setForceUpdateAllAabbs(false);
        broadphase.m_deferedcollide = true;
        // Bullet's default groups give a kinematic body no pairs with static ones: set them.
        const int staticGroup = btBroadphaseProxy::StaticFilter;
        const int columnGroup = btBroadphaseProxy::KinematicFilter;
        for (const Piece& p : levelPieces()) {
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(p.size.x, p.size.y, p.size.z) * 0.5f));
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shapes.back().get());
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.at.x, p.at.y, p.at.z)));
            int flags = btCollisionObject::CF_STATIC_OBJECT;
            if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            o->setCollisionFlags(flags);
            o->forceActivationState(ISLAND_SLEEPING);
            world.addCollisionObject(o.get(), staticGroup, columnGroup);
            statics.push_back(std::move(o));
        }
        for (int k = 0; k <= kCubes; ++k) {
            bool man = k == kCubes;
            glm::vec3 half = man ? glm::vec3(0.1f, 0.2f, 0.1f) : glm::vec3(kCube * 0.5f);
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z)));
            btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shapes.back().get());
            auto b = std::make_unique<btRigidBody>(info);
            b->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
            b->forceActivationState(DISABLE_DEACTIVATION);
            offsets.push_back({0, kCube * static_cast<float>(k) + (man ? 0.1f : 0.0f), 0});
            world.addRigidBody(b.get(), columnGroup, staticGroup);
            column.push_back(std::move(b));
        }
        place();
    }
    void place() {
        glm::vec3 at = columnAt(time);
        for (std::size_t i = 0; i < column.size(); ++i) {
            glm::vec3 p = at + offsets[i];
            column[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        }
    }
    void move() {
        time += kStep;
        place();
    }
    void step() { world.stepSimulation(kStep, 0); }
    ~RawLevel() {
        for (auto& b : column) world.removeRigidBody(b.get());
        for (auto& o : statics) world.removeCollisionObject(o.get());
    }
};

double percentile(std::vector<double> samples, double p) {
    if (samples.empty()) return 0.0;
    std::size_t at = std::min(samples.size() - 1, static_cast<std::size_t>(p * static_cast<double>(samples.size())));
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(at), samples.end());
    return samples[at];
}

// Both worlds step in turns, so that the two see the same machine at the same moments.
void BM_LevelStepVsRawBullet(benchmark::State& state) {
    EngineLevel level;
    RawLevel raw;
    for (int i = 0; i < 100; ++i) {
        level.move();
        level.step();
        raw.move();
        raw.step();
    }
    std::vector<double> ours, theirs;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        auto t0 = Clock::now();
        level.move();
        level.step();
        auto t1 = Clock::now();
        raw.move();
        raw.step();
        auto t2 = Clock::now();
        ours.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        theirs.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    double oursMedian = percentile(ours, 0.5);
    double rawMedian = percentile(theirs, 0.5);
    state.counters["engine_p50_us"] = oursMedian;
    state.counters["engine_p99_us"] = percentile(ours, 0.99);
    state.counters["raw_p50_us"] = rawMedian;
    state.counters["raw_p99_us"] = percentile(theirs, 0.99);
    state.counters["median_ratio"] = rawMedian > 0.0 ? oursMedian / rawMedian : 0.0;
    state.counters["engine_p99_over_p50"] = oursMedian > 0.0 ? percentile(ours, 0.99) / oursMedian : 0.0;
    state.counters["touching"] = static_cast<double>(level.world->stats().touchingPairs);
}
BENCHMARK(BM_LevelStepVsRawBullet)->Unit(benchmark::kMicrosecond)->Iterations(20000);

}  // namespace
