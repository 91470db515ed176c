// Every frame of HLevel1's run, headless (logic and physics, nothing drawn), against a bare
// Bullet world holding the same bodies, stepped the same way, in the same process.
//
// - The game: the real launch (content, store, services, systems) opened on HLevel1 with a fixed
//   seed and clock. The measured frames are the whole run: from the first frame the column
//   follows its path to the last, every pickup, wall and the finish line included. The frames
//   before (start-up, the tap that starts the run) are run untimed.
// - The player: the built-in autoplayer rides the run once; what its finger did, frame by frame,
//   is then fed to every measured launch as scripted input, as a human's finger would be. The
//   frame thus costs what the game costs, not what planning a ride costs. The replayed run is
//   checked to be the autoplayed one.
// - No frame is drawn, so the animation that only shows and is culled when unseen (pickup spins,
//   the character's bones) writes no pose.
// - Bare Bullet: every active collider of the game's scene at the run's first frame, made into
//   plain Bullet objects (static, kinematic, dynamic, triggers) in a world with the engine's
//   broadphase settings (deferred pairing, no forced bounds update), stepped with
//   stepSimulation(1/60, 8, 0.02): the same fixed steps per frame as the engine. Kinematic ones
//   (the column and the bodies riding it) replay the poses they had in the game over the run, so
//   the broadphase sees the same motion.
// - BM_WholeLevel times every frame of the run on each side, one side after the other (never
//   interleaved), and reports p50, p99 and max of each and the ratio of each to the bare world's.
// - BM_RewardRamp does the same for the reward ramp: every frame from the one after the column
//   crossed the finish line to the one that won the run (the column spending its cubes on the
//   barrier groups). The game plays the run before it untimed; the bare world holds the colliders
//   as they stood at the finish line and replays the poses the column's bodies had on the ramp.
//   Cubes knocked off the column fall as dynamic bodies in the game; the bare world replays them
//   as kinematic poses, so it does no solver work for them: the ratio leans against us.
#include <benchmark/benchmark.h>

#include <stdlib.h>  // mkdtemp

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "app/CommandLine.h"
#include "app/Launch.h"
#include "engine/core/Engine.h"
#include "engine/core/LocalTime.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Pointer.h"
#include "engine/path/PathFollower.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "game/run/Player.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kStep = 0.02f;
constexpr int kMaxSteps = 8;
// Past any run of HLevel1: a run still going then is an error.
constexpr long long kMaxFrames = 20000;

btVector3 toBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
btTransform toBt(const glm::vec3& p, const glm::quat& q) { return btTransform(btQuaternion(q.x, q.y, q.z, q.w), toBt(p)); }

std::filesystem::path executablePath() {
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path("bench_game") : path;
}

// The game ---------------------------------------------------------------------------------------

// The pointer events of an autoplayed run: those fed during frame f, seen by frame f + 1.
using InputScript = std::vector<std::vector<eng::Pointer::Event>>;

