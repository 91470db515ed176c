// Cube: one cube of the stack (and a loose cube on the track, so the magnet can pull it).
//
// A stack cube that hits a wall piece ("Barrier"), an upper-road obstacle at its own height
// ("UproadCubes") or a hole ("Space") leaves the stack by losing its parent; the physics lets the
// cubes above drop onto what remains. Tags: docs/run-content.md.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Collider;
class ObjectTemplate;
class SceneObject;
class Transform;
template <class T>
class FieldTable;
}  // namespace eng

namespace game {

class Player;
class UIController;

class Cube : public eng::Component {
public:
    // Found at first activation: the Player above a cube of the column, else by name.
    eng::Ref<Player> _Player;
    eng::Ref<UIController> _UIController;

    // Editor fields.
    std::shared_ptr<eng::ObjectTemplate> particleDestroy;
    std::shared_ptr<eng::ObjectTemplate> obtacleDestroyParticle;
    std::shared_ptr<eng::ObjectTemplate> rewardParticle;
    std::shared_ptr<eng::ObjectTemplate> dropCubeParticle;  // cohort "NewParticles" only

    static void declareFields(eng::FieldTable<Cube>& f);

    void start() override;
    void onCollisionEnter(const eng::Collision& collision) override;

    void InstantiateDropCubeParticle();
    void InstantiateDestroyParticle();

    // Magnet pull (CubeMagnet.cpp)
    void onTriggerEnter(eng::Collider& other) override;
    void update() override;
    // End of magnet section.

    // Reward ramp (CubeReward.cpp): a copy of `rewardParticle` at `pos`, under `object`'s parent,
    // 1.5 further along its own z, gone after 1.2 s.
    void InstantiateRewardParticle(eng::Transform& pos, eng::SceneObject& object);

private:
    void onRewardBarrier(eng::SceneObject& piece, eng::Collider& pieceCollider);
    void onReward(eng::SceneObject& step, eng::Collider& stepCollider);
    // Raises the camera to the upper road's height.
    void liftCamera();
    // End of reward ramp section.

    bool takeFromPlayerAbove();
    void onBarrier(eng::SceneObject& piece, eng::Collider& pieceCollider);
    void onUproadCube(eng::SceneObject& obstacle);
    void onSpace();
    void leaveStack();
    void spawnEffect(const std::shared_ptr<eng::ObjectTemplate>& effect, float lifetime);

    // Magnet pull (CubeMagnet.cpp)
    bool magnetMove = false;
    // End of magnet section.
    bool newParticles = false;
    bool cubeDropHaptic = false;
};

}  // namespace game
