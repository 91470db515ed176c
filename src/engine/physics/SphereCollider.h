// SphereCollider: a ball around the collider's centre; the object's largest scale axis sizes it.
#pragma once

#include "engine/physics/Collider.h"

namespace eng {

template <class T>
class FieldTable;

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }  // editor field "radius"
    void setRadius(float radius);

    static void declareFields(FieldTable<SphereCollider>& fields);
    ColliderShape shape(const glm::vec3& scale) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace eng