class GameRun {
public:
    // Autoplayed when `script` is null, else fed the script.
    explicit GameRun(const InputScript* script = nullptr) : script_(script) {
        std::string dir = (std::filesystem::temp_directory_path() / "cubetrail-bench-XXXXXX").string();
        if (!mkdtemp(dir.data())) throw std::runtime_error("cannot make a temporary data dir");
        dataDir_ = dir;
        app::LaunchOptions options;
        options.headless = true;
        options.autoplay = script == nullptr;
        options.contentDir = std::filesystem::path(CUBETRAIL_SOURCE_CONTENT);
        options.dataDir = dataDir_;
        options.scene = "HLevel1";
        options.seed = 20240601;
        options.nowTicks = eng::ticksFromDateTime({2024, 6, 1, 12, 0, 0, 0});
        auto opened = app::Launch::open(options, executablePath(), std::cerr);
        if (std::holds_alternative<int>(opened)) {
            std::filesystem::remove_all(dataDir_);
            throw std::runtime_error("the game did not open (exit " + std::to_string(std::get<int>(opened)) + ")");
        }
        launch_ = std::move(std::get<std::unique_ptr<app::Launch>>(opened));
        pointer_ = launch_->engine().find<eng::Pointer>();
        if (!pointer_) throw std::runtime_error("the game has no pointer");
    }
    ~GameRun() {
        launch_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    eng::Engine& engine() { return launch_->engine(); }
    long long frames() const { return frames_; }
    void frame() {
        if (script_ && frames_ > 0 && static_cast<std::size_t>(frames_ - 1) < script_->size()) {
            for (const eng::Pointer::Event& e : (*script_)[static_cast<std::size_t>(frames_ - 1)]) feed(*pointer_, e);
        }
        launch_->engine().runFrame(kFrame);
        if (recording_) recording_->push_back(pointer_->pending());
        ++frames_;
    }
    // Keeps what the autoplayer fed after each frame from now on.
    void record(InputScript& into) { recording_ = &into; }
    glm::vec3 playerPosition() {
        eng::SceneObject* player = engine().activeScene()->find("Player");
        return player ? player->transform().position() : glm::vec3(NAN);
    }
    void runTo(long long frame) {
        while (frames_ < frame) this->frame();
    }

    // Still in HLevel1 with the column following its path: the run has neither ended nor failed.
    bool columnMoving() {
        eng::Scene* scene = engine().activeScene();
        if (!scene || scene->name() != "HLevel1") return false;
        eng::SceneObject* player = scene->find("Player");
        eng::SceneObject* column = player ? player->parent() : nullptr;
        auto* follower = column ? column->getComponent<eng::PathFollower>() : nullptr;
        return follower && follower->follow;
    }
    // Past the finish line, the ramp not yet won: the column is spending its cubes.
    bool onRamp() {
        eng::Scene* scene = engine().activeScene();
        if (!scene || scene->name() != "HLevel1") return false;
        eng::SceneObject* object = scene->find("Player");
        auto* player = object ? object->getComponent<game::Player>() : nullptr;
        return player && player->isRewardPlaying && !player->isRewardFinish;
    }

private:
    static void feed(eng::Pointer& pointer, const eng::Pointer::Event& e) {
        switch (e.kind) {
            case eng::Pointer::EventKind::Press: pointer.press(e.position); break;
            case eng::Pointer::EventKind::Move: pointer.move(e.position); break;
            case eng::Pointer::EventKind::Release: pointer.release(e.position); break;
        }
    }

    std::filesystem::path dataDir_;
    std::unique_ptr<app::Launch> launch_;
    long long frames_ = 0;
    eng::Pointer* pointer_ = nullptr;
    const InputScript* script_ = nullptr;
    InputScript* recording_ = nullptr;
};

// A launch at the first frame of its run, with the column following its path; throws when the
// run does not start, or does not start at `expected` (when given).
std::unique_ptr<GameRun> startOfRun(const InputScript* script, InputScript* recording, long long expected = -1) {
    auto run = std::make_unique<GameRun>(script);
    if (recording) run->record(*recording);
    while (!run->columnMoving()) {
        if (run->frames() >= kMaxFrames) throw std::runtime_error("the run never started");
        run->frame();
    }
    if (expected >= 0 && run->frames() != expected)
        throw std::runtime_error("the replayed input started the run at another frame");
    return run;
}

// The bodies of the scene, as plain data ------------------------------------------------------

struct ShapePart {
    eng::ColliderShape shape;
    btTransform offset;  // relative to its body
};

struct BodyPlan {
    enum class Kind { Static, Kinematic, Dynamic };
    Kind kind = Kind::Static;
    bool trigger = false;
    bool rider = false;   // rides the column: never paired with another rider, as in the engine
    float mass = 0.0f;
    btTransform pose;
    btVector3 velocity{0, 0, 0};
    btVector3 angularVelocity{0, 0, 0};
    std::vector<ShapePart> parts;
};

struct LevelSnapshot {
    std::vector<BodyPlan> bodies;
    std::vector<int> kinematic;                  // indices into bodies, in replay order
    std::vector<std::vector<btTransform>> poses;  // per frame of the run, per kinematic body
    InputScript input;       // the autoplayer's, from launch to the run's end
    long long firstFrame = 0;        // of the run: the column follows its path from here
    glm::vec3 playerAtStart{0.0f};   // where the run had the character then
    glm::vec3 playerAtEnd{0.0f};     // and after its last frame
    int statics = 0, kinematics = 0, riders = 0, dynamics = 0, triggers = 0, colliders = 0, joints = 0;
};

// A scene object's collider pose: the centre scaled and turned into world space.
glm::vec3 centreOf(const eng::Transform& t, const glm::vec3& centre) {
    return t.position() + t.rotation() * (t.lossyScale() * centre);
}

// What to replay for one kinematic body: its source, and the centre offset for a lone trigger.
struct Source {
    eng::Ref<eng::SceneObject> object;
    glm::vec3 centre{0.0f};
};

LevelSnapshot snapshot(eng::Scene& scene, std::vector<Source>& sources) {
    LevelSnapshot level;
    std::vector<std::pair<eng::Rigidbody*, int>> bodyIndex;
    auto bodyOf = [&](eng::Rigidbody* rb) -> BodyPlan& {
        for (auto& [r, i] : bodyIndex)
            if (r == rb) return level.bodies[static_cast<std::size_t>(i)];
        BodyPlan plan;
        const eng::Transform& t = rb->object().transform();
        plan.pose = toBt(t.position(), t.rotation());
        plan.rider = rb->isRiding();
        plan.kind = rb->isKinematic || rb->isRiding() ? BodyPlan::Kind::Kinematic : BodyPlan::Kind::Dynamic;
        plan.mass = plan.kind == BodyPlan::Kind::Dynamic ? std::max(rb->mass, 1e-3f) : 0.0f;
        plan.velocity = toBt(rb->velocity());
        plan.angularVelocity = toBt(rb->angularVelocity());
        bodyIndex.emplace_back(rb, static_cast<int>(level.bodies.size()));
        level.bodies.push_back(plan);
        if (plan.kind == BodyPlan::Kind::Kinematic) sources.push_back({&rb->object(), glm::vec3(0.0f)});
        return level.bodies.back();
    };
    for (eng::SceneObject* o : scene.objects()) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        level.joints += static_cast<int>(o->getComponents<eng::Joint>().size());
        for (eng::Collider* c : o->getComponents<eng::Collider>()) {
            if (!c->isActiveAndEnabled()) continue;
            ++level.colliders;
            const eng::Transform& t = o->transform();
            eng::ColliderShape shape = c->shape(glm::abs(t.lossyScale()));
            btTransform pose = toBt(centreOf(t, c->center()), t.rotation());
            eng::Rigidbody* rb = c->attachedRigidbody();
            if (c->isTrigger() || !rb) {
                // A collider object of its own, as the engine makes for static colliders and triggers.
                BodyPlan plan;
                plan.trigger = c->isTrigger();
                plan.pose = pose;
                plan.parts.push_back({shape, btTransform::getIdentity()});
                if (rb) {
                    plan.kind = BodyPlan::Kind::Kinematic;
                    plan.rider = rb->isRiding();
                    sources.push_back({o, c->center()});
                }
                level.bodies.push_back(plan);
                continue;
            }
            BodyPlan& body = bodyOf(rb);
            body.parts.push_back({shape, body.pose.inverse() * pose});
        }
    }
    for (std::size_t i = 0; i < level.bodies.size(); ++i) {
        const BodyPlan& b = level.bodies[i];
        if (b.kind == BodyPlan::Kind::Kinematic) level.kinematic.push_back(static_cast<int>(i));
        if (b.trigger) ++level.triggers;
        if (b.kind == BodyPlan::Kind::Static) ++level.statics;
        if (b.kind == BodyPlan::Kind::Kinematic) ++level.kinematics;
        if (b.rider) ++level.riders;
        if (b.kind == BodyPlan::Kind::Dynamic) ++level.dynamics;
    }
    return level;
}

