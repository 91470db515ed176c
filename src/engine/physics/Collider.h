// Collider: the shape of a scene object for contacts and ray queries; base of the shape kinds.
//
// - Switched on and off through Component::setEnabled (and with its object's activation).
//   Switching it off ends its contacts at once, without exit calls; on again, contacts that
//   still overlap begin anew at the next step.
// - A collider belongs to the nearest Rigidbody on its object or an ancestor; without one it is
//   static (it may still be moved by code: the world follows its transform every step).
// - Settings change through their setters, which tell the world: it rebuilds the shape at the
//   start of the next step. Moves and scale changes of the object (or a parent) are seen there
//   too. A collider nothing changes costs the step nothing.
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
    // Editor field "isTrigger": reports overlaps, blocks nothing.
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);
    // Editor field "center": in the object's local space.
    const glm::vec3& center() const { return center_; }
    void setCenter(const glm::vec3& center);

    // The nearest active Rigidbody on this object or above it; null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // The shape centre in world space.
    glm::vec3 worldCenter() const;
    // The shape for an object of world scale `scale` (absolute values are taken).
    virtual ColliderShape shape(const glm::vec3& scale) const = 0;

    void onEnable() override;
    void onDisable() override;

protected:
    // Setters of the shape kinds call this: the world rebuilds the collider at its next step.
    void settingsChanged();

private:
    PhysicsWorld* world_ = nullptr;
    bool trigger_ = false;
    glm::vec3 center_{0.0f};
};

}  // namespace eng
