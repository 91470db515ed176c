// CubeThrow: flight and impact.
#include "game/run/CubeThrow.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collision.h"

namespace game {

namespace {

// Units per second along the cube's own z: a frame of 0.02 s moves it 0.16.
constexpr float kThrowSpeed = 8.0f;

}  // namespace

void CubeThrow::update() {
    if (isMoving) transform().translate({0.0f, 0.0f, kThrowSpeed * engine().time().deltaTime}, eng::Space::Self);
}

void CubeThrow::onCollisionEnter(const eng::Collision& collision) {
    const eng::SceneObject& other = *collision.other;
    if (other.compareTag("Barrier")) {
        isMoving = false;
        scene().destroy(&object());
    }
    // This removes the thrown cube's own parent, not the obstacle; with no parent nothing happens
    // here and `isMoving` stays true.
    if (other.compareTag("UproadCubes"))
        if (eng::SceneObject* parent = object().parent()) scene().destroy(parent);
}

}  // namespace game