// The poses of the kinematic bodies of `taken`, one set per frame for as long as `more` holds.
template <class More>
void recordPoses(GameRun& run, LevelSnapshot& taken, const std::vector<Source>& sources, More more) {
    std::vector<btTransform> last(taken.kinematic.size());
    for (std::size_t k = 0; k < last.size(); ++k)
        last[k] = taken.bodies[static_cast<std::size_t>(taken.kinematic[k])].pose;
    while (more()) {
        if (run.frames() >= kMaxFrames) throw std::runtime_error("the run never ended");
        run.frame();
        for (std::size_t k = 0; k < sources.size(); ++k) {
            // A body gone from the game (a cube left behind and removed) stays where it was.
            if (eng::SceneObject* o = sources[k].object.get()) {
                const eng::Transform& t = o->transform();
                last[k] = toBt(centreOf(t, sources[k].centre), t.rotation());
            }
        }
        taken.poses.push_back(last);
    }
}

struct Recording {
    LevelSnapshot run;   // from the column's first move to the finish line
    LevelSnapshot ramp;  // from the finish line to the win
};

// The game's scene at the run's first frame and at the finish line, and its kinematic poses over
// the run and over the ramp, taken once per process.
const Recording& recording() {
    static const Recording taken = [] {
        Recording r;
        InputScript input;
        auto run = startOfRun(nullptr, &input);
        std::vector<Source> sources;
        r.run = snapshot(*run->engine().activeScene(), sources);
        r.run.firstFrame = run->frames();
        r.run.playerAtStart = run->playerPosition();
        recordPoses(*run, r.run, sources, [&] { return run->columnMoving(); });
        r.run.playerAtEnd = run->playerPosition();
        if (!run->onRamp()) throw std::runtime_error("the run did not end on the reward ramp");
        std::vector<Source> rampSources;
        r.ramp = snapshot(*run->engine().activeScene(), rampSources);
        r.ramp.firstFrame = run->frames();
        r.ramp.playerAtStart = r.run.playerAtEnd;
        recordPoses(*run, r.ramp, rampSources, [&] { return run->onRamp(); });
        r.ramp.playerAtEnd = run->playerPosition();
        r.run.input = std::move(input);
        return r;
    }();
    return taken;
}

