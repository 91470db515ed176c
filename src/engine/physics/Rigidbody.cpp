// Rigidbody: requests gathered for the next step, and sign-in with the world.
#include "engine/physics/Rigidbody.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace eng {

// Impulses still waiting count only for a dynamic body; one switched to kinematic after gathering
// some reads just the stored velocity.
glm::vec3 Rigidbody::velocity() const { return isKinematic ? velocity_ : velocity_ + pendingDeltaV_; }

void Rigidbody::setVelocity(const glm::vec3& velocity) {
    velocity_ = velocity;
    // Call order matters: impulses gathered before this call are dropped, later ones add on top.
    // Gathered acceleration stays.
    pendingDeltaV_ = glm::vec3(0.0f);
    velocitySet_ = true;
    requested_ = true;
}

glm::vec3 Rigidbody::angularVelocity() const {
    return isKinematic ? angularVelocity_ : angularVelocity_ + pendingAngularDeltaV_;
}

void Rigidbody::setAngularVelocity(const glm::vec3& velocity) {
    angularVelocity_ = velocity;
    pendingAngularDeltaV_ = glm::vec3(0.0f);
    angularVelocitySet_ = true;
    requested_ = true;
}

void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
    if (isKinematic) return;
    // A mass of zero or less counts as 1, so a force of 10 gives 10, and with mass 2 gives 5. Mass
    // is read here, so changing it later does not rescale what is gathered.
    float safeMass = mass > 0.0f ? mass : 1.0f;
    switch (mode) {
        case ForceMode::Force: pendingAcceleration_ += force / safeMass; break;
        case ForceMode::Acceleration: pendingAcceleration_ += force; break;
        case ForceMode::Impulse: pendingDeltaV_ += force / safeMass; break;
        case ForceMode::VelocityChange: pendingDeltaV_ += force; break;
    }
    sleeping_ = false;
    requested_ = true;
}

void Rigidbody::addTorque(const glm::vec3& torque, ForceMode mode) {
    if (isKinematic) return;
    switch (mode) {
        // Torque and angular impulse are kept unconverted, so angularVelocity() does not include
        // them while they wait, unlike the two modes below.
        case ForceMode::Force: pendingTorque_ += torque; break;
        case ForceMode::Impulse: pendingAngularImpulse_ += torque; break;
        // Spin-up of one step; the inertia is the world's business.
        case ForceMode::Acceleration: pendingAngularDeltaV_ += torque * Time::kFixedStep; break;
        case ForceMode::VelocityChange: pendingAngularDeltaV_ += torque; break;
    }
    sleeping_ = false;
    requested_ = true;
}

void Rigidbody::sleep() {
    // Shares one field with wakeUp(), so the later call wins.
    sleepRequest_ = SleepRequest::Sleep;
    sleeping_ = !isKinematic;
    requested_ = true;
}

void Rigidbody::wakeUp() {
    sleepRequest_ = SleepRequest::Wake;
    sleeping_ = false;
    requested_ = true;
}

void Rigidbody::onEnable() {
    world_ = engine().find<PhysicsWorld>();
    if (world_) world_->add(*this);
}

void Rigidbody::onDisable() {
    // Signs out of the world found in onEnable(); with none found, nothing happens.
    if (world_) world_->remove(*this);
    world_ = nullptr;
}

}  // namespace eng
