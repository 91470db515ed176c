// Cube magnet pull: a cube inside the magnet field slides toward "Player" until it touches the
// column, where the Player's trigger takes it as a loose cube.
#include "game/run/Cube.h"

#include <glm/glm.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/run/Player.h"

namespace game {

namespace {

// A step per frame, not scaled by the frame time.
constexpr float kMagnetStep = 0.2f;

glm::vec3 moveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep) {
    const glm::vec3 delta = to - from;
    const float distance = glm::length(delta);
    if (distance <= maxStep || distance == 0.0f) return to;
    return from + delta / distance * maxStep;
}

}  // namespace

void Cube::onTriggerEnter(eng::Collider& other) {
    if (other.object().compareTag("MagnetField")) magnetMove = true;
}

void Cube::update() {
    if (!magnetMove) return;
    // The Player this cube found at start; a search only when there was none then.
    eng::SceneObject* player = _Player ? &_Player->object() : scene().find("Player");
    if (!player || !player->activeInHierarchy()) return;
    const glm::vec3 target = player->transform().position();
    const glm::vec3 next = moveTowards(transform().position(), target, kMagnetStep);
    transform().setPosition(next);
    if (next == target) magnetMove = false;
}

}  // namespace game