const LevelSnapshot& levelSnapshot() { return recording().run; }
const LevelSnapshot& rampSnapshot() { return recording().ramp; }

// A launch fed the autoplayer's input, at the first frame of its run.
std::unique_ptr<GameRun> runStart() {
    const LevelSnapshot& level = levelSnapshot();
    auto run = startOfRun(&level.input, nullptr, level.firstFrame);
    if (glm::length(run->playerPosition() - level.playerAtStart) > 1e-4f)
        throw std::runtime_error("the replayed input did not start the autoplayed run");
    return run;
}

int runFrames() { return static_cast<int>(levelSnapshot().poses.size()); }

// Bare Bullet ----------------------------------------------------------------------------------

std::unique_ptr<btCollisionShape> makeShape(const eng::ColliderShape& s) {
    switch (s.kind) {
        case eng::ColliderShape::Kind::Box: return std::make_unique<btBoxShape>(toBt(s.halfExtents));
        case eng::ColliderShape::Kind::Sphere: return std::make_unique<btSphereShape>(s.radius);
        case eng::ColliderShape::Kind::Capsule:
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, s.height);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, s.height);
            return std::make_unique<btCapsuleShape>(s.radius, s.height);
    }
    return nullptr;
}

// Within what a round trip through the transform tree loses, as the engine judges it.
bool nearIdentity(const btTransform& t) {
    return t.getOrigin().length2() < 1e-10f && std::abs(std::abs(t.getRotation().getW()) - 1.0f) < 1e-6f;
}

class BareWorld {
public:
    explicit BareWorld(const LevelSnapshot& level) : level_(level) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        // The engine's broadphase settings: resting statics keep their bounds, only moving
        // objects are refreshed each step, and moved proxies are paired in one deferred pass.
        world_.setForceUpdateAllAabbs(false);
        broadphase_.m_deferedcollide = true;
        for (const BodyPlan& plan : level.bodies) add(plan);
    }
    ~BareWorld() {
        for (auto& o : objects_) {
            if (auto* rb = btRigidBody::upcast(o.get())) world_.removeRigidBody(rb);
            else world_.removeCollisionObject(o.get());
        }
    }
    BareWorld(const BareWorld&) = delete;
    BareWorld& operator=(const BareWorld&) = delete;

    // One 1/60 s frame: the column's bodies moved to where the game had them, then Bullet's step.
    int frame() {
        const auto& poses = level_.poses[static_cast<std::size_t>(frame_ % static_cast<long long>(level_.poses.size()))];
        for (std::size_t k = 0; k < kinematic_.size(); ++k) kinematic_[k]->setWorldTransform(poses[k]);
        ++frame_;
        return world_.stepSimulation(kFrame, kMaxSteps, kStep);
    }

