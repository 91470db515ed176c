// CameraFollow: start placement by cohort, stack easing, upper-road lift and the victory orbit.
#include "game/run/CameraFollow.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/run/Player.h"
#include "game/services/Brimvale.h"

namespace game {

namespace {

constexpr float kUpperRoadHeight = 3.0f;

// The share of the remaining distance covered this frame. The clamp makes a long frame land on the
// target instead of passing it: k = 5 with dt = 0.5 gives 2.5, cut to 1.
float easeFraction(float k, float dt) { return std::clamp(k * dt, 0.0f, 1.0f); }

// Turns `from` toward `to` by at most `maxDegrees`.
glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    // A quaternion and its negative are the same rotation, hence the absolute value. The upper
    // limit keeps rounding from handing acos a value above 1, which would give NaN.
    float cosHalf = std::min(1.0f, std::abs(glm::dot(from, to)));
    float angle = glm::degrees(2.0f * std::acos(cosHalf));
    // Returning here also keeps a zero angle out of the division below.
    if (angle <= maxDegrees || angle <= 0.0f) return to;
    return glm::slerp(from, to, maxDegrees / angle);
}

// Equal within one millionth of the larger magnitude.
bool nearlyEqual(float a, float b) {
    return std::abs(a - b) <= 1e-6f * std::max({std::abs(a), std::abs(b), 1e-30f});
}

}  // namespace

void CameraFollow::declareFields(eng::FieldTable<CameraFollow>& f) {
    f.add("_Player", &CameraFollow::_Player).required();
    f.add("rotationSpeed", &CameraFollow::rotationSpeed).required();
    f.add("isUpperRoadLerp", &CameraFollow::isUpperRoadLerp);
}

void CameraFollow::awake() {
    engine().setTargetFrameRate(60);
    mainCamera = object().getComponent<eng::Camera>();
    // Before any cohort placement: the height easing returns to the scene's own placement.
    maincameraLocalPos = transform().localPosition();
}

void CameraFollow::start() {
    // No cohort, or one not named here, compares unequal to each string and gets the normal
    // placement with the field of view easing.
    std::optional<std::string> cohort = Brimvale::GetPlayerCohort(engine());
    if (cohort == "Camera") {
        SetCameraAB();
    } else if (cohort == "CameraHeightUp") {
        // The scene's own placement is kept; only the way of following the stack changes.
        CameraHeightUp = true;
    } else if (cohort == "SuperCube") {
        SuperCube = true;
        SetCameraNormal();
    } else {
        SetCameraNormal();
    }
}

void CameraFollow::update() {
    const float dt = engine().time().deltaTime;
    // The orbit replaces the stack easing while it is on. The lift runs last, so its height is the
    // one that stands when both have moved the camera in a frame.
    if (_Player && _Player->CamRota)
        orbit(dt);
    else if (CameraHeightUp || SuperCube)
        SetCameraHeight();
    else
        ZoomOutCamera();
    if (isUpperRoadLerp) liftToUpperRoad(dt);
}

void CameraFollow::SetCameraAB() {
    transform().setLocalEulerAngles({15.0f, 0.0f, 0.0f});
    transform().setLocalPosition({0.0f, 2.155f, -3.14f});
}

void CameraFollow::SetCameraNormal() {
    // Same height and distance as SetCameraAB, but moved 0.89 sideways and turned ten degrees
    // about the vertical.
    transform().setLocalEulerAngles({15.0f, -10.0f, 0.0f});
    transform().setLocalPosition({0.89f, 2.155f, -3.14f});
}

void CameraFollow::SetCameraHeight() {
    const glm::vec3 target = heightTarget(numberOfCubes());
    const glm::vec3 current = transform().localPosition();
    transform().setLocalPosition(glm::mix(current, target, easeFraction(2.0f, engine().time().deltaTime)));
}

void CameraFollow::ZoomOutCamera() {
    if (!mainCamera) return;
    const float target = zoomTarget(numberOfCubes());
    const float k = easeFraction(5.0f, engine().time().deltaTime);
    mainCamera->fieldOfView += (target - mainCamera->fieldOfView) * k;
}

glm::vec3 CameraFollow::heightTarget(int cubes) const {
    // The current x is its own target, so the easing moves only height and distance. Five cubes
    // add 0.2 up and back, ten add 1.2; with four or fewer the camera returns to the placement
    // stored in awake.
    glm::vec3 target{transform().localPosition().x, maincameraLocalPos.y, maincameraLocalPos.z};
    if (cubes >= 5) {
        const float extra = 0.2f * static_cast<float>(cubes - 4);
        target.y += extra;
        target.z -= extra;
    }
    return target;
}

// Five cubes give 60 degrees, six give 64 and ten give 72.
float CameraFollow::zoomTarget(int cubes) { return cubes < 6 ? 60.0f : 52.0f + 2.0f * static_cast<float>(cubes); }

int CameraFollow::numberOfCubes() const {
    // Without a player or a stack the count is 0, which eases the camera to its base view.
    if (!_Player || !_Player->Cubes) return 0;
    // Cubes leave the stack by losing this parent, so the child count is the current column
    // height.
    return static_cast<int>(_Player->Cubes->transform().childCount());
}

void CameraFollow::orbit(float dt) {
    eng::Transform& self = transform();
    const glm::vec3 playerPos = _Player->transform().position();
    const glm::vec3 toPlayer = playerPos - self.position();
    const glm::vec3 up{0.0f, 1.0f, 0.0f};
    // Straight above or below the player there is no heading to turn to.
    if (glm::length(glm::cross(toPlayer, up)) > 1e-6f) {
        // glm expects a unit direction here, and the left-handed form points the local +z axis at
        // the player.
        const glm::quat look = glm::quatLookAtLH(glm::normalize(toPlayer), up);
        // The heading closes in at no more than 4 degrees per second, so the camera swings toward
        // the player gradually instead of snapping when the orbit begins.
        self.setRotation(rotateTowards(self.rotation(), look, 4.0f * dt));
    }
    self.rotateAround(playerPos, up, rotationSpeed * dt);
}

void CameraFollow::liftToUpperRoad(float dt) {
    const glm::vec3 current = transform().localPosition();
    const glm::vec3 target{current.x, kUpperRoadHeight, current.z};
    const glm::vec3 next = glm::mix(current, target, easeFraction(5.0f, dt));
    transform().setLocalPosition(next);
    // Easing covers only part of the gap each frame and may not reach 3 exactly. The tolerance,
    // about 0.000003 at this height, lets the lift end and stop overriding the height.
    if (nearlyEqual(next.y, kUpperRoadHeight)) isUpperRoadLerp = false;
}

}  // namespace game
