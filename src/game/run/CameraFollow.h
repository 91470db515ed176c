// CameraFollow: the level camera's placement relative to its parent, which the scene carries
// along the run.
//
// At start the cohort picks a start placement and one of two ways to follow the stack: ease the
// field of view out as the column grows, or ease the camera up and back. Once the run is won
// (`Player::CamRota`) the camera orbits the character instead. The upper-road lift runs alongside
// whatever mode is on. Scene layout: docs/pickups-content.md.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Camera;
template <class T>
class FieldTable;
}  // namespace eng

namespace game {

class Player;

class CameraFollow : public eng::Component {
public:
    // Editor fields.
    eng::Ref<Player> _Player;
    float rotationSpeed = 0.0f;  // orbit, degrees per second
    // Set from the reward ramp while the camera is lifted to the upper road.
    bool isUpperRoadLerp = false;

    static void declareFields(eng::FieldTable<CameraFollow>& f);

    void awake() override;
    void start() override;
    void update() override;

    void SetCameraAB();
    void SetCameraNormal();
    // One frame of easing toward the height and distance for the stack.
    void SetCameraHeight();
    // One frame of easing toward the field of view for the stack.
    void ZoomOutCamera();

    // The local target of the height easing for `cubes` stack cubes.
    glm::vec3 heightTarget(int cubes) const;
    // The field of view for `cubes` stack cubes.
    static float zoomTarget(int cubes);

private:
    int numberOfCubes() const;
    void orbit(float dt);
    void liftToUpperRoad(float dt);

    eng::Ref<eng::Camera> mainCamera;
    bool CameraHeightUp = false;
    bool SuperCube = false;
    glm::vec3 maincameraLocalPos{0.0f};
};

}  // namespace game