private:
    btCollisionShape* shapeOf(const BodyPlan& plan) {
        bool single = plan.parts.size() == 1 && nearIdentity(plan.parts[0].offset);
        if (single) {
            shapes_.push_back(makeShape(plan.parts[0].shape));
            return shapes_.back().get();
        }
        auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(plan.parts.size()));
        for (const ShapePart& part : plan.parts) {
            shapes_.push_back(makeShape(part.shape));
            compound->addChildShape(part.offset, shapes_.back().get());
        }
        shapes_.push_back(std::move(compound));
        return shapes_.back().get();
    }

    void add(const BodyPlan& plan) {
        // Groups as the engine pairs them: statics never with statics, riders never with riders.
        using P = btBroadphaseProxy;
        int group = P::DefaultFilter;
        int mask = P::AllFilter;
        if (plan.kind == BodyPlan::Kind::Static) {
            group = P::StaticFilter;
            mask = P::AllFilter ^ P::StaticFilter;
        } else if (plan.rider) {
            group = P::KinematicFilter;
            mask = P::AllFilter ^ P::KinematicFilter;
        }
        btCollisionShape* shape = shapeOf(plan);
        if (plan.trigger) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shape);
            o->setWorldTransform(plan.pose);
            bool kinematic = plan.kind == BodyPlan::Kind::Kinematic;
            o->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                 (kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT
                                            : btCollisionObject::CF_STATIC_OBJECT));
            o->forceActivationState(kinematic ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
            world_.addCollisionObject(o.get(), group, mask);
            if (kinematic) kinematic_.push_back(o.get());
            objects_.push_back(std::move(o));
            return;
        }
        btVector3 inertia(0, 0, 0);
        if (plan.kind == BodyPlan::Kind::Dynamic) shape->calculateLocalInertia(plan.mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(plan.mass, nullptr, shape, inertia);
        auto rb = std::make_unique<btRigidBody>(info);
        rb->setWorldTransform(plan.pose);
        rb->setInterpolationWorldTransform(plan.pose);
        if (plan.kind == BodyPlan::Kind::Kinematic)
            rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        world_.addRigidBody(rb.get(), group, mask);
        if (plan.kind == BodyPlan::Kind::Kinematic) {
            rb->forceActivationState(DISABLE_DEACTIVATION);
            kinematic_.push_back(rb.get());
        } else if (plan.kind == BodyPlan::Kind::Dynamic) {
            rb->setLinearVelocity(plan.velocity);
            rb->setAngularVelocity(plan.angularVelocity);
        }
        objects_.push_back(std::move(rb));
    }

    const LevelSnapshot& level_;
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    std::vector<btCollisionObject*> kinematic_;  // in the snapshot's replay order
    long long frame_ = 0;
};

void setBodyCounters(benchmark::State& state, const LevelSnapshot& level) {
    state.counters["bodies"] = static_cast<double>(level.bodies.size());
    state.counters["static"] = level.statics;
    state.counters["kinematic"] = level.kinematics;
    state.counters["riders"] = level.riders;
    state.counters["dynamic"] = level.dynamics;
    state.counters["triggers"] = level.triggers;
    state.counters["joints"] = level.joints;
}

// The benchmarks ------------------------------------------------------------------------------

// Keeps a game run inside its run, opening a fresh one (untimed) after each.
struct GameWindow {
    std::unique_ptr<GameRun> run = runStart();
    int used = 0;
    // False when the run had not ridden the autoplayed run to its end.
    bool renew(benchmark::State& state) {
        state.PauseTiming();
        bool ok = endedAsRecorded();
        run.reset();
        run = runStart();
        used = 0;
        state.ResumeTiming();
        return ok;
    }
    bool endedAsRecorded() {
        return !run->columnMoving() && glm::length(run->playerPosition() - levelSnapshot().playerAtEnd) < 1e-3f;
    }
};

struct BareWindow {
    const LevelSnapshot& level;
    std::unique_ptr<BareWorld> world = std::make_unique<BareWorld>(level);
    int used = 0;
    void renew(benchmark::State& state) {
        state.PauseTiming();
        world.reset();
        world = std::make_unique<BareWorld>(level);
        used = 0;
        state.ResumeTiming();
    }
};

