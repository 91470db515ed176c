// Player: editor fields, set-up, the per-frame step, steering and the stack.
#include "game/run/Player.h"

#include <sstream>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/content/Assets.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Pointer.h"
#include "engine/path/Path.h"
#include "engine/path/PathFollower.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/anim/Animator.h"
#include "game/hud/UIController.h"
#include "game/services/Brimvale.h"

namespace game {

namespace {

// Sets up the run, steers the column sideways from the pointer and keeps the cube stack under the
// character. awake gathers the rig, the top cube and the level's path; start then sets the base
// speed, the trail's colour and the add-cube effect. Each frame, update runs the speed-pad timer
// first and, while the run is going, the reward step and the drag. lastCube ties the stack
// together: the next cube goes on top of it, so code that adds a cube has to keep it current.
// Pickups and the revive build on the stack through AddCube and spawnCubeAbove.
constexpr float kBaseSpeed = 3.0f;
constexpr float kSpeedPadSpeed = 3.5f;
constexpr float kSpeedPadSeconds = 3.0f;
constexpr float kSteerBound = 0.4f;
// The height step between cubes. Negated, it also stands for the floor of an empty stack: -0.2 +
// 0.2 puts the first cube at height 0. The 0.3 in spawnCubeAbove is this step plus the character's
// 0.1, so change them together.
constexpr float kCubeSpacing = 0.2f;

// Every stack cube lies on its side: -90 degrees about x.
glm::quat cubeRotation() { return eng::quatFromEuler({-90.0f, 0.0f, 0.0f}); }

// Walks the tree depth first and takes the components of t itself as well as those below it. It
// appends to both lists, so the caller has to clear them first.
void collectBelow(eng::Transform& t, std::vector<eng::Ref<eng::Collider>>& colliders,
                  std::vector<eng::Ref<eng::Rigidbody>>& bodies) {
    for (eng::Collider* c : t.object().getComponents<eng::Collider>()) colliders.emplace_back(c);
    for (eng::Rigidbody* b : t.object().getComponents<eng::Rigidbody>()) bodies.emplace_back(b);
    for (eng::Transform* child : t.children()) collectBelow(*child, colliders, bodies);
}

}  // namespace

// Each key repeats its member's spelling, LitteMan included. The object fields left without
// required() are tested for null where this code uses them. Private state such as isSpeedUp and
// readOnce is not declared here, so it starts from the defaults in the class.
void Player::declareFields(eng::FieldTable<Player>& f) {
    f.add("_UIController", &Player::_UIController).required();
    f.add("LitteMan", &Player::LitteMan).required();
    f.add("Cubes", &Player::Cubes).required();
    f.add("cubeTemplate", &Player::cubeTemplate).required();
    f.add("addCubeParticle", &Player::addCubeParticle);
    f.add("gemParticle", &Player::gemParticle).required();
    f.add("gemRewardParticle", &Player::gemRewardParticle).required();
    f.add("templateGem", &Player::templateGem).required();
    f.add("plusOnePopup", &Player::plusOnePopup).required();
    f.add("cubeThrow", &Player::cubeThrow);
    f.add("planePos", &Player::planePos).required();
    f.add("Magnet", &Player::Magnet).required();
    f.add("magnetVisualPlayer", &Player::magnetVisualPlayer).required();
    f.add("particleSpeed", &Player::particleSpeed).required();
    f.add("trail", &Player::trail).required();
    f.add("pathFollower", &Player::pathFollower).required();
    f.add("playerAnim", &Player::playerAnim).required();
    f.add("addForceRigidbody", &Player::addForceRigidbody).required();
    f.add("host", &Player::host);
    f.add("JumpObject", &Player::JumpObject);
    f.add("secMagnet", &Player::secMagnet);
    f.add("cubesCount", &Player::cubesCount);
    f.add("totalCollectedGem", &Player::totalCollectedGem);
    f.add("startPos", &Player::startPos);
    f.add("currentPos", &Player::currentPos);
    f.add("targetPos", &Player::targetPos);
    f.add("isMoving", &Player::isMoving);
    f.add("secSpeedUp", &Player::secSpeedUp);
    f.add("isFalling", &Player::isFalling);
    f.add("isRewardPlaying", &Player::isRewardPlaying);
    f.add("isRewardFinish", &Player::isRewardFinish);
    f.add("isSpeedUp10X", &Player::isSpeedUp10X);
    f.add("CamRota", &Player::CamRota);
}

// ---- Set-up ----

void Player::awake() {
    SetLittleManPos();
    // The rig has to be gathered before DisableRagDoll, which walks the two lists filled here; the
    // other way round it would find them empty and leave the limbs loose.
    collectRagdoll();
    if (LitteMan) playerCollider = LitteMan->getComponent<eng::Collider>();
    DisableRagDoll();
    // The first child is the top of the stack, so the first cube picked up goes above it. With no
    // cubes lastCube stays null and AddCube falls back to the floor height.
    if (Cubes && Cubes->transform().childCount() > 0) lastCube = &Cubes->transform().child(0)->object();
    eng::SceneObject* spline = scene().find("Spline");
    eng::Path* path = spline ? spline->getComponent<eng::Path>() : nullptr;
    // Without a "Spline" object that carries a path, the follower is left with whatever path it
    // already has.
    if (pathFollower && path) pathFollower->setPath(path);
}

// The ragdoll root is the second child of the second child, by position in the rig.
void Player::collectRagdoll() {
    // Cleared first because collectBelow appends. If the hierarchy does not have the expected
    // children, both lists stay empty and switching the ragdoll on or off does nothing.
    rigColliders.clear();
    rigRigidbodies.clear();
    if (transform().childCount() < 2) return;
    eng::Transform* model = transform().child(1);
    if (model->childCount() < 2) return;
    collectBelow(*model->child(1), rigColliders, rigRigidbodies);
}

void Player::start() {
    if (trail && _UIController) {
        glm::vec4 colour = _UIController->SetTrailerColor();
        // The UI picks the colour. A trail that already has a material is recoloured, and one
        // without gets a new material of that colour.
        if (trail->material)
            trail->material->setColor(colour);
        else
            trail->material = std::make_shared<eng::Material>(colour);
    }
    if (pathFollower) pathFollower->followSpeed = kBaseSpeed;
    chooseAddCubeParticle();
}

void Player::chooseAddCubeParticle() {
    auto* assets = engine().find<eng::Assets>();
    if (!assets) return;
    const bool pink = Brimvale::IsPlayerCohort(engine(), "NewParticles");
    auto effect = assets->find<eng::ObjectTemplate>(pink ? "Prefabs/SmallExplosionPink" : "Prefabs/ParticleAddCube");
    // Without the resource the editor's effect stays.
    if (effect) addCubeParticle = std::move(effect);
}

// ---- The frame ----

void Player::update() {
    // Comes before the run check below, which would otherwise freeze the timer with the run.
    speedPadTimer();
    if (!_UIController || !_UIController->isGameStart) return;
    if (isRewardPlaying) StartReward();
    eng::Pointer* pointer = pointer_.get(engine());
    if (!pointer) return;
    // The order press, move, release matters. A press is set up and followed in the same frame,
    // and the frame of the release still gets its last move before the drag is cleared.
    if (pointer->down()) SetTarggetPosition();
    if (isMoving) MoveObject();
    if (pointer->up()) {
        isMoving = false;
        targetPos = glm::vec3(0.0f);
        currentPos = glm::vec3(0.0f);
    }
}

// Runs whether or not the run is going, so a pad always times out.
void Player::speedPadTimer() {
    if (!isSpeedUp) return;
    eng::PathFollower* follower = planePos ? planePos->getComponent<eng::PathFollower>() : nullptr;
    secSpeedUp -= engine().time().deltaTime;
    // takeSpeedUp sets 3 seconds and clears readOnce. With a frame of 0.02 s the first pass leaves
    // 2.98, so the branch below sets speed 3.5 and shows the effect once; later frames just count
    // down. The first value below zero ends the pad and puts the speed back to 3. A missing
    // follower or effect does not stop the countdown.
    if (secSpeedUp < 0.0f) {
        secSpeedUp = kSpeedPadSeconds;
        isSpeedUp = false;
        if (follower) follower->followSpeed = kBaseSpeed;
        if (particleSpeed) particleSpeed->setActive(false);
    } else if (!readOnce) {
        if (follower) follower->followSpeed = kSpeedPadSpeed;
        if (particleSpeed) particleSpeed->setActive(true);
        readOnce = true;
    }
}

// ---- Steering ----

// Faces the camera and passes through planePos, so it travels with the column.
eng::Plane Player::dragPlane(const eng::Camera* camera) const {
    // The camera looks along its forward axis, so the negated vector points from the plane back
    // towards the camera. Without a camera the plane faces along z, which is what pointerRay's
    // stand-still ray relies on.
    glm::vec3 normal = camera ? -camera->transform().forward() : glm::vec3(0.0f, 0.0f, -1.0f);
    glm::vec3 point = planePos ? planePos->transform().position() : transform().position();
    return eng::Plane::through(normal, point);
}

eng::Ray Player::pointerRay(const eng::Camera* camera) const {
    const eng::Pointer* pointer = pointer_.get(engine());
    // No camera: a ray that never meets a plane facing along z, so steering holds still.
    if (!camera || !pointer) return eng::Ray{glm::vec3(0.0f), glm::vec3(1.0f, 0.0f, 0.0f)};
    // Uses the camera the caller passes in, which also gave the plane its direction; taking two
    // different cameras would put the hit point in the wrong place.
    return camera->screenPointToRay(pointer->screenPosition());
}

// The point of the stored ray on `plane`, in this object's own frame.
bool Player::pointerPoint(const eng::Plane& plane, glm::vec3& local) const {
    float enter = 0.0f;
    if (!plane.raycast(rayCurrentPoint, enter)) return false;
    // The point is in this object's own frame, so the same ray gives another x once the object has
    // moved. MoveObject depends on this. On a miss, local is left unwritten, so callers must test
    // the result before they read it.
    local = transform().inverseTransformPoint(rayCurrentPoint.pointAt(enter));
    return true;
}

void Player::SetTarggetPosition() {
    startPos = transform().localPosition();
    // One camera for the plane and the ray.
    const eng::Camera* camera = eng::Camera::main(scene());
    eng::Plane plane = dragPlane(camera);
    rayCurrentPoint = pointerRay(camera);
    glm::vec3 point;
    if (pointerPoint(plane, point)) {
        // Both points start equal, so the press itself moves nothing; the column follows the
        // pointer's travel from here and does not jump to where it was pressed.
        startPos = point;
        currentPos = point;
    }
    isMoving = true;
}

void Player::MoveObject() {
    // One camera for the plane and the ray.
    const eng::Camera* camera = eng::Camera::main(scene());
    eng::Plane plane = dragPlane(camera);
    rayCurrentPoint = pointerRay(camera);
    glm::vec3 point;
    if (pointerPoint(plane, point)) currentPos = point;

    glm::vec3 local = transform().localPosition();
    // Adds the pointer's travel since the last frame to the present place. With startPos.x 0.05,
    // currentPos.x 0.15 and local.x 0.35, x comes to 0.45 and is clamped to 0.4 below.
    float x = local.x - (startPos.x - currentPos.x);
    targetPos = glm::vec3(glm::clamp(x, -kSteerBound, kSteerBound), 0.0f, local.z);
    // Height is kept, and z is held at 0 in the parent's frame, so forward travel comes from the
    // parent alone.
    transform().setLocalPosition({targetPos.x, local.y, 0.0f});

    // Re-taken after the move, so travel beyond a bound is not stored.
    if (pointerPoint(plane, point)) currentPos = point;
    // In the example above the object moved 0.05, so at scale 1 the same ray now reads 0.10, and
    // that becomes the next start: a still pointer gives no travel. Storing the earlier 0.15
    // instead would pull the column back by 0.05 on the next frame.
    startPos = currentPos;
}

void Player::MovePlayer() {
    eng::Transform* parent = transform().parent();
    if (!parent) return;
    parent->translate({0.0f, 0.0f, kBaseSpeed * engine().time().deltaTime}, eng::Space::Self);
}

// ---- The stack ----

int Player::NumberOfCubes() const { return Cubes ? static_cast<int>(Cubes->transform().childCount()) : 0; }

glm::vec3 Player::LowestCubePosition() const {
    const eng::Transform& cubes = Cubes->transform();
    glm::vec3 lowest = cubes.child(0)->localPosition();
    // All the children are compared because their order does not give their height: AddCube puts a
    // new cube first, while AddCubeRevive leaves its cube last. The read of child 0 above is why
    // an empty stack is not allowed.
    for (std::size_t i = 1; i < cubes.childCount(); ++i)
        if (cubes.child(i)->localPosition().y < lowest.y) lowest = cubes.child(i)->localPosition();
    return lowest;
}

void Player::SetLittleManPos() {
    cubesCount = NumberOfCubes();
    // With three cubes at 0, 0.2 and 0.4 this gives 0.5, which is 0.1 above the top one.
    // spawnCubeAbove agrees: a cube added at h = 0.4 puts the character at 0.7, the same as 0.2 *
    // 4 - 0.1.
    if (LitteMan) LitteMan->transform().setLocalPosition({0.0f, kCubeSpacing * static_cast<float>(cubesCount) - 0.1f, 0.0f});
}

// A new cube 0.2 above local height h, the character 0.1 above it, and the add-cube effect.
eng::SceneObject* Player::spawnCubeAbove(float h) {
    if (!cubeTemplate || !Cubes) return nullptr;
    eng::SceneObject* cube = scene().instantiate(*cubeTemplate, glm::vec3(0.0f), cubeRotation(), Cubes.get());
    // Place and rotation are set again in the container's frame, so the cube lines up with the
    // stack however the column is turned. The effect below reads the world position, so it has to
    // come after this.
    cube->transform().setLocalPosition({0.0f, h + kCubeSpacing, 0.0f});
    cube->transform().setLocalRotation(cubeRotation());
    if (LitteMan) LitteMan->transform().setLocalPosition({0.0f, h + 0.3f, 0.0f});
    // The next cube is measured from this one, so a quick run of calls climbs by 0.2 each time.
    lastCube = cube;
    if (addCubeParticle) popups_.show(scene(), *addCubeParticle, cube->transform().position(), nullptr, 1.0f);
    return cube;
}

eng::SceneObject* Player::AddCube(std::shared_ptr<eng::Material> material) {
    cubesCount = NumberOfCubes();
    // The cube last added may be gone while others remain; then the first child takes its place as
    // the one to build on.
    if (!lastCube && Cubes && Cubes->transform().childCount() > 0)
        lastCube = &Cubes->transform().child(0)->object();
    // An emptied stack (every cube lost to holes) builds up again from the container's floor.
    float h = lastCube ? lastCube->transform().localPosition().y : -kCubeSpacing;
    eng::SceneObject* cube = spawnCubeAbove(h);
    if (!cube) return nullptr;
    // A null material, or a cube without a renderer, leaves the look that the template gives.
    if (auto* renderer = cube->getComponent<eng::MeshRenderer>(); renderer && material)
        renderer->setSharedMaterial(std::move(material));
    // Keeps the newest cube at child 0, where awake and the fallback above look for the top of the
    // stack.
    cube->transform().setAsFirstSibling();
    return cube;
}

void Player::CheckCubeCounts() {
    // The reward ramp is let through here because running out of cubes there is not a failure.
    if (NumberOfCubes() > 0 || isRewardPlaying) return;
    if (_UIController) _UIController->isGameStart = false;
    SetFinishSettings();
}

void Player::SetConstrainsBack() {
    if (!Cubes) return;
    // Hands the cubes back to physics. A child without a body is passed over.
    for (eng::Transform* child : Cubes->transform().children())
        if (auto* body = child->object().getComponent<eng::Rigidbody>()) body->isKinematic = false;
}

void Player::Jump() {
    if (!JumpObject || !host || !Cubes) return;
    host->transform().setParent(&JumpObject->transform(), true);
    Cubes->transform().setParent(&JumpObject->transform(), true);
    for (eng::Transform* child : Cubes->transform().children())
        if (auto* body = child->object().getComponent<eng::Rigidbody>()) body->isKinematic = true;
    if (auto* body = JumpObject->getComponent<eng::Rigidbody>())
        body->addForce({0.0f, 2.5f, 0.0f}, eng::ForceMode::Impulse);
}

void Player::ThrowBlock() {
    if (NumberOfCubes() < 2) return;
    eng::Transform* first = Cubes->transform().child(0);
    const glm::vec3 at = first->position();
    scene().destroy(&first->object());
    if (addCubeParticle) popups_.show(scene(), *addCubeParticle, transform().position(), nullptr, 1.0f);
    float heading = pathFollower ? pathFollower->transform().eulerAngles().y : 0.0f;
    if (cubeThrow) scene().instantiate(*cubeThrow, at, eng::quatFromEuler({0.0f, heading, 0.0f}));
    std::ostringstream line;
    line << "rotation.y: " << heading;
    engine().log().write(line.str());
}

}  // namespace game
