// Cube: set-up and the stack cube's contacts with walls, upper-road obstacles and holes.
#include "game/run/Cube.h"

#include <cmath>
#include <optional>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/hud/UIController.h"
#include "game/hud/Vibration.h"
#include "game/run/Player.h"
#include "game/services/Brimvale.h"

namespace game {

namespace {

// Heights compared at one decimal, half to even (the default rounding mode).
long tenths(float worldHeight) { return std::lrint(static_cast<double>(worldHeight) * 10.0); }

}  // namespace

void Cube::declareFields(eng::FieldTable<Cube>& f) {
    f.add("particleDestroy", &Cube::particleDestroy).required();
    f.add("obtacleDestroyParticle", &Cube::obtacleDestroyParticle).required();
    f.add("rewardParticle", &Cube::rewardParticle);
    f.add("dropCubeParticle", &Cube::dropCubeParticle);
}

void Cube::start() {
    // A cube of the column has its Player above it, and the Player knows the HUD: no search of
    // the scene for each cube added. A loose cube on the track looks them up by name.
    if (!takeFromPlayerAbove()) {
        if (eng::SceneObject* player = scene().find("Player")) _Player = player->getComponent<Player>();
        if (eng::SceneObject* canvas = scene().find("Canvas")) _UIController = canvas->getComponent<UIController>();
    }
    const std::optional<std::string> cohort = Brimvale::GetPlayerCohort(engine());
    newParticles = cohort == std::optional<std::string>("NewParticles");
    cubeDropHaptic = cohort == std::optional<std::string>("CubeDropHaptic");
}

// What the name search would find, when the Player above is the first "Player" and its HUD
// is the "Canvas": both are the only ones of their names in a level.
bool Cube::takeFromPlayerAbove() {
    Player* above = object().getComponentInParent<Player>();
    if (!above || !above->_UIController) return false;
    const eng::SceneObject& player = above->object();
    const eng::SceneObject& canvas = above->_UIController->object();
    if (player.name() != "Player" || canvas.name() != "Canvas" || !player.activeInHierarchy() ||
        !canvas.activeInHierarchy())
        return false;
    _Player = above;
    _UIController = above->_UIController.get();
    return true;
}

// Only a cube of the stack reacts: a cube already released, or a loose cube on the track (which
// carries this component for the magnet), must not switch off a wall piece or end the run.
void Cube::onCollisionEnter(const eng::Collision& collision) {
    if (!_Player || !_Player->Cubes || transform().parent() != &_Player->Cubes->transform()) return;
    eng::SceneObject& other = *collision.other;
    if (other.compareTag("Barrier")) {
        onBarrier(other, *collision.collider);
        return;
    }
    if (other.compareTag("RewardBarrier")) onRewardBarrier(other, *collision.collider);
    else if (other.compareTag("UproadCubes")) onUproadCube(other);
    else if (other.compareTag("Space")) onSpace();
    else if (other.compareTag("Reward")) onReward(other, *collision.collider);
}

void Cube::onBarrier(eng::SceneObject& piece, eng::Collider& pieceCollider) {
    if (_Player->isSpeedUp10X) {
        const glm::vec3 at = piece.transform().position();
        scene().destroy(&piece);
        if (obtacleDestroyParticle) scene().instantiate(*obtacleDestroyParticle, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        return;
    }
    leaveStack();
    // The piece has taken its cube; the ones above pass it.
    pieceCollider.setEnabled(false);
    _Player->StartFalling();
    _Player->CheckCubeCounts();
    if (_UIController) _UIController->CubeDropAudio();
    scene().destroy(&object(), 2.0f);
    InstantiateDropCubeParticle();
    if (cubeDropHaptic) Vibration::VibrateBoth(engine());
}

void Cube::onUproadCube(eng::SceneObject& obstacle) {
    if (tenths(transform().position().y) != tenths(obstacle.transform().position().y)) return;
    leaveStack();
    _Player->StartFalling();
    _Player->CheckCubeCounts();
}

void Cube::onSpace() {
    leaveStack();
    scene().destroy(&object());
    InstantiateDestroyParticle();
    Vibration::VibrateBoth(engine());
    _Player->StartFalling();
    _Player->CheckCubeCounts();
    if (_UIController) _UIController->CubeDropAudio();
}

// Out of the stack, staying where it is in the world; the cubes above drop onto what remains.
void Cube::leaveStack() { transform().setParent(nullptr, true); }

void Cube::spawnEffect(const std::shared_ptr<eng::ObjectTemplate>& effect, float lifetime) {
    if (!effect) return;
    eng::SceneObject* copy = scene().instantiate(*effect, transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    scene().destroy(copy, lifetime);
}

void Cube::InstantiateDropCubeParticle() {
    if (newParticles) spawnEffect(dropCubeParticle, 1.0f);
}

void Cube::InstantiateDestroyParticle() { spawnEffect(particleDestroy, 1.2f); }

}  // namespace game
