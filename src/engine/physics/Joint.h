// Joints: tie the Rigidbody on the joint's object to `connectedBody` (or to the world when that
// is empty) at an anchor, for the ragdoll's limbs and for hinged props.
//
// - The joint takes hold at the first step at which both bodies are simulated, with the bodies
//   where they are then: the anchor is in the joint object's local space, and the connected
//   body's side of the joint is wherever that anchor lies in its space at that moment.
// - Switching the joint off (or either body going away) releases it; on again, it takes hold
//   anew from the bodies' poses of that step.
// - The two bodies do not collide with each other unless enableCollision is set.
// Angles are in degrees. Depends on: core.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {

class PhysicsWorld;
class Rigidbody;
template <class T>
class FieldTable;

class Joint : public Component {
public:
    Ref<Rigidbody> connectedBody;   // editor field "connectedBody"
    glm::vec3 anchor{0.0f};         // editor field "anchor"
    glm::vec3 axis{1.0f, 0.0f, 0.0f};  // editor field "axis": local; hinge axis or twist axis
    bool enableCollision = false;   // editor field "enableCollision"

    void onEnable() override;
    void onDisable() override;

private:
    PhysicsWorld* world_ = nullptr;
};

// Turns about `axis` only, optionally between two angles.
class HingeJoint : public Joint {
public:
    bool useLimits = false;  // editor field "useLimits"
    float minAngle = -90.0f; // editor field "minAngle"
    float maxAngle = 90.0f;  // editor field "maxAngle"

    static void declareFields(FieldTable<HingeJoint>& fields);
};

// A ball joint with a twist about `axis` and a swing cone about `swingAxis` and the third axis.
// The twist range is symmetric: the larger of the two twist limits is used both ways.
class CharacterJoint : public Joint {
public:
    glm::vec3 swingAxis{0.0f, 1.0f, 0.0f};  // editor field "swingAxis"
    float lowTwistLimit = -20.0f;           // editor field "lowTwistLimit"
    float highTwistLimit = 70.0f;           // editor field "highTwistLimit"
    float swing1Limit = 40.0f;              // editor field "swing1Limit": about swingAxis
    float swing2Limit = 40.0f;              // editor field "swing2Limit": about the third axis

    static void declareFields(FieldTable<CharacterJoint>& fields);
};

}  // namespace eng
