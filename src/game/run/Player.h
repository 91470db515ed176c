// Player: the run's state and its per-frame loop, on the scene object "Player".
//
// The object sits under the path follower's object, which carries the column along the level;
// steering moves "Player" sideways in that parent's frame, within +-0.4. The stack is the children
// of `Cubes`; `LitteMan` stands 0.1 above the top cube. Every other run component reads and
// writes the public state here. Scene layout and tags: docs/run-content.md.
//
// Files: Player.cpp (set-up, frame, steering, stack), PlayerFall.cpp (failure, ragdoll, revive,
// trail), PlayerPickups.cpp (trigger handler, gems, magnet, super cube), PlayerReward.cpp
// (finish line and reward ramp).
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/FoundSystem.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/run/PopupPool.h"

namespace eng {
class Animator;
class Camera;
class Collider;
class Material;
class ObjectTemplate;
class PathFollower;
class Pointer;
class Rigidbody;
class SceneObject;
class TrailRenderer;
template <class T>
class FieldTable;
}  // namespace eng

namespace game {

class UIController;

class Player : public eng::Component {
public:
    // Editor fields.
    eng::Ref<UIController> _UIController;
    eng::Ref<eng::SceneObject> LitteMan;
    eng::Ref<eng::SceneObject> Cubes;
    std::shared_ptr<eng::ObjectTemplate> cubeTemplate;
    std::shared_ptr<eng::ObjectTemplate> addCubeParticle;  // replaced by cohort at first activation
    std::shared_ptr<eng::ObjectTemplate> gemParticle;
    std::shared_ptr<eng::ObjectTemplate> gemRewardParticle;
    std::shared_ptr<eng::ObjectTemplate> templateGem;
    std::shared_ptr<eng::ObjectTemplate> plusOnePopup;
    std::shared_ptr<eng::ObjectTemplate> cubeThrow;
    eng::Ref<eng::SceneObject> planePos;  // drag plane point; its follower takes the speed pads
    eng::Ref<eng::SceneObject> Magnet;
    eng::Ref<eng::SceneObject> magnetVisualPlayer;
    eng::Ref<eng::SceneObject> particleSpeed;
    eng::Ref<eng::TrailRenderer> trail;
    eng::Ref<eng::PathFollower> pathFollower;
    eng::Ref<eng::Animator> playerAnim;
    eng::Ref<eng::Rigidbody> addForceRigidbody;
    eng::Ref<eng::SceneObject> host;
    eng::Ref<eng::SceneObject> JumpObject;
    float secMagnet = 0.0f;

    // Run state, editor-settable like the rest of the public fields.
    int cubesCount = 0;
    int totalCollectedGem = 0;
    glm::vec3 startPos{0.0f};
    glm::vec3 currentPos{0.0f};
    glm::vec3 targetPos{0.0f};
    bool isMoving = false;
    float secSpeedUp = 0.0f;
    bool isFalling = false;
    bool isRewardPlaying = false;
    bool isRewardFinish = false;
    bool isSpeedUp10X = false;
    bool CamRota = false;

    static constexpr int FORCE_MULTIPLE_CUBE_MKD = 13;

    static void declareFields(eng::FieldTable<Player>& f);

    void awake() override;
    void start() override;
    void update() override;

    // Stack (Player.cpp)
    int NumberOfCubes() const;
    // The local position of the stack's lowest cube (the first child is the top); the trail and
    // the ground checker ride there, on the ground. Only call with at least one cube.
    glm::vec3 LowestCubePosition() const;
    void SetLittleManPos();
    // Adds a cube on top with `material`; it becomes the first child of `Cubes`.
    eng::SceneObject* AddCube(std::shared_ptr<eng::Material> material);
    // Fails the run when the stack is empty, except on the reward ramp.
    void CheckCubeCounts();
    void SetConstrainsBack();

    // Falling, failure and revive (PlayerFall.cpp)
    void StartFalling();
    // The failure end; safe to call more than once.
    void SetFinishSettings();
    void EnableRagDoll();
    void DisableRagDoll();
    void ReviveSet();
    // A cube on top without a pickup; it stays the last child of `Cubes`.
    void AddCubeRevive();
    void SetTrailPos();

    // Pickups (PlayerPickups.cpp)
    void onTriggerEnter(eng::Collider& other) override;
    void SetGem(int a);

private:
    // Pickups (PlayerPickups.cpp)
    eng::Sequence CoroutineSuperCube(eng::Ref<eng::Collider> other);
    eng::Sequence waitForMagnet(float sec);
    void collectCube(eng::SceneObject& cube);
    void collectGem(eng::SceneObject& gemPickup);
    void takeSpeedUp();
    void takeMagnet(eng::SceneObject& magnet);
    void reachCheckPoint(eng::SceneObject& checkPoint);
    // A copy of `popup` under "Canvas" at `world`'s screen point moved `rightPixels` right, gone
    // after a second.
    void showOnCanvas(const std::shared_ptr<eng::ObjectTemplate>& popup, glm::vec3 world, float rightPixels);
    void showPlusOne();
    void playFall();
    // End of pickups section.

public:
    // Finish line and reward ramp (PlayerReward.cpp)
    void FinishLineReached(eng::Collider& other);
    void TenXBarrierReached(eng::Collider& other);
    void GemUpperRoadFinishReached(eng::Collider& other);
    // The column reached the step named "LastReward" with cubes left: the run is won.
    void LastRewardReached();
    // Stores n under "bonusMultiplier" and shows it with the gems it makes (ShowMultiplier).
    void ReportMultiplier(int n);
    // The success panel's texts: "nX" and n x the run's gems.
    void ShowMultiplier(int n);

private:
    void StartReward();
    // The run is won: the advance stops, the camera orbits, the run flag clears and the success
    // flow starts. True the first time only, so two ends met in one step make one success flow.
    bool endRunWon();
    // The character dances, the camera orbits and the gem fountain goes up.
    void danceAndCelebrate();
    void SaveBonusMultiplier(int n);
    bool hasWon = false;
    // End of finish line section.

    // Steering (Player.cpp)
    void SetTarggetPosition();
    void MoveObject();
    void MovePlayer();
    void speedPadTimer();
    bool pointerPoint(const eng::Plane& plane, glm::vec3& local) const;
    eng::Plane dragPlane(const eng::Camera* camera) const;
    eng::Ray pointerRay(const eng::Camera* camera) const;
    void chooseAddCubeParticle();
    eng::SceneObject* spawnCubeAbove(float h);
    void collectRagdoll();
    void Jump();
    void ThrowBlock();
    eng::Sequence FinishFalling();

    eng::Ray rayCurrentPoint;
    std::vector<eng::Ref<eng::Collider>> rigColliders;
    std::vector<eng::Ref<eng::Rigidbody>> rigRigidbodies;
    eng::Ref<eng::Collider> playerCollider;
    bool isSpeedUp = false;
    bool readOnce = false;
    eng::Ref<eng::SceneObject> lastCube;
    eng::FoundSystem<eng::Pointer> pointer_;
    // The "+1" and gem icon copies, shown again rather than built anew (PlayerPickups.cpp).
    PopupPool popups_;
    // The object named "Canvas" as last found; looked up again once it is gone or switched off.
    eng::Ref<eng::SceneObject> canvas_;
};

}  // namespace game
