// AutoPlayer: start tap, look-ahead planning and finger-like steering.
#include "game/autoplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Pointer.h"
#include "engine/path/Path.h"
#include "engine/path/PathFollower.h"
#include "engine/render/Camera.h"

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
constexpr float kEdgePixels = 60.0f;
constexpr float kFatal = -1000.0f;

// Something on the track, in path terms.
struct Seen {
    std::string_view tag;
    float along = 0;   // distance along the path of its centre
    float depth = 0;   // half its extent along the path
    float side = 0;    // sideways offset of its centre
    float half = 0;    // half its sideways extent
};

glm::vec3 rightOf(const glm::vec3& tangent) {
    glm::vec3 r(tangent.z, 0.0f, -tangent.x);
    float len = glm::length(r);
    return len > 1e-6f ? r / len : glm::vec3(1, 0, 0);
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
    // Where each thing seen lies along the path, worked out once: finding the closest point of
    // the whole path is far dearer than the rest of a frame's planning.
    std::unordered_map<const eng::SceneObject*, std::pair<glm::vec3, float>> along;
};

AutoPlayer::AutoPlayer() : state_(std::make_unique<State>()) {}
AutoPlayer::~AutoPlayer() = default;

float AutoPlayer::target() const { return state_->target; }

void AutoPlayer::sceneLoaded(eng::Engine& /*engine*/, eng::Scene& scene) {
    *state_ = State{};
    state_->scene = &scene;
}

void AutoPlayer::beginFrame(eng::Engine& engine) {
    State& s = *state_;
    eng::Scene* scene = engine.activeScene();
    auto* pointer = engine.find<eng::Pointer>();
    if (!scene || !pointer) return;
    if (scene != s.scene) sceneLoaded(engine, *scene);  // the first scene loads before we exist

    eng::SceneObject* player = scene->find("Player");
    eng::SceneObject* rig = player ? player->parent() : nullptr;
    auto* follower = rig ? rig->getComponent<eng::PathFollower>() : nullptr;
    eng::Camera* camera = eng::Camera::main(*scene);
    if (!follower || !follower->path() || !camera) return;

    const glm::vec2 size = glm::vec2(camera->pixelSize());
    const glm::vec2 home(size.x * 0.5f, size.y * 0.72f);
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

    const eng::Path& path = *follower->path();
    const float here = follower->distance();
    eng::Transform* cubes = player->transform().find("Cubes");
    const int stack = cubes ? static_cast<int>(cubes->childCount()) : 0;
    const glm::vec3 playerPos = player->transform().position();

    // What lies ahead, in path terms.
    std::vector<Seen> seen;
    for (std::string_view tag : {"CollectableCube", "Gem", "SuperCollectableCube", "Barrier", "Space", "Bridge"}) {
        for (eng::SceneObject* o : scene->findAllWithTag(tag)) {
            if (o->destroyed() || !o->activeInHierarchy()) continue;
            const glm::vec3 p = o->transform().position();
            if (glm::distance(p, playerPos) > kLookAhead + 2.0f) continue;
            Seen item{tag};
            auto known = s.along.find(o);
            if (known == s.along.end() || known->second.first != p)
                known = s.along.insert_or_assign(o, std::make_pair(p, path.closestDistance(p))).first;
            item.along = known->second.second;
            if (item.along < here - 2.0f || item.along > here + kLookAhead) continue;
            const glm::vec3 onPath = path.pointAt(item.along);
            item.side = glm::dot(p - onPath, rightOf(path.tangentAt(item.along)));
            const glm::vec3 scale = o->transform().lossyScale();
            const bool piece = tag == "Barrier" || tag == "Space" || tag == "Bridge";
            item.half = piece ? scale.x * 0.5f : 0.1f;
            item.depth = piece ? scale.z * 0.5f : 0.1f;
            seen.push_back(item);
        }
    }

    const float current = player->transform().localPosition().x;
    float best = current, bestScore = -1e9f;
    for (float lane = -kBound; lane <= kBound + 1e-4f; lane += kLaneStep) {
        float score = -0.6f * std::abs(lane - current);
        std::map<int, int> wallHeight;  // pieces over this lane, by wall position
        for (const Seen& it : seen) {
            const float ahead = it.along - here;
            const bool near = it.along + it.depth > here - kLookBehind && ahead - it.depth < kLookAhead;
            if (!near) continue;
            const float weight = 1.0f / (1.0f + 0.4f * std::max(0.0f, ahead));
            const float gap = std::abs(it.side - lane);
            if (it.tag == "CollectableCube" || it.tag == "Gem" || it.tag == "SuperCollectableCube") {
                if (ahead < -0.1f || gap > kPickupReach) continue;
                float value = it.tag == "Gem" ? 0.7f : it.tag == "CollectableCube" ? 1.0f : 3.0f;
                score += value * weight;
            } else if (gap < it.half + kColumnHalf + kWallMargin) {
                if (it.tag == "Barrier") {
                    ++wallHeight[static_cast<int>(std::lround(it.along * 10.0f))];
                } else if (it.tag == "Space") {
                    score += stack <= 2 ? kFatal : -4.0f * (1.0f + weight);
                }
            }
        }
        for (const auto& [at, height] : wallHeight)
            score += height >= stack ? kFatal : -3.0f * static_cast<float>(height);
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
    const float step = std::clamp((best - current) * pixelsPerUnit, -kMaxPixelsPerFrame, kMaxPixelsPerFrame);
    s.finger.x += step;
    pointer->move(s.finger);
    if (s.finger.x < kEdgePixels || s.finger.x > size.x - kEdgePixels) s.liftNext = true;
}

void installAutoPlayer(eng::Engine& engine) { engine.addSystem(std::make_unique<AutoPlayer>()); }

}  // namespace game
