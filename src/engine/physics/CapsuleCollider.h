// CapsuleCollider: a cylinder with round caps along one local axis (limbs of the ragdoll).
//
// `height` is the whole length, caps included; a height below twice the radius makes a ball.
#pragma once

#include "engine/physics/Collider.h"

namespace eng {

template <class T>
class FieldTable;

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;  // editor field "radius"
    float height = 2.0f;  // editor field "height"
    int direction = 1;    // editor field "direction": 0 x, 1 y, 2 z

    static void declareFields(FieldTable<CapsuleCollider>& fields);
    ColliderShape shape(const glm::vec3& scale) const override;
};

}  // namespace eng
