// Collision: what a collision-begin handler learns about the contact. Depends on: glm.
//
// Pointers are valid for the duration of the call only; keep a Ref to hold on to anything.
#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace eng {

class Collider;
class Rigidbody;
class SceneObject;

struct ContactPoint {
    glm::vec3 point{0.0f};       // world position, midway between the two surfaces
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  // unit, pointing from the other collider towards this one
    float separation = 0.0f;     // negative while the two overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;    // the other collider
    SceneObject* other = nullptr;    // the other collider's object
    Rigidbody* rigidbody = nullptr;  // the other collider's body, null for a static collider
    std::vector<ContactPoint> contacts;
    // This side's linear velocity minus the other's, at the step the contact began.
    glm::vec3 relativeVelocity{0.0f};
};

}  // namespace eng
