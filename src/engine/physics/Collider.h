// Collider: the shape of a scene object for contacts and ray queries; base of the shape kinds.
//
// - Switched on and off through Component::setEnabled (and with its object's activation).
//   Switching it off ends its contacts at once, without exit calls; on again, contacts that
//   still overlap begin anew at the next step.
// - A collider belongs to the nearest Rigidbody on its object or an ancestor; without one it is
//   static (it may still be moved by code: the world follows its transform every step).
// - Fields may change at any time; the world picks up size, centre, trigger flag and the
//   object's scale at the start of the next step.
// Depends on: core.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

class PhysicsWorld;
class Rigidbody;

// A collider's shape in world units, its object's scale applied.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    glm::vec3 halfExtents{0.5f};  // box
    float radius = 0.5f;          // sphere and capsule
    float height = 0.0f;          // capsule: the straight part between the two caps
    int axis = 1;                 // capsule: 0 x, 1 y, 2 z
    bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
public:
    bool isTrigger = false;      // editor field "isTrigger": reports overlaps, blocks nothing
    glm::vec3 center{0.0f};      // editor field "center": in the object's local space

    // The nearest active Rigidbody on this object or above it; null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // The shape centre in world space.
    glm::vec3 worldCenter() const;
    // The shape for an object of world scale `scale` (absolute values are taken).
    virtual ColliderShape shape(const glm::vec3& scale) const = 0;

    void onEnable() override;
    void onDisable() override;

private:
    PhysicsWorld* world_ = nullptr;
};

}  // namespace eng