// A mean frame of the whole run, the run over and over.
void BM_GameFrame(benchmark::State& state) {
    setBodyCounters(state, levelSnapshot());
    GameWindow game;
    for (auto _ : state) {
        if (game.used == runFrames() && !game.renew(state)) {
            state.SkipWithError("the replayed run did not end as the autoplayed one");
            break;
        }
        game.run->frame();
        ++game.used;
    }
    state.counters["run_frames"] = runFrames();
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_BareBulletFrame(benchmark::State& state) {
    const LevelSnapshot& level = levelSnapshot();
    setBodyCounters(state, level);
    BareWindow bare{level};
    long long steps = 0;
    for (auto _ : state) {
        if (bare.used == runFrames()) bare.renew(state);
        steps += bare.world->frame();
        ++bare.used;
    }
    state.counters["steps_per_frame"] =
        static_cast<double>(steps) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(BM_BareBulletFrame)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

double percentile(std::vector<double> samples, double p) {
    if (samples.empty()) return 0.0;
    std::size_t at = std::min(samples.size() - 1, static_cast<std::size_t>(p * static_cast<double>(samples.size())));
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(at), samples.end());
    return samples[at];
}

using Clock = std::chrono::steady_clock;

double microsecondsSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

// p50, p99 and max of each side, each over the bare world's, and the game's p99 over its p50.
void reportWindow(benchmark::State& state, const std::vector<double>& gameUs, const std::vector<double>& bareUs) {
    const double g50 = percentile(gameUs, 0.5), g99 = percentile(gameUs, 0.99), gMax = percentile(gameUs, 1.0);
    const double b50 = percentile(bareUs, 0.5), b99 = percentile(bareUs, 0.99), bMax = percentile(bareUs, 1.0);
    auto ratio = [](double a, double b) { return b > 0.0 ? a / b : 0.0; };
    state.counters["game_p50_us"] = g50;
    state.counters["game_p99_us"] = g99;
    state.counters["game_max_us"] = gMax;
    state.counters["bare_p50_us"] = b50;
    state.counters["bare_p99_us"] = b99;
    state.counters["bare_max_us"] = bMax;
    state.counters["p50_ratio"] = ratio(g50, b50);
    state.counters["p99_ratio"] = ratio(g99, b99);
    state.counters["max_ratio"] = ratio(gMax, bMax);
    state.counters["game_p99_over_p50"] = ratio(g99, g50);
}

// Times `frames` frames of `step`, one sample each.
template <class Step>
void timeFrames(int frames, std::vector<double>& into, Step step) {
    for (int f = 0; f < frames; ++f) {
        auto t0 = Clock::now();
        step();
        into.push_back(microsecondsSince(t0));
    }
}

// A stretch of the run: where it starts and how to tell that a replay went through it as the
// autoplayed run did.
struct Window {
    const LevelSnapshot& level;
    bool (GameRun::*inside)();  // true on every frame of the stretch
    const char* counter;        // names its frame count
};

// One iteration: the replay played untimed up to the window, then every frame of the window in
// the game, then every frame of it in the bare world.
void timeWindow(benchmark::State& state, const Window& window) {
    const LevelSnapshot& level = window.level;
    const int frames = static_cast<int>(level.poses.size());
    auto at = [](GameRun& run, const glm::vec3& where) { return glm::length(run.playerPosition() - where) < 1e-3f; };
    setBodyCounters(state, level);
    std::vector<double> gameUs, bareUs;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = runStart();
        run->runTo(level.firstFrame);
        if (!(run.get()->*window.inside)() || !at(*run, level.playerAtStart)) {
            state.SkipWithError("the replay did not reach the stretch as the autoplayed run");
            break;
        }
        auto bare = std::make_unique<BareWorld>(level);
        state.ResumeTiming();
        timeFrames(frames, gameUs, [&] { run->frame(); });
        timeFrames(frames, bareUs, [&] { bare->frame(); });
        state.PauseTiming();
        if ((run.get()->*window.inside)() || !at(*run, level.playerAtEnd)) {
            state.SkipWithError("the replay did not end the stretch as the autoplayed run");
            break;
        }
        run.reset();
        bare.reset();
        state.ResumeTiming();
    }
    state.counters[window.counter] = frames;
    reportWindow(state, gameUs, bareUs);
}

void BM_WholeLevel(benchmark::State& state) { timeWindow(state, {levelSnapshot(), &GameRun::columnMoving, "run_frames"}); }
// Five whole runs on each side.
BENCHMARK(BM_WholeLevel)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RewardRamp(benchmark::State& state) { timeWindow(state, {rampSnapshot(), &GameRun::onRamp, "ramp_frames"}); }
// The ramp is short: twenty of it on each side.
BENCHMARK(BM_RewardRamp)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
