// Rigidbody: puts its object (and the colliders under it that have no body of their own) under
// the physics simulation.
//
// - Settings are plain fields, read by the world at the start of every step: switch isKinematic
//   or change mass, gravity, drag or constraints at any time.
// - Dynamic: the simulation moves the object and writes the pose back to its transform after
//   each step. If code moves the transform (or a parent moves it), the body jumps there at the
//   next step and keeps its velocity, so a dynamic body parented to a moving object is carried.
// - Kinematic: the body follows its transform. At each step it moves from where it was to the
//   transform's pose with the velocity that takes it there, so it pushes dynamic bodies and
//   reports contacts, and it ignores forces.
// - Forces and impulses are gathered and applied at the next step, and only to a dynamic body:
//   Force and Acceleration act for that one step; Impulse and VelocityChange change the velocity
//   (velocity() shows them at once). The body's centre of mass is its object's origin.
// - settleInParent (stack cubes, the character on them): while a dynamic body with this flag has
//   a parent, it rides in the parent's frame instead of being simulated. It is carried exactly,
//   never slides or tilts, and only moves along the parent's down axis: under gravity, when
//   nothing is below it, until it lands flush on a body riding the same root or on any other
//   solid collider. It never rises, ignores forces and never sleeps while riding. When its parent
//   is cleared it becomes an ordinary dynamic body where it is, keeping only its fall speed, and
//   it does not touch the bodies it rode with until they are apart. Bodies riding one root never
//   touch each other.
// Depends on: core.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

template <class T>
class FieldTable;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Bits of Rigidbody::constraints; position bits lock world axes, rotation bits world axes too.
struct RigidbodyConstraints {
    enum : int {
        None = 0,
        FreezePositionX = 1 << 1,
        FreezePositionY = 1 << 2,
        FreezePositionZ = 1 << 3,
        FreezeRotationX = 1 << 4,
        FreezeRotationY = 1 << 5,
        FreezeRotationZ = 1 << 6,
        FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
        FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
        FreezeAll = FreezePosition | FreezeRotation,
    };
};

class Rigidbody : public Component {
public:
    float mass = 1.0f;          // editor field "mass"
    float drag = 0.0f;          // editor field "drag": share of speed lost per second, roughly
    float angularDrag = 0.05f;  // editor field "angularDrag"
    bool useGravity = true;     // editor field "useGravity"
    bool isKinematic = false;   // editor field "isKinematic"
    int constraints = RigidbodyConstraints::None;  // editor field "constraints": names or bits
    bool settleInParent = false;  // editor field "settleInParent": ride and settle in the parent

    static void declareFields(FieldTable<Rigidbody>& fields);

    // World-space velocities; for a kinematic body, those of its last step. A kinematic body with
    // no collider, which nothing can touch, is left out of the world and reads zero.
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& velocity);
    glm::vec3 angularVelocity() const;  // radians per second about each world axis
    void setAngularVelocity(const glm::vec3& velocity);

    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    // Whether the body rides its parent this step (settleInParent, dynamic, with a parent).
    bool isRiding() const { return riding_; }

    // A resting body sleeps: it stops moving until something touches it, code moves it, or a
    // force or wakeUp() wakes it.
    bool isSleeping() const { return sleeping_; }
    void sleep();
    void wakeUp();

    void onEnable() override;
    void onDisable() override;

private:
    friend struct PhysicsWorld::Impl;
    enum class SleepRequest { None, Sleep, Wake };

    PhysicsWorld* world_ = nullptr;
    // Motion as of the last step, kept by the world.
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    bool sleeping_ = false;
    bool riding_ = false;
    // Requests for the next step.
    bool velocitySet_ = false;
    bool angularVelocitySet_ = false;
    glm::vec3 pendingAcceleration_{0.0f};
    glm::vec3 pendingDeltaV_{0.0f};
    glm::vec3 pendingTorque_{0.0f};
    glm::vec3 pendingAngularImpulse_{0.0f};
    glm::vec3 pendingAngularDeltaV_{0.0f};
    SleepRequest sleepRequest_ = SleepRequest::None;
    bool requested_ = false;  // any of the requests above was made since the last step
};

}  // namespace eng
