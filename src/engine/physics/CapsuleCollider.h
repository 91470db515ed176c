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
    float radius() const { return radius_; }     // editor field "radius"
    void setRadius(float radius);
    float height() const { return height_; }     // editor field "height"
    void setHeight(float height);
    int direction() const { return direction_; }  // editor field "direction": 0 x, 1 y, 2 z
    void setDirection(int direction);

    static void declareFields(FieldTable<CapsuleCollider>& fields);
    ColliderShape shape(const glm::vec3& scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace eng
