// AutoPlayer: start tap, look-ahead planning and finger-like steering.
#include "game/autoplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Pointer.h"
#include "engine/path/Path.h"
#include "engine/path/PathFollower.h"
#include "engine/path/SplinePath.h"
#include "engine/render/Camera.h"
#include "game/autoplay/ScreenPresser.h"
#include "game/autoplay/TrackView.h"

namespace game {

namespace {

constexpr int kSettleFrames = 20;        // let the HUD come up before the start tap
constexpr float kBound = 0.4f;           // the steering range either side of the path
constexpr float kLaneStep = 0.05f;
constexpr float kColumnHalf = 0.1f;      // half a cube
constexpr float kWallMargin = 0.04f;
constexpr float kPickupReach = 0.2f;     // the column's trigger meets a pickup this far sideways
constexpr float kLookAhead = 5.0f;
constexpr float kLookBehind = 0.35f;
constexpr float kMaxPixelsPerFrame = 28.0f;
constexpr float kSteerGain = 0.6f;
constexpr float kEdgePixels = 60.0f;
constexpr float kFatal = -1000.0f;
constexpr float kCommit = 1.0f;          // a hazard this close can no longer be steered round

// Walls ahead over one lane, counted by where they stand along the path.
using WallCounts = std::vector<std::pair<int, int>>;

void countWall(WallCounts& walls, int at) {
    for (auto& [where, count] : walls)
        if (where == at) {
            ++count;
            return;
        }
    walls.emplace_back(at, 1);
}

// Everything that can end the run or take cubes on the straight past the finish line, where the
// column no longer follows the path: things are placed in the column's own frame instead.
constexpr std::string_view kRampTags[] = {"UproadCubes", "Gem"};

bool isPickup(TrackThing kind) {
    return kind == TrackThing::Cube || kind == TrackThing::Gem || kind == TrackThing::SuperCube;
}

// Cubes are the column's life: the lower the stack, the more one is worth.
float pickupValue(TrackThing kind, int stack) {
    if (kind == TrackThing::Gem) return 0.7f;
    return kind == TrackThing::Cube ? 1.0f + 2.0f / static_cast<float>(std::max(1, stack)) : 3.0f;
}

// A hazard farther on can still be steered round, so it weighs less the farther it is; only one
// about to be met rules the lane out. So when every lane is blocked somewhere ahead, the column
// clears the nearest block first.
float hazard(float ahead) { return ahead < kCommit ? kFatal : 0.2f * kFatal / (1.0f + ahead); }

// How good it is to be at `lane` for what lies ahead.
float laneScore(const std::vector<SeenThing>& seen, float lane, float current, float here, int stack, WallCounts& walls) {
    float score = -0.6f * std::abs(lane - current);
    walls.clear();
    for (const SeenThing& it : seen) {
        const float ahead = it.along - here;
        const bool near = it.along + it.depth > here - kLookBehind && ahead - it.depth < kLookAhead;
        if (!near) continue;
        const float weight = 1.0f / (1.0f + 0.4f * std::max(0.0f, ahead));
        const float gap = std::abs(it.side - lane);
        if (isPickup(it.kind)) {
            if (ahead < -0.1f || gap > kPickupReach) continue;
            score += pickupValue(it.kind, stack) * weight;
        } else if (gap < it.half + kColumnHalf + kWallMargin) {
            if (it.kind == TrackThing::Wall) {
                countWall(walls, static_cast<int>(std::lround(it.along * 10.0f)));
            } else if (it.kind == TrackThing::Hole) {
                score += stack <= 2 ? hazard(ahead - it.depth) : -4.0f * (1.0f + weight);
            } else if (it.kind == TrackThing::Obstacle) {
                score += hazard(ahead - it.depth);
            }
        }
    }
    for (const auto& [at, height] : walls)
        score += height >= stack ? hazard(static_cast<float>(at) * 0.1f - here - 0.1f) : -6.0f * static_cast<float>(height);
    return score;
}

}  // namespace

struct AutoPlayer::State {
    eng::Scene* scene = nullptr;
    long long frames = 0;
    bool started = false;  // the start tap is done
    bool pressed = false;
    bool liftNext = false;
    glm::vec2 finger{0.0f};
    float target = 0.0f;
    eng::Ref<eng::SceneObject> player;
    TrackView track;
    std::vector<SeenThing> seen;  // scratch, kept to spare the allocations
    WallCounts walls;
    ScreenPresser presser;
};

namespace {

// What lies ahead on the straight past the finish line, `along` measured from the column.
void seeRamp(const eng::Scene& scene, const eng::Transform& rig, std::vector<SeenThing>& out) {
    const glm::vec3 origin = rig.position();
    const glm::vec3 forward = rig.forward();
    const glm::vec3 right = rig.right();
    for (std::string_view tag : kRampTags)
        for (eng::SceneObject* o : scene.findAllWithTag(tag)) {
            if (!o->activeInHierarchy()) continue;
            const glm::vec3 p = o->transform().position() - origin;
            SeenThing thing;
            thing.kind = tag == "Gem" ? TrackThing::Gem : TrackThing::Obstacle;
            thing.along = glm::dot(p, forward);
            thing.side = glm::dot(p, right);
            const glm::vec3 scale = o->transform().lossyScale();
            thing.half = thing.kind == TrackThing::Obstacle ? scale.x * 0.5f : 0.1f;
            thing.depth = thing.kind == TrackThing::Obstacle ? scale.z * 0.5f : 0.1f;
            thing.position = o->transform().position();
            if (thing.along > -1.0f && thing.along < kLookAhead + 1.0f) out.push_back(thing);
        }
}

}  // namespace

AutoPlayer::AutoPlayer() : state_(std::make_unique<State>()) {}
AutoPlayer::~AutoPlayer() = default;

float AutoPlayer::target() const { return state_->target; }

void AutoPlayer::sceneLoaded(eng::Engine& engine, eng::Scene& scene) {
    const glm::vec2 finger = state_->finger;
    *state_ = State{};
    state_->scene = &scene;
    // A finger still down from the last scene lifts, so the new one starts with a fresh press.
    if (auto* pointer = engine.find<eng::Pointer>(); pointer && pointer->rawHeld()) pointer->release(finger);
}

void AutoPlayer::beginFrame(eng::Engine& engine) {
    State& s = *state_;
    eng::Scene* scene = engine.activeScene();
    auto* pointer = engine.find<eng::Pointer>();
    if (!scene || !pointer) return;
    if (scene != s.scene) sceneLoaded(engine, *scene);  // the first scene loads before we exist

    if (s.presser.step(engine, *scene)) {
        // The run is over: the finger comes off the screen to press on.
        if (s.pressed) pointer->release(s.finger);
        s.pressed = false;
        return;
    }
    if (!s.player || !s.player->activeInHierarchy()) s.player = scene->find("Player");
    eng::SceneObject* player = s.player.get();
    eng::SceneObject* rig = player ? player->parent() : nullptr;
    auto* follower = rig ? rig->getComponent<eng::PathFollower>() : nullptr;
    eng::Camera* camera = eng::Camera::main(*scene);
    if (!follower || !follower->path() || !camera) return;

    const glm::vec2 size = glm::vec2(camera->pixelSize());
    // The start hint's height on the HUD's 9:16 layout, which a taller screen keeps at its bottom
    // (there the same fraction of the whole height lands on the shop button).
    const float layoutHeight = std::min(size.y, size.x * 1280.0f / 720.0f);
    const glm::vec2 home(size.x * 0.5f, size.y - layoutHeight + layoutHeight * 0.72f);
    if (++s.frames < kSettleFrames) return;

    // The start tap: a press and a release on the start hint; the drag begins with the next press.
    if (!s.started) {
        if (!s.pressed) {
            pointer->press(home);
            s.pressed = true;
        } else {
            pointer->release(home);
            s.pressed = false;
            s.started = true;
        }
        return;
    }
    if (!s.pressed) {
        s.finger = home;
        pointer->press(s.finger);
        s.pressed = true;
        return;
    }
    if (s.liftNext) {
        pointer->release(s.finger);
        s.liftNext = false;
        s.pressed = false;
        s.frames = kSettleFrames;  // press again next frame
        return;
    }

    eng::Transform* cubes = player->transform().find("Cubes");
    const int stack = cubes ? static_cast<int>(cubes->childCount()) : 0;
    const glm::vec3 playerPos = player->transform().position();
    s.seen.clear();
    float here = 0.0f;
    if (follower->follow) {
        const eng::SplinePath& path = follower->path()->spline();
        here = follower->distance();
        s.track.refresh(*scene, path, playerPos);
        s.track.collect(path, here - 2.0f, here + kLookAhead, playerPos, kLookAhead + 2.0f, s.seen);
    } else {
        seeRamp(*scene, rig->transform(), s.seen);
    }

    const float current = player->transform().localPosition().x;
    float best = current, bestScore = -1e9f;
    for (float lane = -kBound; lane <= kBound + 1e-4f; lane += kLaneStep) {
        float score = laneScore(s.seen, lane, current, here, stack, s.walls);
        if (score > bestScore + 1e-4f) {
            bestScore = score;
            best = lane;
        }
    }
    s.target = best;

    // Drag: as many pixels as the offset needs on the drag plane, no faster than a finger.
    const glm::vec3 right = rig->transform().right();
    const glm::vec3 a = camera->worldToScreenPoint(playerPos);
    const glm::vec3 b = camera->worldToScreenPoint(playerPos + right * 0.1f);
    float pixelsPerUnit = (b.x - a.x) / 0.1f;
    if (std::abs(pixelsPerUnit) < 1.0f) pixelsPerUnit = 300.0f;
    // Less than the whole way each frame: the camera eases after the column, so a finger held
    // still goes on moving it a little, and a full step would overshoot into a wall's edge.
    const float step =
        std::clamp(kSteerGain * (best - current) * pixelsPerUnit, -kMaxPixelsPerFrame, kMaxPixelsPerFrame);
    s.finger.x += step;
    pointer->move(s.finger);
    if (s.finger.x < kEdgePixels || s.finger.x > size.x - kEdgePixels) s.liftNext = true;
}

void installAutoPlayer(eng::Engine& engine) { engine.addSystem(std::make_unique<AutoPlayer>()); }

}  // namespace game
